#pragma once
// plant backup: every scanner's configuration saved as backup saves it,
// each into a folder of its own, DIR/NAME/, never replacing a file; with a
// number to keep, each folder is then cut down to that module's newest
// backups. Adapters hold no configuration and are passed over. Nothing
// changes in any module.

#include "ModuleInfo.h"
#include "Plant.h"
#include "PlantJobs.h"
#include "PlantStatus.h"

#include <ctime>
#include <string>
#include <vector>

struct PlantBackupSettings {
    std::string Folder; // DIR; each module's backups go to DIR/NAME/
    unsigned Keep = 0;  // nonzero: keep this many newest backups per module
    unsigned Jobs = PlantDefaultJobs;
};

struct PlantBackupStatus {
    bool Saved = false;
    bool Skipped = false; // an adapter: nothing to save
    std::string Path;     // the file written
    std::string Reason;   // not saved: why
    bool TimedOut = false;
    bool Cancelled = false;
    bool Identified = false;
    ModuleInfo Identity{};
    std::vector<std::string> Removed; // older backups --keep took away
    std::vector<PlantMessage> Messages;
};

// Backs up every scanner, at most settings.Jobs at once; the statuses are in
// the plant's order. now() gives the time each backup is named after.
std::vector<PlantBackupStatus> RunPlantBackup(const Plant& plant,
                                              const PlantBackupSettings& settings,
                                              PlantProgress& progress,
                                              std::time_t (*now)() = nullptr);

// The backups in folder beyond the keep newest, by their names' time and
// number (never by the files' times); only names of the backup's own pattern
// count. Sorted oldest first.
std::vector<std::string> BackupsBeyond(const std::string& folder, unsigned keep);

// "saved", "not saved", "timed out", "cancelled" or "adapter".
const char* PlantBackupWord(const PlantBackupStatus& status);

// "4 modules: 2 saved, 1 not saved, 1 adapter; timed out: Press 3".
std::string PlantBackupSummary(const Plant& plant, const std::vector<PlantBackupStatus>& statuses);
