// fsync, of files and of folders, and fchmod.
#include "FileSync.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int SyncFile(int descriptor) {
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    return result == 0 || error == EINVAL; // some file systems cannot sync folders
}

void CopyPermissions(const std::string& path, int descriptor) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(descriptor, old.st_mode & 07777);
    }
}
