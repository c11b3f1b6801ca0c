// Descriptors 0, 1 and 2.
#include "StandardStreams.h"

#include "posix/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Error, and any value outside the enum, falls through to descriptor 2.
int Descriptor(StandardStream stream) {
    switch (stream) {
    case StandardStream::Input:
        return STDIN_FILENO;
    case StandardStream::Output:
        return STDOUT_FILENO;
    case StandardStream::Error:
        break;
    }
    return STDERR_FILENO;
}

} // namespace

bool IsTerminal(StandardStream stream) {
    // isatty returns 1 only for a terminal. A pipe, a file and a closed descriptor all fail alike.
    return ::isatty(Descriptor(stream)) == 1;
}

int ReadFromStandardInput(char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    for (;;) {
        // A single read, so got may be less than size. A result of 0 with got 0 means end of
        // input.
        ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        got = static_cast<std::size_t>(n);
        return 0;
    }
}

int WriteToStandardOutput(std::string_view bytes) {
    return WriteAll(STDOUT_FILENO, bytes);
}
