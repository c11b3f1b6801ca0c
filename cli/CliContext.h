#pragma once
// What every command of corvane-cli shares: the common options, the
// prompter that stands in for the message boxes, and the exit status.

#include "CliPrompter.h"

#include <iostream>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailed = 1; // the operation failed or was refused
inline constexpr int ExitUsage = 2;

struct CliContext {
    CliOptions Options;
    CliPrompter Prompt{Options, std::cerr};
    int ExitCode = ExitSuccess;
};
