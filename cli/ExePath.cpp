/*
 * Reads the /proc/self/exe link for the program's folder; "." when that fails.
 */
#include "ExePath.h"

#include <filesystem>
#include <system_error>

std::string ExeDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return ".";
    }
    return exe.parent_path().string();
}
