#pragma once
// Values of the backup settings dialog: whether a download first saves the
// module's configuration, and the folder the backups go to, with the check
// of its OK.

#include <string>

struct CBackupDlg {
    bool Enabled = false;
    std::string Folder;
};

inline constexpr const char* BackupDlgTitle = "Backup before Overwrite";

// "" when the values can be taken: off, or on with an existing folder.
// Otherwise the message that says what is missing.
std::string CheckBackupDlg(const CBackupDlg& dlg);
