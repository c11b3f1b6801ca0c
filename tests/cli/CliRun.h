#pragma once
// Runs corvane-cli (or another program) with arguments, no shell, and
// captures what it printed.

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

struct CliResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

CliResult RunCli(const std::vector<std::string>& args);

// How a run is set up when the defaults (no input, output captured in
// files) are not what a test needs.
struct CliSetup {
    std::string Input;       // standard input's bytes
    std::string OutputTo;    // standard output goes to this file (e.g. /dev/full)
    bool OnTerminal = false; // standard output and error are terminals (pseudo-terminals)
    std::string Program;     // the program run; corvane-cli when empty
    // Bytes a file the program writes may hold (ulimit -f), with SIGXFSZ at
    // its default action; 0: no limit.
    unsigned long long FileSizeLimit = 0;
    // The program is killed after this long (Exit -1 then); 0: waited for.
    int KillAfterSeconds = 0;
};
CliResult RunCli(const std::vector<std::string>& args, const CliSetup& setup);

// posix_spawn with SIGXFSZ at its default action and, unless fileSizeLimit
// is 0, at most that many bytes in a file the program writes (ulimit -f).
// 0 or the spawn's error number.
int SpawnWithFileSizeLimit(pid_t& pid, char* const argv[], char* const envp[],
                           const posix_spawn_file_actions_t* actions,
                           unsigned long long fileSizeLimit);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// A fresh folder for one test's output files.
std::string MakeTempFolder();

std::string Fixture(const std::string& name); // full path in tests/cli/fixtures

// The shipped templates, beside the program.
std::string ShippedTemplatesFolder();
