// An O_APPEND descriptor, opened without blocking.
#include "AppendFile.h"

#include "posix/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AppendFile::~AppendFile() {
    Close();
}

void AppendFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

int AppendFile::Open(const std::string& path) {
    Close();
    // Read as well as write: a file that is already there is checked first.
    // Non-blocking, so that a FIFO cannot hold the caller up in open.
    int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        return errno;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotRegularFile;
    }
    fd_ = fd;
    return 0;
}

int AppendFile::Size(std::int64_t& size) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        return errno;
    }
    size = st.st_size;
    return 0;
}

int AppendFile::ReadAt(std::int64_t offset, char* buffer, std::size_t length,
                       std::size_t& got) const {
    got = 0;
    ssize_t n = ::pread(fd_, buffer, length, static_cast<off_t>(offset));
    if (n < 0) {
        return errno;
    }
    got = static_cast<std::size_t>(n);
    return 0;
}

int AppendFile::Append(std::string_view bytes) {
    return WriteAll(fd_, bytes);
}

int AppendFile::TruncateTo(std::int64_t size) {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
}
