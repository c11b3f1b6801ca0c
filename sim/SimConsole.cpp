/*
 * Writes each note or log line with a newline and flushes at once; a line bound for a terminal
 * goes through TerminalSafe, while any other line is written unchanged.
 */
#include "SimConsole.h"

#include "StandardStreams.h"
#include "TerminalText.h"

#include <cstdio>

namespace {

void WriteLine(std::FILE* stream, StandardStream which, const std::string& line) {
    const std::string shown = IsTerminal(which) ? TerminalSafe(line) : line;
    std::fprintf(stream, "%s\n", shown.c_str());
    std::fflush(stream);
}

} // namespace

void SimNote(const std::string& text) {
    WriteLine(stderr, StandardStream::Error, "telva-sim: " + text);
}

void SimLogLine(const std::string& line) {
    WriteLine(stdout, StandardStream::Output, line);
}
