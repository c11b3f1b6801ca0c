/*
 * Backs up every scanner of a plant, one job per module through RunPlantJobs, each job filling
 * only its own status. Each module goes through these steps: skip an adapter, stop when cancelled,
 * make DIR/NAME/, identify the module under one deadline, save its configuration and disconnect.
 * With a keep count, that folder is then pruned through BackupsBeyond. A failure ends the module's
 * steps through Fail, which records the reason and a message. PlantBackupWord and
 * PlantBackupSummary then read the finished statuses.
 */
#include "PlantBackup.h"

#include "ModuleBackup.h"
#include "ModuleConnection.h"
#include "PlantPrompter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* IdentityCaption = "TELVA-IP Check";
constexpr const char* FolderCaption = "Backup Folder";
constexpr const char* KeepCaption = "Keep Backups";

void Fail(PlantBackupStatus& status, const std::string& caption, const std::string& text) {
    status.Reason = MessageLine(text);
    // Only ever turned on here, so a timeout seen earlier stays reported.
    status.TimedOut = status.TimedOut || IsTimeoutError(text);
    status.Messages.push_back({caption, status.Reason});
}

// DIR/NAME/, made when it is not there yet.
bool ModuleFolder(const std::string& folder, PlantBackupStatus& status) {
    // create_directory makes only the last level, so DIR itself must already exist. A folder that
    // is already there is no error; the is_directory check catches a path that exists as something
    // else.
    std::error_code error;
    fs::create_directory(folder, error);
    if (error) {
        Fail(status, FolderCaption,
             "Unable to make the folder '" + folder + "': " + error.message());
        return false;
    }
    if (!fs::is_directory(folder, error)) {
        Fail(status, FolderCaption, "'" + folder + "' is not a folder");
        return false;
    }
    return true;
}

void RemoveOlder(const std::string& folder, unsigned keep, PlantBackupStatus& status) {
    for (const std::string& name : BackupsBeyond(folder, keep)) {
        const std::string path = folder + "/" + name;
        std::error_code error;
        // remove returns false with no error when the file is already gone; that case is passed
        // over silently.
        if (fs::remove(path, error)) {
            status.Removed.push_back(path);
        } else if (error) {
            status.Messages.push_back(
                {KeepCaption, "Unable to remove '" + path + "': " + error.message()});
        }
    }
}

void BackUpModule(const PlantModule& module, const PlantBackupSettings& settings,
                  PlantProgress& progress, std::time_t (*now)(), PlantBackupStatus& status) {
    // Adapters are checked before cancellation, so they read as adapters even in a cancelled run.
    if (module.Kind == PlantKind::Adapter) {
        status.Skipped = true;
        return;
    }
    if (progress.Cancelled()) {
        status.Cancelled = true;
        status.Reason = "The run was cancelled before this module was saved.";
        return;
    }
    const std::string folder = settings.Folder + "/" + module.Name;
    if (!ModuleFolder(folder, status)) {
        return;
    }
    ModuleConnection connection(ScannerModuleSetting);
    // One deadline covers both the identity check and the save.
    connection.SetDeadline(std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(PlantModuleCapMs));
    const std::string error = connection.CheckModule(module.Address);
    // The identity is kept even when the check then fails, as long as a module type was read.
    if (connection.Info().ModuleType != 0) {
        status.Identified = true;
        status.Identity = connection.Info();
    }
    if (!error.empty()) {
        connection.Disconnect();
        Fail(status, IdentityCaption, error);
        return;
    }
    // With no clock given, the backup is named after the current time.
    const BackupOutcome outcome = SaveModuleConfiguration(connection, folder, module.Address,
                                                          now ? now() : std::time(nullptr));
    connection.Disconnect();
    if (!outcome.Error.empty()) {
        status.TimedOut = IsTimeoutError(outcome.Cause);
        Fail(status, BackupCaption, outcome.Error);
        return;
    }
    status.Saved = true;
    status.Path = outcome.Path;
    // Pruning runs only after a successful save, so a failed save never removes older backups.
    if (settings.Keep != 0) {
        RemoveOlder(folder, settings.Keep, status);
    }
}

} // namespace

std::vector<std::string> BackupsBeyond(const std::string& folder, unsigned keep) {
    struct Backup {
        BackupFileOrder Order;
        std::string Name;
    };
    std::vector<Backup> backups;
    std::error_code error;
    // With the error_code form, a folder that cannot be read yields no entries, and nothing is
    // returned.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        Backup backup;
        backup.Name = entry.path().filename().string();
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && ReadBackupFileName(backup.Name, backup.Order)) {
            backups.push_back(std::move(backup));
        }
    }
    // Name breaks ties of time and number, so the order is total and repeatable.
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        if (a.Order.Time != b.Order.Time) {
            return a.Order.Time < b.Order.Time;
        }
        if (a.Order.Number != b.Order.Number) {
            return a.Order.Number < b.Order.Number;
        }
        return a.Name < b.Name;
    });
    std::vector<std::string> beyond;
    // Everything but the last keep entries: with 5 backups and keep 2, indexes 0 to 2 are
    // returned; with keep 0, all of them.
    for (std::size_t i = 0; i + keep < backups.size(); ++i) {
        beyond.push_back(backups[i].Name);
    }
    return beyond;
}

std::vector<PlantBackupStatus> RunPlantBackup(const Plant& plant,
                                              const PlantBackupSettings& settings,
                                              PlantProgress& progress, std::time_t (*now)()) {
    // Sized before any job starts and written only at each job's own index, so the elements never
    // move while jobs run.
    std::vector<PlantBackupStatus> statuses(plant.Modules.size());
    RunPlantJobs(plant.Modules.size(), settings.Jobs, progress, [&](std::size_t index) {
        BackUpModule(plant.Modules[index], settings, progress, now, statuses[index]);
    });
    return statuses;
}

const char* PlantBackupWord(const PlantBackupStatus& status) {
    // Checked in this order, so a module that both timed out and was cancelled reads "timed out".
    if (status.Skipped) {
        return "adapter";
    }
    if (status.Saved) {
        return "saved";
    }
    return status.TimedOut ? "timed out" : status.Cancelled ? "cancelled" : "not saved";
}

std::string PlantBackupSummary(const Plant& plant, const std::vector<PlantBackupStatus>& statuses) {
    std::size_t saved = 0;
    std::size_t notSaved = 0;
    std::size_t adapters = 0;
    std::string timedOut;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const PlantBackupStatus& status = statuses[i];
        saved += status.Saved ? 1 : 0;
        adapters += status.Skipped ? 1 : 0;
        // Timed-out and cancelled modules count as not saved too.
        notSaved += !status.Saved && !status.Skipped ? 1 : 0;
        if (status.TimedOut) {
            timedOut += (timedOut.empty() ? "" : ", ") + plant.Modules[i].Name;
        }
    }
    std::string text = std::to_string(statuses.size()) +
                       (statuses.size() == 1 ? " module: " : " modules: ") + std::to_string(saved) +
                       " saved";
    if (notSaved != 0) {
        text += ", " + std::to_string(notSaved) + " not saved";
    }
    if (adapters != 0) {
        text += ", " + std::to_string(adapters) + (adapters == 1 ? " adapter" : " adapters");
    }
    if (!timedOut.empty()) {
        text += "; timed out: " + timedOut;
    }
    return text;
}
