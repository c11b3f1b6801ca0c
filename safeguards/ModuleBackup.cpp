#include "ModuleBackup.h"

#include "AtomicFile.h"
#include "LocalTime.h"
#include "ModuleSnapshot.h"
#include "ProjectFileWriter.h"
#include "ProjectSaveCheck.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

constexpr const char* ProjectExtension = ".TelvaAbRioScan";

// A name that stays one file name in the folder, whatever the module holds.
std::string FileNamePart(const std::string& name) {
    std::string part;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                           (c == '.' && !part.empty());
        part += plain ? c : '-';
    }
    return part;
}

std::string ConfigurationName(const RioConfigModel& model, const ModuleInfo& info) {
    std::string name(model.Cfg.TelvaName, strnlen(model.Cfg.TelvaName, NameChars));
    return name.empty() ? ModuleNameText(info) : name;
}

// Names tried before giving up: far more backups of one module in one
// minute than anyone makes, and a bound where a file system answers
// "taken" for every name.
constexpr unsigned MaxBackupNames = 10000;

std::string NumberedPath(const std::string& folder, const std::string& fileName, unsigned n) {
    if (n == 1) {
        return folder + "/" + fileName;
    }
    const std::string stem = fileName.substr(0, fileName.size() - std::strlen(ProjectExtension));
    return folder + "/" + stem + "-" + std::to_string(n) + ProjectExtension;
}

const char* NothingDownloaded = "so nothing was downloaded.\n";

} // namespace

std::string BackupFileName(const std::string& moduleName, std::uint32_t address,
                           const std::tm& localTime) {
    std::string name = FileNamePart(moduleName);
    if (name.find_first_not_of('-') == std::string::npos) {
        name = "TELVA";
    }
    char rest[64];
    std::snprintf(rest, sizeof rest, "_%u.%u.%u.%u_%04d-%02d-%02dT%02d%02d", address >> 24,
                  (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF,
                  localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                  localTime.tm_hour, localTime.tm_min);
    return name + rest + ProjectExtension;
}

std::string SaveBackupFile(const std::string& folder, const std::string& fileName,
                           std::string_view content, std::string& path) {
    std::string error;
    for (unsigned n = 1; n <= MaxBackupNames; ++n) {
        path = NumberedPath(folder, fileName, n);
        bool taken = false;
        error = WriteNewFile(path, content, taken);
        if (!taken) {
            break;
        }
    }
    if (!error.empty()) {
        path.clear();
    }
    return error;
}

BackupOutcome BackUpModuleConfiguration(ModuleConnection& connection, const ModuleAppState& app,
                                        std::time_t now) {
    BackupOutcome outcome;
    auto model = std::make_unique<RioConfigModel>();
    std::string caption;
    std::string error = ReadModuleConfiguration(connection, *model, caption);
    if (!error.empty()) {
        outcome.Error =
            std::string("The module's configuration could not be read for the backup, ") +
            NothingDownloaded + caption + ": " + error;
        return outcome;
    }
    // Nothing in the project can mend this: the field is the module's.
    const std::string problem = ProjectSaveProblem(*model);
    if (!problem.empty()) {
        outcome.Error =
            "The configuration stored in the module cannot be saved as a backup: " + problem + ".";
        outcome.CannotBeSaved = true;
        return outcome;
    }
    std::ostringstream text;
    WriteProjectFile(*model, text);
    std::string path;
    error = SaveBackupFile(app.BackupFolder,
                           BackupFileName(ConfigurationName(*model, connection.Info()),
                                          app.TelvaIp, ToLocalTime(now).Calendar),
                           text.view(), path);
    if (!error.empty()) {
        outcome.Error = std::string("The module's configuration could not be saved as a backup, ") +
                        NothingDownloaded + error;
        return outcome;
    }
    outcome.Path = path;
    return outcome;
}

std::string DownloadWithoutBackupQuestion(const std::string& reason) {
    return reason + "\nDownload without a backup this time?";
}
