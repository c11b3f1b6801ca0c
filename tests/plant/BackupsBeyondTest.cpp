// plant backup --keep: which of a module's files are its older backups. Only
// names of the backup's own pattern count, ordered by the time and number in
// them, never by the files' own times.
#include "PlantBackup.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

TEST(BackupsBeyond, KeepsTheNewestByTheirNamesOnly) {
    TempFolder folder;
    const char* const backups[] = {
        "Press-9_10.0.0.1_2026-12-13T0945.TelvaAbRioScan",
        "Press-9_10.0.0.1_2026-12-13T0945-2.TelvaAbRioScan",
        "Press-9_10.0.0.1_2026-12-13T0945-10.TelvaAbRioScan",
        "Press-9_10.0.0.1_2026-12-12T2359.TelvaAbRioScan",
        "Renamed_10.0.0.1_2027-01-01T0000.TelvaAbRioScan",
    };
    for (const char* name : backups) {
        folder.Write(name, "backup");
    }
    // Not backups: another extension, no time, a number that no backup has,
    // a hidden file, and a folder of the pattern.
    const char* const others[] = {
        "Press-9_10.0.0.1_2026-12-13T0945.txt",
        "Press-9_10.0.0.1.TelvaAbRioScan",
        "Press-9_10.0.0.1_2026-12-13T0945-1.TelvaAbRioScan",
        "Press-9_10.0.0.1_2026-12-13T0945-02.TelvaAbRioScan",
        ".Press-9_10.0.0.1_2026-12-13T0945.TelvaAbRioScan",
        "notes.TelvaAbRioScan",
    };
    for (const char* name : others) {
        folder.Write(name, "other");
    }
    ::mkdir((folder.Path() + "/A_10.0.0.1_2020-01-01T0000.TelvaAbRioScan").c_str(), 0700);
    // The oldest by name is the newest file on disk: the name holds.
    const std::string oldest = folder.Path() + "/" + backups[3];
    ::utimbuf future{4000000000, 4000000000};
    ::utime(oldest.c_str(), &future);

    EXPECT_EQ(BackupsBeyond(folder.Path(), 2),
              (std::vector<std::string>{backups[3], backups[0], backups[1]}));
    EXPECT_EQ(BackupsBeyond(folder.Path(), 5), std::vector<std::string>{});
    EXPECT_EQ(BackupsBeyond(folder.Path(), 1).size(), 4u);
    EXPECT_EQ(BackupsBeyond(folder.Path() + "/none", 1), std::vector<std::string>{});
    ::rmdir((folder.Path() + "/A_10.0.0.1_2020-01-01T0000.TelvaAbRioScan").c_str());
}

} // namespace
