// The file the export dialog opens with, for a build tree, a program folder
// copied by hand and an installation, with and without a project, and with
// what users of each remember.

#include "ExportFileDefault.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The folders this user may write: a build tree, a copied program folder,
// home and projects; /usr/bin only for root.
ExportFolders Folders(const std::string& exe, const std::string& prefix, const std::string& project,
                      bool root = false) {
    std::set<std::string> writable = {"/home/ann/build/bin", "/home/ann", "/home/ann/plant",
                                      "/opt/corvane"};
    if (root) {
        writable.insert("/usr/bin");
        writable.insert("/usr/share/doc/telva-ab-rio/examples");
    }
    return ExportFolders{exe, prefix, project, "/home/ann", [writable](const std::string& folder) {
                             return writable.count(folder) > 0;
                         }};
}

} // namespace

TEST(ExportFileDefaultTest, TheDialogOpensWithAFileTheUserMayWriteOutsideTheInstallation) {
    struct Case {
        const char* Name;
        std::string Remembered;
        ExportFolders Where;
        std::string Expected;
    };
    const std::string examples = "/usr/share/doc/telva-ab-rio/examples";
    const Case cases[] = {
        // Where the program's folder may be written, as it always was.
        {"build tree", "", Folders("/home/ann/build/bin", "", ""),
         "/home/ann/build/bin/TelvaAbRioAlias.csv"},
        {"copied folder", "", Folders("/opt/corvane", "", "/home/ann/plant"),
         "/opt/corvane/TelvaAbRioAlias.csv"},
        {"build tree, remembered beside it", "/home/ann/build/bin/Line2.csv",
         Folders("/home/ann/build/bin", "", ""), "/home/ann/build/bin/Line2.csv"},
        // Installed: the project's folder, else home.
        {"installed, project", "", Folders("/usr/bin", "/usr", "/home/ann/plant"),
         "/home/ann/plant/TelvaAbRioAlias.csv"},
        {"installed, unnamed project", "", Folders("/usr/bin", "/usr", ""),
         "/home/ann/TelvaAbRioAlias.csv"},
        {"installed, project in a folder the user may not write", "",
         Folders("/usr/bin", "/usr", "/srv/plant"), "/home/ann/TelvaAbRioAlias.csv"},
        {"installed, the installed example open", "", Folders("/usr/bin", "/usr", examples),
         "/home/ann/TelvaAbRioAlias.csv"},
        // Root may write /usr/bin and the examples' folder: still never the installation.
        {"installed, root", "", Folders("/usr/bin", "/usr", "", true),
         "/home/ann/TelvaAbRioAlias.csv"},
        {"installed, root, the installed example open", "",
         Folders("/usr/bin", "/usr", examples, true), "/home/ann/TelvaAbRioAlias.csv"},
        // What an installed Corvane remembered in its program folder counts as nothing.
        {"installed, /usr/bin remembered", "/usr/bin/TelvaAbRioAlias.csv",
         Folders("/usr/bin", "/usr", "/home/ann/plant"), "/home/ann/plant/TelvaAbRioAlias.csv"},
        {"installed, root, /usr/bin remembered", "/usr/bin/TelvaAbRioAlias.csv",
         Folders("/usr/bin", "/usr", "", true), "/home/ann/TelvaAbRioAlias.csv"},
        // Any other remembered file is used unchanged, even one in another folder.
        {"installed, elsewhere remembered", "/srv/plc/aliases.csv",
         Folders("/usr/bin", "/usr", "/home/ann/plant"), "/srv/plc/aliases.csv"},
        {"installed, a similar name remembered", "/usr/bin2/aliases.csv",
         Folders("/usr/bin", "/usr", ""), "/usr/bin2/aliases.csv"},
        // A program folder nobody may write, though no installation's.
        {"unwritable folder", "", Folders("/opt/readonly", "", "/home/ann/plant"),
         "/home/ann/plant/TelvaAbRioAlias.csv"},
        {"unwritable folder, remembered there", "/opt/readonly/TelvaAbRioAlias.csv",
         Folders("/opt/readonly", "", ""), "/home/ann/TelvaAbRioAlias.csv"},
        {"home with a trailing separator", "", ExportFolders{"/usr/bin", "/usr", "", "/", nullptr},
         "/TelvaAbRioAlias.csv"},
    };
    for (const Case& c : cases) {
        ExportFolders where = c.Where;
        if (!where.IsWritable) {
            where.IsWritable = [](const std::string&) { return false; };
        }
        EXPECT_EQ(InitialExportFile(c.Remembered, where), c.Expected) << c.Name;
    }
}
