/*
 * Makes a backup of the module's configuration. The configuration is read over the connection,
 * checked for whether a project file can hold it, turned into project file text and written to a
 * new file. The file is named from the module's name, its address and the local time.
 * SaveBackupFile tries the plain name, then numbered ones, so an existing file is never replaced.
 * Each failure is reported through BackupOutcome, which BackUpModuleConfiguration rewords for a
 * backup made before a download; ReadBackupFileName parses the names back for ordering.
 */
#include "ModuleBackup.h"

#include "AtomicFile.h"
#include "LocalTime.h"
#include "ModuleSnapshot.h"
#include "ProjectFileWriter.h"
#include "ProjectSaveCheck.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>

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
    // strnlen stops at NameChars, so a name that fills the whole field without a terminating zero
    // is still read only within the field.
    std::string name(model.Cfg.TelvaName, strnlen(model.Cfg.TelvaName, NameChars));
    // An empty configuration name falls back to the name the module reports for itself.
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
    // fileName must end in ProjectExtension, which is cut off here: "X.TelvaAbRioScan" with n 3
    // gives folder/X-3.TelvaAbRioScan.
    const std::string stem = fileName.substr(0, fileName.size() - std::strlen(ProjectExtension));
    return folder + "/" + stem + "-" + std::to_string(n) + ProjectExtension;
}

const char* NothingDownloaded = "so nothing was downloaded.\n";

} // namespace

std::string BackupFileName(const std::string& moduleName, std::uint32_t address,
                           const std::tm& localTime) {
    std::string name = FileNamePart(moduleName);
    // Also true for an empty name, so the name part is never empty or only dashes.
    if (name.find_first_not_of('-') == std::string::npos) {
        name = "TELVA";
    }
    char rest[64];
    // The address prints its top byte first; tm_year counts from 1900 and tm_mon from 0, hence the
    // additions.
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
        // WriteNewFile sets taken when a file of that name exists, and the next number is then
        // tried; any other outcome ends the loop.
        error = WriteNewFile(path, content, taken);
        if (!taken) {
            break;
        }
    }
    // On failure the path is cleared, so a caller never sees the name of a file that was not
    // written.
    if (!error.empty()) {
        path.clear();
    }
    return error;
}

BackupOutcome SaveModuleConfiguration(ModuleConnection& connection, const std::string& folder,
                                      std::uint32_t address, std::time_t now) {
    BackupOutcome outcome;
    auto model = std::make_unique<RioConfigModel>();
    std::string caption;
    // caption receives the step that failed, which is kept as Step.
    std::string error = ReadModuleConfiguration(connection, *model, caption);
    if (!error.empty()) {
        outcome.Failure = BackupFailure::Read;
        outcome.Step = caption;
        outcome.Cause = error;
        outcome.Error = "The module's configuration could not be read: " + caption + ": " + error;
        return outcome;
    }
    // Nothing in the project can mend this: the field is the module's.
    const std::string problem = ProjectSaveProblem(*model);
    // A problem found here ends the backup before anything is written; CannotBeSaved tells the
    // caller that trying again cannot help.
    if (!problem.empty()) {
        outcome.Failure = BackupFailure::CannotBeSaved;
        outcome.Cause = problem;
        outcome.Error =
            "The configuration stored in the module cannot be saved as a backup: " + problem + ".";
        outcome.CannotBeSaved = true;
        return outcome;
    }
    const std::string text = ProjectFileText(*model);
    std::string path;
    error = SaveBackupFile(folder,
                           BackupFileName(ConfigurationName(*model, connection.Info()), address,
                                          ToLocalTime(now).Calendar),
                           text, path);
    if (!error.empty()) {
        outcome.Failure = BackupFailure::Write;
        outcome.Cause = error;
        outcome.Error = "The module's configuration could not be saved as a backup: " + error;
        return outcome;
    }
    outcome.Path = path;
    return outcome;
}

BackupOutcome BackUpModuleConfiguration(ModuleConnection& connection, const ModuleAppState& app,
                                        std::time_t now) {
    // Only Read and Write failures are reworded; a CannotBeSaved message stays as it is, for the
    // question built by DownloadWithoutBackupQuestion.
    BackupOutcome outcome = SaveModuleConfiguration(connection, app.BackupFolder, app.TelvaIp, now);
    if (outcome.Failure == BackupFailure::Read) {
        outcome.Error =
            std::string("The module's configuration could not be read for the backup, ") +
            NothingDownloaded + outcome.Step + ": " + outcome.Cause;
    } else if (outcome.Failure == BackupFailure::Write) {
        outcome.Error = std::string("The module's configuration could not be saved as a backup, ") +
                        NothingDownloaded + outcome.Cause;
    }
    return outcome;
}

bool ReadBackupFileName(const std::string& fileName, BackupFileOrder& order) {
    // The name part holds only what FileNamePart leaves, and never begins
    // with '.'; ADDRESS and TIME are as BackupFileName writes them.
    static const std::regex pattern(
        R"([A-Za-z0-9_\-][A-Za-z0-9_.\-]*_(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})_)"
        R"((\d{4}-\d{2}-\d{2}T\d{4})(-([1-9]\d{0,8}))?\.TelvaAbRioScan)");
    std::smatch match;
    // regex_match needs the whole name to match, so any extra text before or after the pattern
    // rejects it.
    if (!std::regex_match(fileName, match, pattern)) {
        return false;
    }
    order.Time = match[2].str();
    // The number has at most nine digits, so it fits a 32-bit unsigned; order is written before
    // the check below, so it may change even when false is returned.
    order.Number = match[4].matched ? static_cast<unsigned>(std::stoul(match[4].str())) : 1;
    // A "-1" suffix is refused, because SaveBackupFile writes its first name without any number.
    return !match[4].matched || order.Number >= 2;
}

std::string DownloadWithoutBackupQuestion(const std::string& reason) {
    return reason + "\nDownload without a backup this time?";
}
