#include "CliOutput.h"

#include "AtomicFile.h"
#include "TerminalText.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

// The error number of a failed write, or 0.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

bool IsStandardStream(const std::string& name) {
    return name.empty() || name == "-";
}

bool PrintOut(CliContext& ctx, std::string_view text) {
    if (ctx.OutputFailed) {
        return false;
    }
    int error = WriteAll(STDOUT_FILENO, text);
    if (error == 0) {
        return true;
    }
    ctx.OutputFailed = true;
    ctx.Prompt.Ask(std::string("Unable to write to standard output: ") + std::strerror(error),
                   "Corvane", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

std::string ForTerminal(const CliContext& ctx, std::string_view field) {
    return ctx.OutIsTerminal ? TerminalSafe(field) : std::string(field);
}

bool WriteOutput(CliContext& ctx, const std::string& path, std::string_view bytes) {
    if (IsStandardStream(path)) {
        return PrintOut(ctx, ctx.OutIsTerminal ? TerminalSafeLines(bytes) : std::string(bytes));
    }
    std::string error = WriteFileAtomically(path, bytes);
    if (!error.empty()) {
        ctx.Prompt.Ask(error, "Corvane", MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    return true;
}

int Complain(const std::string& command, const std::string& text, int exitCode) {
    std::string line = command + ": " + text;
    if (::isatty(STDERR_FILENO) == 1) {
        line = TerminalSafeLines(line);
    }
    std::cerr << line << '\n';
    return exitCode;
}
