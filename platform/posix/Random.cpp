// The kernel's randomness.
#include "Random.h"

#include <cerrno>
#include <sys/random.h>

bool FillRandomBytes(unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t got = ::getrandom(bytes, count, 0);
        // An interrupted call is retried with the same remainder.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A call that returns zero bytes also counts as failure, so the loop cannot spin forever.
        if (got <= 0) {
            return false;
        }
        bytes += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}
