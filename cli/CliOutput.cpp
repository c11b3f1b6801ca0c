/*
 * Sends command output either to standard output or to an atomically replaced file, and reports
 * each failure through FileError; file errors, usage errors and notes all reach the error stream
 * through SayLine. Text bound for a terminal is escaped, while WriteOutput passes bytes for files
 * and pipes unchanged.
 */
#include "CliOutput.h"

#include "AtomicFile.h"
#include "StandardStreams.h"
#include "TerminalText.h"

#include <cstring>
#include <iostream>

bool IsStandardStream(const std::string& name) {
    return name.empty() || name == "-";
}

bool PrintOut(CliContext& ctx, std::string_view text) {
    // After the first failed write, every later PrintOut returns false without trying, so the
    // error is reported only once.
    if (ctx.OutputFailed) {
        return false;
    }
    int error = WriteToStandardOutput(text);
    if (error == 0) {
        return true;
    }
    ctx.OutputFailed = true;
    FileError(std::string("Unable to write to standard output: ") + std::strerror(error));
    return false;
}

std::string ForTerminal(const CliContext& ctx, std::string_view field) {
    return ctx.OutIsTerminal ? TerminalSafe(field) : std::string(field);
}

bool WriteOutput(CliContext& ctx, const std::string& path, std::string_view bytes) {
    if (IsStandardStream(path)) {
        // On a terminal the whole file content is escaped line by line, whereas PrintOut's callers
        // escape their fields one by one.
        return ctx.OutIsTerminal ? PrintOut(ctx, TerminalSafeLines(bytes)) : PrintOut(ctx, bytes);
    }
    std::string error = WriteFileAtomically(path, bytes);
    if (!error.empty()) {
        FileError(error);
        return false;
    }
    return true;
}

bool WriteFileInPieces(const std::string& path,
                       const std::function<void(const TextPieceSink&)>& produce) {
    AtomicFile file;
    std::string error = file.Open(path);
    // produce runs only if the file opened; if Commit fails, its error takes the place of the
    // empty one.
    if (error.empty()) {
        produce([&file](std::string_view piece) { file.Write(piece); });
        error = file.Commit();
    }
    if (!error.empty()) {
        FileError(error);
        return false;
    }
    return true;
}

void SayLine(const std::string& caption, const std::string& text) {
    std::string line = caption + ": " + text;
    if (IsTerminal(StandardStream::Error)) {
        line = TerminalSafeLines(line);
    }
    std::cerr << line << '\n';
    std::cerr.flush();
}

int UsageError(const std::string& command, const std::string& text) {
    SayLine(ProgramName, command.empty() ? text : command + ": " + text);
    return ExitUsage;
}

void FileError(const std::string& text) {
    SayLine(ProgramName, text);
}
