// The templates folder and the names it offers.

#include "TemplateFiles.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Checks string building only: a slash, then Templates or the name plus the .BtModTpl extension;
// no folder needs to exist.
TEST(TemplateFiles, FolderAndFileAreBuiltAsFullPaths) {
    EXPECT_EQ(TemplatesFolder("/opt/telva/bin"), "/opt/telva/bin/Templates");
    EXPECT_EQ(TemplateFilePath("/opt/telva/bin/Templates", "AI8-VI"),
              "/opt/telva/bin/Templates/AI8-VI.BtModTpl");
    EXPECT_EQ(TemplateFileName("BT-MODULE"), "BT-MODULE.BtModTpl");
}

TEST(TemplateFiles, ListsTemplateFilesWithoutTheirExtension) {
    TempFolder folder;
    folder.Write("A.BtModTpl", "");
    folder.Write("b.btmodtpl", "");
    folder.Write("Notes.txt", "");
    folder.Write("ALongNameOfSixteen.BtModTpl", "");
    // Sub.BtModTpl is a folder and Notes.txt has another extension, so neither is listed;
    // b.btmodtpl is listed, so the extension match ignores case.
    std::filesystem::create_directories(folder.Path() + "/Sub.BtModTpl");
    std::vector<std::string> names = ListTemplateNames(folder.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "ALongNameOfSixteen", "b"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ListTemplateNames(folder.Path() + "/absent").empty());
}

} // namespace
