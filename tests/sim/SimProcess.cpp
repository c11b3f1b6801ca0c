// The simulator as a child process.
#include "SimProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// "2024-05-06T07:08:09.250+02:00 ": the time each log line starts with.
constexpr std::size_t LogTimeChars = 29;

bool IsLogLine(const std::string& line) {
    return line.size() > LogTimeChars && line[4] == '-' && line[10] == 'T' && line[19] == '.' &&
           line[LogTimeChars] == ' ';
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return text;
    }
}

// An unnamed file for the program's stdout: unlike a pipe it never fills.
int OutputFile() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/telva-sim-out.XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        ::unlink(pattern.c_str());
    }
    return fd;
}

} // namespace

SimProcess::SimProcess(const std::vector<std::string>& args, unsigned openFiles) {
    int err[2];
    outFd_ = OutputFile();
    if (outFd_ < 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> all{TELVA_SIM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Between fork and exec only calls that are safe in a child of a
    // threaded process: dup2, setrlimit, execve, _exit.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(devNull, 0);
        ::dup2(outFd_, 1);
        ::dup2(err[1], 2);
        if (openFiles != 0) {
            rlimit limit{openFiles, openFiles};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    ::close(devNull);
    ::close(err[1]);
    errFd_ = err[0];

    // The program says on stderr when it listens; until then, or until it ends, wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{errFd_, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0) {
            continue;
        }
        char c;
        ssize_t n = ::read(errFd_, &c, 1);
        if (n <= 0) {
            break;
        }
        err_ += c;
        if (c == '\n') {
            listening_ = err_.find(" listening on ") != std::string::npos;
            break;
        }
    }
}

SimProcess::~SimProcess() {
    Stop();
}

int SimProcess::Stop() {
    if (pid_ <= 0) {
        return status_;
    }
    // One that never listened ends by itself, with its own exit status.
    if (listening_) {
        ::kill(pid_, SIGTERM);
    }
    err_ += ReadAll(errFd_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::lseek(outFd_, 0, SEEK_SET);
    std::string out = ReadAll(outFd_);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::close(outFd_);
    ::close(errFd_);
    std::size_t start = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
        log_.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : log_) {
        if (!IsLogLine(line)) {
            lines_.push_back(line);
            continue;
        }
        // "TIME PEER 0x0101 ReadModuleInfo": the command without time and client.
        std::size_t peerEnd = line.find(' ', LogTimeChars + 1);
        if (peerEnd != std::string::npos && line.compare(peerEnd + 1, 2, "0x") == 0) {
            lines_.push_back(line.substr(peerEnd + 1));
        }
    }
    return status_;
}

long SimProcess::CpuTicks() const {
    if (pid_ <= 0) {
        return 0;
    }
    FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
    if (file == nullptr) {
        return 0;
    }
    // After "pid (name) state": ppid pgrp session tty tpgid flags minflt
    // cminflt majflt cmajflt, then utime and stime.
    long user = 0;
    long system = 0;
    if (std::fscanf(file, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user,
                    &system) != 2) {
        user = system = 0;
    }
    std::fclose(file);
    return user + system;
}
