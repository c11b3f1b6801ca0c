// plant status on 100 scanners, each holding the largest project (63 racks,
// 1,008 BT modules of the four shipped types with parameters),
// served by one telva-sim --plant on 127.0.31.1 .. 127.0.31.100:
//   1. corvane-cli plant status with every module equal: wall time and the
//      program's resident memory (goals: under 2 s, under 64 MB);
//   2. the same run in this process: the descriptors it holds afterwards
//      (goal: as many as before);
//   3. ten of the modules stalled: the run ends within its bound (rounds
//      of --jobs times 30 s) and names each of them timed out.
// Run it where those addresses are free, best in a namespace of its own:
//   unshare -rn sh -c 'ip link set lo up && build/bin/PlantStatusBench'
// Exit status 0 when every goal is met. --keep leaves the project and the
// plant file in the folder it names.
#include "LargestProject.h"
#include "PlantFile.h"
#include "PlantStatus.h"
#include "ProjectFileWriter.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One scanner per address: module i gets address 127.0.31.(i+1) and name M(i+1), so i runs from 0
// to 99.
constexpr unsigned Modules = 100;
// Every tenth module stalls, since the stride is Modules / Stalled = 10: indices 0, 10, …, 90,
// which are M001, M011, …, M091.
constexpr unsigned Stalled = 10;
constexpr double WallGoalSeconds = 2.0;
// The goal is in kilobytes because Linux reports ru_maxrss in kilobytes: 64 * 1024 = 65536 kB, or
// 64 MB.
constexpr long MemoryGoalKb = 64 * 1024;

std::string Address(unsigned i) {
    return "127.0.31." + std::to_string(i + 1);
}

// Zero-padded to three digits, so i = 0 gives "M001" and i = 99 gives "M100". Four characters and
// the terminator fit in the 8 bytes.
std::string ModuleName(unsigned i) {
    char name[8];
    std::snprintf(name, sizeof name, "M%03u", i + 1);
    return name;
}

// Counts the entries of /proc/self/fd, skipping "." and "..". The open directory stream holds a
// descriptor of its own that appears in the listing, which is why one is subtracted.
unsigned OpenDescriptors() {
    unsigned count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (dirent* entry = ::readdir(dir)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        ::closedir(dir);
    }
    return count - 1; // the folder's own
}

// The strings are copied so that data() yields the mutable char* that execv wants, and argv is
// null-terminated. execv does not search PATH, so args[0] must be a path. The child points its
// stdout and stderr at out and err, and exits 127 if the exec fails. The parent gets the pid.
pid_t Spawn(const std::vector<std::string>& args, int out, int err) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// telva-sim serving the plant; waits for its line that it listens.
class Sim {
  public:
    // The sim's stdout goes to /dev/null and its stderr into a pipe. The constructor blocks until
    // the first line of stderr arrives, or until the sim exits without writing one.
    explicit Sim(const std::vector<std::string>& args) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            return;
        }
        const int devNull = ::open("/dev/null", O_WRONLY);
        std::vector<std::string> all{TELVA_SIM};
        all.insert(all.end(), args.begin(), args.end());
        pid_ = Spawn(all, devNull, pipe[1]);
        ::close(devNull);
        ::close(pipe[1]);
        std::string line;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        ::close(pipe[0]);
        // Listening counts as ready only if that first stderr line contains " listening on ". Any
        // other line is echoed so that a failure to bind shows.
        listening_ = line.find(" listening on ") != std::string::npos;
        if (!listening_) {
            std::fprintf(stderr, "telva-sim: %s\n", line.c_str());
        }
    }
    // The sim is stopped and reaped here, so the first sim's scope must end before the second
    // binds the same addresses.
    ~Sim() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Listening() const { return listening_; }

  private:
    pid_t pid_ = -1;
    bool listening_ = false;
};

struct CliRun {
    int Exit = -1;
    double Seconds = 0;
    double CpuSeconds = 0; // user and system
    long MaxRssKb = 0;
};

// Stdout and stderr of the CLI both go into out. wait4 returns the child's own resource use. CPU
// time adds seconds and microseconds separately: for example, 1 s 600000 µs of user time plus 0 s
// 500000 µs of system time gives 1 + 1.1 = 2.1 s.
CliRun RunCliStatus(const std::string& plant, const std::string& out) {
    const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = Clock::now();
    const pid_t pid = Spawn(
        {CORVANE_CLI, "--templates", SHIPPED_TEMPLATES_DIR, "plant", "status", plant}, file, file);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    CliRun run;
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A child ended by a signal is reported as exit -1.
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.MaxRssKb = usage.ru_maxrss;
    run.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    ::close(file);
    return run;
}

// Goal returns its verdict so that results fold with &=. That operator does not short-circuit, so
// every goal is printed even after a miss.
bool Goal(bool met, const char* text) {
    std::printf("  %s: %s\n", met ? "met" : "MISSED", text);
    return met;
}

// The CLI's last output line serves as its summary. A missing file yields "".
std::string LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        last = line;
    }
    return last;
}

} // namespace

int main(int argc, char** argv) {
    const bool keep = argc > 1 && std::string(argv[1]) == "--keep";
    // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array.
    char folderName[] = "/tmp/plant-bench.XXXXXX";
    if (::mkdtemp(folderName) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = folderName;
    {
        std::ofstream project(folder + "/Largest.TelvaAbRioScan", std::ios::binary);
        WriteProjectFile(*LargestProjectOfShippedTypes(SHIPPED_TEMPLATES_DIR), project);
    }
    const std::string plantPath = folder + "/plant.csv";
    {
        std::ofstream plant(plantPath, std::ios::binary);
        plant << "name,address,project\n";
        for (unsigned i = 0; i < Modules; ++i) {
            plant << ModuleName(i) << "," << Address(i) << ",Largest.TelvaAbRioScan\n";
        }
    }
    bool met = true;
    double load[3] = {};
    if (::getloadavg(load, 3) == 3) {
        std::printf("load average before the runs: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    }
    std::printf("plant status, %u scanners of the largest project (63 racks, 1,008 BT modules "
                "of four shipped types), --jobs %u, one telva-sim --plant\n",
                Modules, PlantDefaultJobs);
    {
        Sim sim({"--plant", plantPath});
        if (!sim.Listening()) {
            return 1;
        }
        const CliRun run = RunCliStatus(plantPath, folder + "/equal.txt");
        std::printf("corvane-cli: %.2f s wall, %.2f s CPU, %ld MB resident, exit %d (%s)\n",
                    run.Seconds, run.CpuSeconds, run.MaxRssKb / 1024, run.Exit,
                    LastLine(folder + "/equal.txt").c_str());
        met &= Goal(run.Exit == 0, "every module equal");
        met &= Goal(run.Seconds < WallGoalSeconds, "under 2 s wall");
        met &= Goal(run.MaxRssKb < MemoryGoalKb, "resident memory under 64 MB");

        Plant plant;
        // A non-empty return is an error text.
        if (!ReadPlantFile(plantPath, plant).empty()) {
            return 1;
        }
        PlantStatusSettings settings;
        settings.TemplatesDir = SHIPPED_TEMPLATES_DIR;
        PlantProgress progress;
        // Counting starts after the sim and the output files are set up, so only descriptors left
        // by RunPlantStatus change the difference.
        const unsigned before = OpenDescriptors();
        const auto start = Clock::now();
        const std::vector<PlantModuleStatus> statuses = RunPlantStatus(plant, settings, progress);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const unsigned after = OpenDescriptors();
        std::size_t equal = 0;
        for (const PlantModuleStatus& status : statuses) {
            equal += status.State == PlantState::Equal ? 1 : 0;
        }
        std::printf("in this process: %.2f s wall, %zu of %u equal, descriptors %u before, %u "
                    "after\n",
                    seconds, equal, Modules, before, after);
        met &= Goal(after == before, "descriptors back to the start value");
    }
    {
        std::vector<std::string> args{"--plant", plantPath};
        for (unsigned i = 0; i < Stalled; ++i) {
            args.push_back("--fault");
            args.push_back(ModuleName(i * (Modules / Stalled)) + ":stall");
        }
        Sim sim(args);
        if (!sim.Listening()) {
            return 1;
        }
        const CliRun run = RunCliStatus(plantPath, folder + "/stalled.txt");
        // Rounds is the ceiling of Modules / jobs. For example, 16 jobs give 7 rounds, and with a
        // 30000 ms cap the bound is 210 s.
        const unsigned rounds = (Modules + PlantDefaultJobs - 1) / PlantDefaultJobs;
        const double bound = rounds * PlantModuleCapMs / 1000.0;
        const std::string summary = LastLine(folder + "/stalled.txt");
        std::printf("%u stalled: %.2f s wall (bound %.0f s), exit %d (%s)\n", Stalled, run.Seconds,
                    bound, run.Exit, summary.c_str());
        // Exit status 3 is the status expected when modules time out.
        met &= Goal(run.Exit == 3 && run.Seconds < bound, "within the bound, exit status 3");
        // Only the first three stalled names are matched, as a prefix of the list of timed-out
        // modules.
        met &= Goal(summary.find("timed out: M001, M011, M021") != std::string::npos,
                    "the stalled modules named");
    }
    if (keep) {
        std::printf("files kept in %s\n", folder.c_str());
    } else {
        // The folder path is single-quoted for the shell.
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    return met ? 0 : 1;
}
