/*
 * Calls write() on the rest of the view until it is empty; a write of zero bytes sets no errno, so
 * it is reported as EIO to keep the loop from spinning.
 */
#include "posix/WriteAll.h"

#include <cerrno>
#include <unistd.h>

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
