/*
 * Picks the file the export dialog starts with. The remembered path is kept unless it lies in a
 * program folder that may not be used. Otherwise the default name goes in the first usable folder
 * among program folder and project folder, else in the home folder. A folder is usable when it is
 * non-empty, lies outside the installation prefix and passes the IsWritable callback.
 */
#include "ExportFileDefault.h"

namespace {

// Inside folder, at any depth; the folder itself counts.
bool LiesIn(const std::string& path, std::string folder) {
    // Trailing separators are dropped so "/opt/app/" and "/opt/app" match alike. A lone "/" is
    // kept.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) {
        return false;
    }
    // The character after the prefix must be a separator, so "/opt/app" does not contain
    // "/opt/application". Root contains every absolute path.
    return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

bool Usable(const std::string& folder, const ExportFolders& folders) {
    if (folder.empty() ||
        (!folders.InstallPrefix.empty() && LiesIn(folder, folders.InstallPrefix))) {
        return false;
    }
    return folders.IsWritable(folder);
}

std::string InFolder(const std::string& folder) {
    // Avoids a doubled separator when the folder already ends in '/'.
    if (folder.back() == '/') {
        return folder + ExportFileDefaultName;
    }
    return folder + "/" + ExportFileDefaultName;
}

} // namespace

std::string InitialExportFile(const std::string& remembered, const ExportFolders& folders) {
    const bool exeUsable = Usable(folders.ExeDirectory, folders);
    // A remembered "/usr/bin/a.csv", with ExeDirectory "/usr/bin" under InstallPrefix "/usr", is
    // dropped. The same path is kept when the program folder is usable.
    if (!remembered.empty() && (exeUsable || !LiesIn(remembered, folders.ExeDirectory))) {
        return remembered;
    }
    if (exeUsable) {
        return InFolder(folders.ExeDirectory);
    }
    if (Usable(folders.ProjectFolder, folders)) {
        return InFolder(folders.ProjectFolder);
    }
    return InFolder(folders.Home);
}
