/*
 * Makes a hidden temporary file beside the target with mkstemp, gives it the target's mode, writes
 * and fsyncs it, then renames it over the target. After the temporary exists, each failure unlinks
 * it, and errors come back as texts built by Failure.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Failure(const std::string& what, const std::string& path, int error) {
    return "Unable to " + what + " '" + path + "': " + std::strerror(error);
}

// Example: "a/b.txt" gives "a", "/b.txt" gives "/", and "b.txt" gives ".".
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The new file gets the mode of the file it replaces, or the usual mode of a
// new file.
void TakeOverMode(int fd, const std::string& path) {
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        return;
    }
    // umask can only be read by setting it, so it is set to 0 and restored at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& content) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // For "dir/p.cfg" the pattern is "dir/.p.cfg.XXXXXX", and mkstemp replaces the six X's with a
    // unique suffix.
    std::string pattern = FolderOf(path) + "/." + name + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return Failure("create a file beside", path, errno);
    }
    TakeOverMode(fd, path);
    bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // errno is taken right after the failing step, before close can overwrite it.
    int error = errno;
    // A close error counts only when the data was written, and it then becomes the reported error.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.data());
        return Failure("write", path, error);
    }
    if (::rename(temp.data(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.data());
        return Failure("replace", path, error);
    }
    return "";
}
