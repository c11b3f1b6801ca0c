#pragma once
// What every command of corvane-cli shares: the common options, the
// prompter that stands in for the message boxes, the exit status, whether
// the two output streams are terminals (text from modules and files is
// shown escaped there), and the templates read in the run.

#include "CliPrompter.h"
#include "StandardStreams.h"
#include "TemplateCache.h"

#include <iostream>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailed = 1; // the operation failed or was refused
inline constexpr int ExitUsage = 2;
// compare, scan and diff: 0 equal, 1 different, 2 usage, and this when
// there was nothing to compare (a file or the module could not be read).
inline constexpr int ExitNotCompared = 3;

inline constexpr const char* ProgramName = "corvane-cli";

struct CliContext {
    CliOptions Options;
    CliPrompter Prompt{Options, std::cerr, IsTerminal(StandardStream::Error)};
    int ExitCode = ExitSuccess;
    // Set once writing to standard output failed; the run then exits 1.
    bool OutputFailed = false;
    bool OutIsTerminal = IsTerminal(StandardStream::Output);
    // Every template file is read once in a run, whatever the passes over
    // the project (open, check, export, report, download) ask of it.
    TemplateCache Templates{TemplateFreshness::OncePerRun};
};
