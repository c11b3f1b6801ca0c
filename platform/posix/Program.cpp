// The running program through /proc; execute permission through access().
#include "Program.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

std::string ExeDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc, or on any read error, the current folder "." stands in.
    if (error) {
        return ".";
    }
    return exe.parent_path().string();
}

bool IsExecutableFile(const std::string& path) {
    std::error_code error;
    // Folders are refused even when searchable, since X_OK alone would pass them.
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}
