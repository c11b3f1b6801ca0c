#pragma once
// The part of the scanner tool's application state that the module
// operations read and write: where the module is, what the last identity
// check found, and the safeguards the user turned on for a download.

#include <cstdint>
#include <string>

struct ModuleAppState {
    std::uint32_t TelvaIp = 0;     // first octet in the most significant byte
    std::string ModuleDisplayName; // the module's name, shown in the title
    bool Telva2 = false;           // the module is of the second hardware generation
    // A download reads the image back after End Rio Edits and compares it.
    bool VerifyDownload = false;
    // Not empty: before a download replaces the module's configuration, it
    // is saved as a project file in this folder.
    std::string BackupFolder{};
};
