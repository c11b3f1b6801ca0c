/*
 * Picks the templates folder from the program's folder, preferring the one beside the program and
 * then the installed data folder, and derives the installation prefix from which of the two was
 * chosen.
 */
#include "TemplatesLocation.h"

#include "TemplateFiles.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string LocateTemplatesFolder(const std::string& exeDirectory) {
    const std::string beside = TemplatesFolder(exeDirectory);
    std::error_code error;
    if (fs::is_directory(beside, error)) {
        return beside;
    }
    const fs::path installed =
        (fs::path(exeDirectory) / InstalledTemplatesFromBin).lexically_normal();
    if (fs::is_directory(installed, error)) {
        return installed.string();
    }
    return beside;
}

std::string InstallationPrefix(const std::string& exeDirectory) {
    if (LocateTemplatesFolder(exeDirectory) == TemplatesFolder(exeDirectory)) {
        return "";
    }
    // For /usr/bin, "/usr/bin/.." normalizes to "/usr/", and parent_path drops the trailing
    // separator to give /usr.
    return (fs::path(exeDirectory) / "..").lexically_normal().parent_path().string();
}
