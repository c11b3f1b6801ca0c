// Write and search permission of a folder through access(), which answers
// for the real user, as the file's creation will.
#include "Folders.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

bool IsWritableFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error) && ::access(path.c_str(), W_OK | X_OK) == 0;
}
