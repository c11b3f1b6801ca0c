#pragma once
// Where corvane-cli's commands put what they produce: standard output or a
// file named on the command line, "-" standing for standard output. A file
// is replaced through AtomicFile and gets its bytes exactly; standard output
// gets them exactly too, unless it is a terminal, where control characters
// from modules and files are shown escaped. Every failure to write is said
// on the error stream and makes the run end with exit status 1.

#include "CliContext.h"

#include <string>
#include <string_view>

// True for "-", and for "" where a command writes to standard output by default.
bool IsStandardStream(const std::string& name);

// Writes text to standard output now. Text from a module or a file inside
// it goes through ForTerminal first. False (and said once) on failure.
bool PrintOut(CliContext& ctx, std::string_view text);

// A field from a module or a file, as it may appear in PrintOut's text.
std::string ForTerminal(const CliContext& ctx, std::string_view field);

// The whole content of an output file: to path through AtomicFile, or to
// standard output for IsStandardStream(path). A failure is shown with the
// caption "Corvane", as the document shows its own.
bool WriteOutput(CliContext& ctx, const std::string& path, std::string_view bytes);

// The program's own line on the error stream, "COMMAND: TEXT", with text
// from modules and files shown escaped when the stream is a terminal.
// Returns exitCode, for "return Complain(...)".
int Complain(const std::string& command, const std::string& text, int exitCode);
