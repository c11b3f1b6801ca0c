#pragma once
// Where corvane-cli's commands put what they produce: standard output or a
// file named on the command line, "-" standing for standard output. A file
// is replaced through AtomicFile and gets its bytes exactly; standard output
// gets them exactly too, unless it is a terminal, where control characters
// from modules and files are shown escaped. Every failure to write is said
// on the error stream and makes the run end with exit status 1.

#include "CliContext.h"

#include <functional>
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
// standard output for IsStandardStream(path). A failure is said as a file
// error.
bool WriteOutput(CliContext& ctx, const std::string& path, std::string_view bytes);

// The content of an output file that is made in pieces: produce hands them,
// in order, to the sink it is given, and each goes to path through
// AtomicFile as it comes, so that a large output is never held whole. Not for
// standard output. A failure is said as a file error, as WriteOutput says it.
using TextPieceSink = std::function<void(std::string_view)>;
bool WriteFileInPieces(const std::string& path,
                       const std::function<void(const TextPieceSink&)>& produce);

// The lines corvane-cli writes on the error stream besides the message
// boxes, with text from modules and files shown escaped when the stream is a
// terminal:
//   usage errors   "corvane-cli: COMMAND: TEXT" (exit status 2)
//   file errors    "corvane-cli: TEXT", TEXT naming the file
//   notes          "CAPTION: TEXT", as a message box would show them
int UsageError(const std::string& command, const std::string& text);
void FileError(const std::string& text);
void SayLine(const std::string& caption, const std::string& text);
