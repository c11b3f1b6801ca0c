#pragma once
// What every command of corvane-cli shares: the common options, the
// prompter that stands in for the message boxes, the exit status, and
// whether the two output streams are terminals (text from modules and files
// is shown escaped there).

#include "CliPrompter.h"
#include "StandardStreams.h"

#include <iostream>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailed = 1; // the operation failed or was refused
inline constexpr int ExitUsage = 2;

struct CliContext {
    CliOptions Options;
    CliPrompter Prompt{Options, std::cerr, IsTerminal(StandardStream::Error)};
    int ExitCode = ExitSuccess;
    // Set once writing to standard output failed; the run then exits 1.
    bool OutputFailed = false;
    bool OutIsTerminal = IsTerminal(StandardStream::Output);
};
