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

// Where a file name of BackupFileName's pattern puts it among a module's
// backups: its time to the minute ("2026-12-13T0945"), then its number
// (1 without a "-N", else N).
struct BackupFileOrder {
    std::string Time;
    unsigned Number = 1;
};

// Whether fileName is a backup's name, NAME_ADDRESS_TIME[-N].TelvaAbRioScan
// as BackUpModuleConfiguration makes them; order is set when it is.
bool ReadBackupFileName(const std::string& fileName, BackupFileOrder& order);

// What kept a backup from being made.
enum class BackupFailure {
    None,
    Read,          // the configuration could not be read from the module
    CannotBeSaved, // it holds what a project file cannot (a name with a double quote)
    Write,         // the file could not be written
};

struct BackupOutcome {
    std::string Path;  // the file written
    std::string Error; // "" when saved, else the message to show with BackupCaption
    // The configuration in the module holds what a project file cannot (a
    // name with a double quote): no backup can ever be made of it, and only
    // a download without one replaces it. Error says so.
    bool CannotBeSaved = false;
    BackupFailure Failure = BackupFailure::None;
    std::string Step;  // Read: the step that failed ("ReadRioCfg", "BuildRioConfig")
    std::string Cause; // the failure's own text, without what it means for a download
};

// Saves content in folder as fileName (a project file's name), or when a
// file has that name as "-2", "-3", ... before the extension: the first name
// no file has, created so that it never replaces one, also when backups are
// made at the same time. "" with path set to the file written, or the
// writer's text.
std::string SaveBackupFile(const std::string& folder, const std::string& fileName,
                           std::string_view content, std::string& path);

// Reads the connected module's configuration and saves it in folder, named
// after the configuration's module name (else the name the module gave for
// itself), address and the local time of now; a name already taken gets
// "-2", "-3", ... before its extension. Error is Cause as a backup that
// stands alone says it.
BackupOutcome SaveModuleConfiguration(ModuleConnection& connection, const std::string& folder,
                                      std::uint32_t address, std::time_t now);

// The backup before a download: SaveModuleConfiguration into app.BackupFolder
// for app.TelvaIp, its Error saying that nothing was downloaded.
BackupOutcome BackUpModuleConfiguration(ModuleConnection& connection, const ModuleAppState& app,
                                        std::time_t now);

// The question when the configuration cannot be saved (Yes/No): reason is
// BackupOutcome::Error.
std::string DownloadWithoutBackupQuestion(const std::string& reason);
