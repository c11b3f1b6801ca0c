// Reading a regular file on POSIX: looked at before and after it is opened.
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int CheckKind(const struct stat& info, std::size_t maxBytes) {
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegularFile;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return EFBIG;
    }
    return 0;
}

// Reads to the end, but never more than maxBytes: a file that grows while it
// is read (or a kernel file that claims a size of 0) is held to the limit too.
int ReadAll(int fd, std::size_t sizeNow, std::size_t maxBytes, std::string& contents) {
    // One byte over the limit is enough to tell that the limit is passed.
    const std::size_t capacity = maxBytes + 1;
    contents.resize(std::min(sizeNow, maxBytes) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == contents.size()) {
            if (contents.size() >= capacity) {
                return EFBIG;
            }
            contents.resize(std::min(capacity, contents.size() * 2));
        }
        ssize_t n = ::read(fd, contents.data() + used, contents.size() - used);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            contents.resize(used);
            return 0;
        }
        used += static_cast<std::size_t>(n);
    }
}

FileIdentity IdentityOf(const struct stat& info) {
    FileIdentity identity;
    identity.Device = static_cast<std::uint64_t>(info.st_dev);
    identity.Inode = static_cast<std::uint64_t>(info.st_ino);
    identity.Size = static_cast<std::uint64_t>(info.st_size);
    identity.ModifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return identity;
}

} // namespace

int ReadFileIdentity(const std::string& path, FileIdentity& identity) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno;
    }
    identity = IdentityOf(info);
    return 0;
}

int ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents,
                    FileIdentity* identity) {
    contents.clear();
    // Looked at before it is opened, so that no device is opened at all...
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno;
    }
    if (int error = CheckKind(info, maxBytes); error != 0) {
        return error;
    }
    // ...and again once open, since the name may have been swapped in between.
    // Non-blocking, so that a pipe put there meanwhile cannot hold the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = ::fstat(fd, &info) != 0 ? errno : CheckKind(info, maxBytes);
    if (error == 0) {
        error = ReadAll(fd, static_cast<std::size_t>(info.st_size), maxBytes, contents);
    }
    ::close(fd);
    if (error != 0) {
        contents.clear();
    } else if (identity != nullptr) {
        *identity = IdentityOf(info);
    }
    return error;
}

std::string RegularFileErrorText(int error) {
    if (error == NotRegularFile) {
        return "Not a regular file";
    }
    return std::strerror(error);
}
