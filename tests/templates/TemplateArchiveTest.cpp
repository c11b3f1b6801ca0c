// Copying a project's templates beside it and checking the copies.

#include "TemplateArchive.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Compared whole against the box text, so any change in wording breaks the tests.
const char* const SuccessText =
    "All BT Module Templates used in the current Project have been copied to the Project "
    "Folder Successfully";

// One folder per test holds both: the program's "Templates" and the project's folder.
class Folder {
  public:
    // The folder is created at once, so writes and copies into it find it in place.
    Folder(const TempFolder& root, const char* name) : root_(root), name_(name) {
        std::filesystem::create_directories(Path());
    }
    std::string Path() const { return root_.Path() + "/" + name_; }
    void Write(const std::string& file, const std::string& bytes) const {
        root_.Write(name_ + "/" + file, bytes);
    }
    std::string Read(const std::string& file) const { return root_.Read(name_ + "/" + file); }
    bool Exists(const std::string& file) const { return root_.Exists(name_ + "/" + file); }

  private:
    // Held by reference, so the TempFolder must outlive this object.
    const TempFolder& root_;
    std::string name_;
};

// root is declared before system and project, so it is built before the folders that refer to it.
struct ArchiveFixture : ::testing::Test {
    TempFolder root;
    Folder system{root, "Templates"};
    Folder project{root, "Project"};
    std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    RecordingPrompter prompter;
    std::string projectPath;

    void SetUp() override {
        // The project file itself is never written; only its folder is used.
        projectPath = project.Path() + "/Plant.TelvaAbRioScan";
        system.Write("AI4.BtModTpl", "BtrLen=6\r\nBtwLen=2\r\n");
        // The length is given explicitly so the string keeps the NUL and the 0xFF byte, which the
        // byte-for-byte copy check then covers.
        system.Write("TC8.BtModTpl", std::string("Desc=\"x\"\r\n\0\xff", 12));
        // No module uses this type, so it must never be copied.
        system.Write("Unused.BtModTpl", "BtrLen=1\r\n");
    }

    void AddModule(unsigned btIndex, const char* type) {
        std::strcpy(model->Cfg.BtMod[btIndex].Type, type);
        model->Cfg.BtMod[btIndex].BtFlags = BtFlagPresent;
    }

    RecordedBox Box(const std::string& text, const char* caption, MsgButtons buttons,
                    MsgIcon icon) {
        return RecordedBox{text, caption, buttons, icon};
    }
};

// An empty project path stops both operations with a single Stop box each, told apart by their
// captions.
TEST_F(ArchiveFixture, WithoutAProjectFileNothingIsDone) {
    AddModule(0, "AI4");
    prompter.Script({MsgAnswer::Ok, MsgAnswer::Ok});
    ArchiveTemplates(*model, "", system.Path(), prompter);
    CheckTemplateArchive(*model, "", system.Path(), prompter);
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{Box("No active project has been loaded or saved",
                                            "Archive BT Templates", MsgButtons::Ok, MsgIcon::Stop),
                                        Box("No active project has been loaded or saved",
                                            "Archive Check", MsgButtons::Ok, MsgIcon::Stop)}));
}

TEST_F(ArchiveFixture, ProjectFolderIsThePathUpToItsLastSeparator) {
    // The result keeps the trailing separator, and a name with no separator gives an empty folder.
    EXPECT_EQ(ProjectFolder("/srv/plant/a.TelvaAbRioScan"), "/srv/plant/");
    EXPECT_EQ(ProjectFolder("/a.TelvaAbRioScan"), "/");
    EXPECT_EQ(ProjectFolder("a.TelvaAbRioScan"), "");
}

TEST_F(ArchiveFixture, CopiesTheUsedTemplatesByteForByteAndThenChecksThemEqual) {
    AddModule(3, "AI4");
    AddModule(40, "TC8");
    AddModule(41, "AI4");
    // The older copy is longer than the template, so reading back equal content shows it was
    // replaced in full, not overwritten in part.
    project.Write("AI4.BtModTpl", "an older copy that is longer than the template itself");
    prompter.Script({MsgAnswer::Ok});
    ArchiveTemplates(*model, projectPath, system.Path(), prompter);
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], Box(SuccessText, "Check Archive", MsgButtons::Ok, MsgIcon::None));
    EXPECT_EQ(project.Read("AI4.BtModTpl"), system.Read("AI4.BtModTpl"));
    EXPECT_EQ(project.Read("TC8.BtModTpl"), system.Read("TC8.BtModTpl"));
    EXPECT_FALSE(project.Exists("Unused.BtModTpl"));

    prompter.Boxes.clear();
    prompter.Script({MsgAnswer::Ok});
    CheckTemplateArchive(*model, projectPath, system.Path(), prompter);
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], Box("BT Template Archive Check Successful", "Check Archive",
                                     MsgButtons::Ok, MsgIcon::None));
}

// Copying goes in BtIndex order: AI4 at 3 is copied, GONE at 4 fails with one box, and TC8 at 5 is
// never reached.
TEST_F(ArchiveFixture, AMissingTemplateStopsTheCopy) {
    AddModule(3, "AI4");
    AddModule(4, "GONE");
    AddModule(5, "TC8");
    prompter.Script({MsgAnswer::Ok});
    ArchiveTemplates(*model, projectPath, system.Path(), prompter);
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], Box("Error Copying BT Template file", "Archive BT Templates",
                                     MsgButtons::Ok, MsgIcon::Stop));
    EXPECT_TRUE(project.Exists("AI4.BtModTpl"));
    EXPECT_FALSE(project.Exists("TC8.BtModTpl"));
}

// The project folder is the templates folder here, so each file is copied onto itself. Its bytes
// must stay the same, and success is still reported.
TEST_F(ArchiveFixture, AProjectKeptInTheTemplatesFolderKeepsItsTemplates) {
    AddModule(3, "AI4");
    const std::string before = system.Read("AI4.BtModTpl");
    prompter.Script({MsgAnswer::Ok});
    ArchiveTemplates(*model, system.Path() + "/Plant.TelvaAbRioScan", system.Path(), prompter);
    EXPECT_EQ(prompter.Boxes[0].Text, SuccessText);
    EXPECT_EQ(system.Read("AI4.BtModTpl"), before);
}

// system/sub/../AI4 would lead to the real AI4 file, so the error comes from the name being
// refused, not from a missing file.
TEST_F(ArchiveFixture, ATypeThatIsNoPlainFileNameIsNeverCopied) {
    AddModule(3, "../AI4");
    prompter.Script({MsgAnswer::Ok});
    ArchiveTemplates(*model, projectPath, system.Path() + "/sub", prompter);
    EXPECT_EQ(prompter.Boxes[0].Text, "Error Copying BT Template file");
}

TEST_F(ArchiveFixture, EditingATemplateAfterArchivingReportsAMismatchForEachModuleOfItsType) {
    AddModule(3, "AI4");
    AddModule(40, "TC8");
    AddModule(41, "AI4");
    prompter.Script({MsgAnswer::Ok});
    ArchiveTemplates(*model, projectPath, system.Path(), prompter);
    // The new content has the same length and differs in one byte, so only a byte comparison tells
    // the files apart.
    system.Write("AI4.BtModTpl", "BtrLen=6\r\nBtwLen=3\r\n"); // same length, one byte differs

    prompter.Boxes.clear();
    prompter.Script({MsgAnswer::Ok, MsgAnswer::Ok});
    CheckTemplateArchive(*model, projectPath, system.Path(), prompter);
    RecordedBox mismatch = Box("BT Template File 'AI4.BtModTpl' Archive File Mismatch",
                               "Archive Check", MsgButtons::OkCancel, MsgIcon::Exclamation);
    // One mismatch box is shown for each AI4 module, at BtIndex 3 and 41. The unchanged TC8 gives
    // none.
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{mismatch, mismatch}));

    prompter.Boxes.clear();
    // Cancel on the first mismatch ends the check, so the second AI4 module is not asked about.
    prompter.Script({MsgAnswer::Cancel});
    CheckTemplateArchive(*model, projectPath, system.Path(), prompter);
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{mismatch}));
}

TEST_F(ArchiveFixture, MissingFilesAreReportedAndEndTheCheckBeforeComparing) {
    AddModule(3, "AI4");
    AddModule(4, "TC8");
    AddModule(5, "GONE");
    project.Write("AI4.BtModTpl", "different");
    project.Write("GONE.BtModTpl", "x");
    prompter.Script({MsgAnswer::Ok, MsgAnswer::Ok});
    CheckTemplateArchive(*model, projectPath, system.Path(), prompter);
    // A file missing from the project folder is reported with its full expected path, and one
    // missing from the templates folder with only its name. AI4 differs too, yet no mismatch box
    // follows, because missing files end the check before any comparison.
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{
                  Box("BT Template File Not found in Project Folder - Expected '" + project.Path() +
                          "/TC8.BtModTpl'",
                      "Archive Check", MsgButtons::OkCancel, MsgIcon::Exclamation),
                  Box("BT Template File Not found Config Tool Template Folder - Expected "
                      "'GONE.BtModTpl'",
                      "Archive Check", MsgButtons::OkCancel, MsgIcon::Exclamation)}));

    prompter.Boxes.clear();
    prompter.Script({MsgAnswer::Cancel});
    CheckTemplateArchive(*model, projectPath, system.Path(), prompter);
    EXPECT_EQ(prompter.Boxes.size(), 1u);
}

// The files are 5000 bytes long. c is one byte longer, d has the same length but a different last
// byte, and a missing file never compares equal.
TEST_F(ArchiveFixture, FilesAreEqualOnlyWithTheSameLengthAndBytes) {
    system.Write("a", std::string(5000, 'x'));
    system.Write("b", std::string(5000, 'x'));
    system.Write("c", std::string(5001, 'x'));
    system.Write("d", std::string(4999, 'x') + "y");
    EXPECT_TRUE(SameFileBytes(system.Path() + "/a", system.Path() + "/b"));
    EXPECT_FALSE(SameFileBytes(system.Path() + "/a", system.Path() + "/c"));
    EXPECT_FALSE(SameFileBytes(system.Path() + "/a", system.Path() + "/d"));
    EXPECT_FALSE(SameFileBytes(system.Path() + "/a", system.Path() + "/none"));
}

} // namespace
