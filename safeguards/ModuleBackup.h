#pragma once
// The backup before a download overwrites the module's configuration: the
// configuration is read from the module and saved as a project file named
// after the module, its address and the time, in a folder the user chose.
// A backup never replaces a file.

#include "ModuleAppState.h"
#include "ModuleConnection.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

inline constexpr const char* BackupCaption = "Backup Before Overwrite";

// "Press-Line-4_192.168.1.20_2026-12-13T0945.TelvaAbRioScan": the module's
// name with everything but letters, digits, '-', '_' and inner '.' made '-'
// ("TELVA" when it has none), the address, the local time to the minute.
std::string BackupFileName(const std::string& moduleName, std::uint32_t address,
                           const std::tm& localTime);

struct BackupOutcome {
    std::string Path;  // the file written
    std::string Error; // "" when saved, else the message to show with BackupCaption
    // The configuration in the module holds what a project file cannot (a
    // name with a double quote): no backup can ever be made of it, and only
    // a download without one replaces it. Error says so.
    bool CannotBeSaved = false;
};

// Saves content in folder as fileName (a project file's name), or when a
// file has that name as "-2", "-3", ... before the extension: the first name
// no file has, created so that it never replaces one, also when backups are
// made at the same time. "" with path set to the file written, or the
// writer's text.
std::string SaveBackupFile(const std::string& folder, const std::string& fileName,
                           std::string_view content, std::string& path);

// Reads the connected module's configuration and saves it in
// app.BackupFolder, named after the configuration's module name (else the
// name the module gave for itself), app.TelvaIp and the local time of now; a name
// already taken gets "-2", "-3", ... before its extension.
BackupOutcome BackUpModuleConfiguration(ModuleConnection& connection, const ModuleAppState& app,
                                        std::time_t now);

// The question when the configuration cannot be saved (Yes/No): reason is
// BackupOutcome::Error.
std::string DownloadWithoutBackupQuestion(const std::string& reason);
