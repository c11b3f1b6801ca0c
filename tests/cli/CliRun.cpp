/*
 * Helpers for the command-line tests: file reading and writing, a fresh temporary folder, fixture
 * and template paths, and RunCli. RunCli spawns the program with standard input from a file and
 * its output sent to files or pseudo-terminals, waits for it, collects what it printed and removes
 * its files. SpawnWithFileSizeLimit lowers the test process's own file-size limit just around
 * posix_spawn, because the child inherits the limit at spawn; the saved limit is restored right
 * after.
 */
#include "CliRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string MakeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/corvane-cli-test.XXXXXX";
    // mkdtemp replaces the XXXXXX in place in the pattern's buffer and creates the folder.
    if (!::mkdtemp(pattern.data())) {
        return "";
    }
    return pattern;
}

std::string Fixture(const std::string& name) {
    return std::string(CLI_FIXTURES) + "/" + name;
}

std::string ShippedTemplatesFolder() {
    const std::string program = CORVANE_CLI;
    // The folder of the program path given by the CORVANE_CLI macro, plus /Templates.
    return program.substr(0, program.rfind('/')) + "/Templates";
}

namespace {

// A pseudo-terminal that passes bytes unchanged (no CR added before LF).
struct Terminal {
    int Master = -1;
    int Slave = -1;
    std::string Seen;

    bool Open() {
        // cfmakeraw turns off output processing, so LF is not turned into CRLF. The nonblocking
        // master lets Drain return as soon as nothing is waiting.
        if (::openpty(&Master, &Slave, nullptr, nullptr, nullptr) != 0) {
            return false;
        }
        termios raw{};
        ::tcgetattr(Slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(Slave, TCSANOW, &raw);
        ::fcntl(Master, F_SETFL, O_NONBLOCK);
        return true;
    }
    void Drain() {
        char buffer[4096];
        for (;;) {
            // On the nonblocking master an empty terminal gives -1, which ends the loop like
            // end-of-file or an error does.
            ssize_t got = ::read(Master, buffer, sizeof(buffer));
            if (got <= 0) {
                return;
            }
            Seen.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ~Terminal() {
        if (Master >= 0) {
            ::close(Master);
        }
        if (Slave >= 0) {
            ::close(Slave);
        }
    }
};

// Waits for the child, reading the terminals meanwhile so that it never
// blocks on a full one.
int WaitReading(pid_t pid, Terminal* out, Terminal* err, int killAfterSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(killAfterSeconds);
    const bool timed = killAfterSeconds > 0;
    int status = 0;
    for (;;) {
        if (out) {
            out->Drain();
            err->Drain();
        }
        // WNOHANG when reading terminals or timing, so the loop can drain output and check the
        // deadline; otherwise the call blocks until the child exits.
        pid_t done = ::waitpid(pid, &status, out || timed ? WNOHANG : 0);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        // The child is killed and reaped so that it leaves no zombie, and the run reports -1.
        if (timed && std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return -1;
        }
        if (out) {
            // Waits up to 20 ms for output, which also paces the loop between waitpid checks.
            pollfd fds[2] = {{out->Master, POLLIN, 0}, {err->Master, POLLIN, 0}};
            ::poll(fds, 2, 20);
        } else if (timed) {
            ::poll(nullptr, 0, 20);
        }
    }
    // A final drain picks up what the child wrote just before exiting.
    if (out) {
        out->Drain();
        err->Drain();
    }
    // Only a normal exit gives its code; a death by signal, SIGXFSZ included, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int SpawnWithFileSizeLimit(pid_t& pid, char* const argv[], char* const envp[],
                           const posix_spawn_file_actions_t* actions,
                           unsigned long long fileSizeLimit) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Set to default even if the test process ignores it, so a write past the limit ends the
    // child.
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // The limit is the child's from its start: set here for the moment of
    // the spawn, which passes it on.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    if (fileSizeLimit != 0) {
        rlimit limit = saved;
        limit.rlim_cur = fileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // argv[0] is used as the path itself, with no PATH search.
    const int spawned = posix_spawn(&pid, argv[0], actions, &attributes, argv, envp);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    posix_spawnattr_destroy(&attributes);
    return spawned;
}

CliResult RunCli(const std::vector<std::string>& args) {
    return RunCli(args, CliSetup{});
}

CliResult RunCli(const std::vector<std::string>& args, const CliSetup& setup) {
    CliResult result;
    std::string folder = MakeTempFolder();
    std::string inPath = folder + "/stdin";
    std::string outPath = setup.OutputTo.empty() ? folder + "/stdout" : setup.OutputTo;
    std::string errPath = folder + "/stderr";
    WriteFile(inPath, setup.Input);

    std::vector<std::string> argv = {setup.Program.empty() ? CORVANE_CLI : setup.Program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);

    Terminal outTerminal, errTerminal;
    // If either pseudo-terminal fails to open, the run falls back to capture in files.
    bool terminals = setup.OnTerminal && outTerminal.Open() && errTerminal.Open();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads the bytes of setup.Input from the file written above.
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    if (terminals) {
        posix_spawn_file_actions_adddup2(&actions, outTerminal.Slave, 1);
        posix_spawn_file_actions_adddup2(&actions, errTerminal.Slave, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    pid_t pid = 0;
    const int spawned =
        SpawnWithFileSizeLimit(pid, raw.data(), environ, &actions, setup.FileSizeLimit);
    if (spawned == 0) {
        // With terminals the wait has no time limit (0); KillAfterSeconds applies only to runs
        // captured in files.
        result.Exit = terminals ? WaitReading(pid, &outTerminal, &errTerminal, 0)
                                : WaitReading(pid, nullptr, nullptr, setup.KillAfterSeconds);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (terminals) {
        result.Out = outTerminal.Seen;
        result.Err = errTerminal.Seen;
    } else {
        // Output sent to setup.OutputTo is left to the test and not read back here.
        result.Out = setup.OutputTo.empty() ? ReadFile(outPath) : "";
        result.Err = ReadFile(errPath);
    }
    // The OutputTo file belongs to the test and is not removed.
    if (setup.OutputTo.empty()) {
        ::unlink(outPath.c_str());
    }
    ::unlink(inPath.c_str());
    ::unlink(errPath.c_str());
    ::rmdir(folder.c_str());
    return result;
}
