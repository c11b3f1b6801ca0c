/*
 * Validates the backup dialog before OK takes its values.
 */
#include "CBackupDlg.h"

#include <filesystem>

std::string CheckBackupDlg(const CBackupDlg& dlg) {
    if (!dlg.Enabled) {
        return "";
    }
    if (dlg.Folder.empty()) {
        return "Please choose the folder the backups are saved in.";
    }
    // With the error_code overload a failing check does not throw; the folder is then reported as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_directory(dlg.Folder, error)) {
        return "The folder '" + dlg.Folder + "' does not exist.";
    }
    return "";
}
