#include "CliInput.h"

#include <cerrno>
#include <unistd.h>

int ReadStandardInput(std::size_t maxBytes, std::string& contents) {
    contents.clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            int error = errno;
            contents.clear();
            return error;
        }
        if (got == 0) {
            return 0;
        }
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            contents.clear();
            return EFBIG;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}
