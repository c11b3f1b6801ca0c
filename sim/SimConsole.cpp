#include "SimConsole.h"

#include "TerminalText.h"

#include <cstdio>
#include <unistd.h>

namespace {

void WriteLine(std::FILE* stream, int fd, const std::string& line) {
    const std::string shown = ::isatty(fd) == 1 ? TerminalSafe(line) : line;
    std::fprintf(stream, "%s\n", shown.c_str());
    std::fflush(stream);
}

} // namespace

void SimNote(const std::string& text) {
    WriteLine(stderr, STDERR_FILENO, "telva-sim: " + text);
}

void SimLogLine(const std::string& line) {
    WriteLine(stdout, STDOUT_FILENO, line);
}
