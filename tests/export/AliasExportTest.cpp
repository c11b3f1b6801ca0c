// The alias file export: a small project against an expected file written
// by hand, the options, and the refusals before and while writing.

#include "AliasExport.h"
#include "Addressing.h"
#include "BlockMapping.h"
#include "RackEditing.h"
#include "TemplateCache.h"
#include "support/AsUnprivilegedUser.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a fixture from the EXPORT_FIXTURES folder in binary mode, so CR LF endings reach the
// comparison unchanged; a file that cannot be opened yields an empty string.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(EXPORT_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits on CR LF, returning each line without its ending; every line must end in CR LF, so text
// after the last one is flagged. Empty text gives no lines, and "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// Compares line by line first so that a difference names its line number, then compares the
// counts, which catches lines missing or added past the shorter text.
void ExpectSameLines(const std::string& actual, const std::string& expected) {
    std::vector<std::string> a = SplitCrLf(actual);
    std::vector<std::string> e = SplitCrLf(expected);
    for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i) {
        EXPECT_EQ(a[i], e[i]) << "line " << i + 1;
    }
    EXPECT_EQ(a.size(), e.size());
}

// Places a present BT module at btIndex with the given map entry. It then marks two words more
// than the read and write lengths as used in the mapped input and output blocks, so btrLen 4 marks
// six input words. The type must fit in rec.Type, because strcpy does not check the length.
void PutBtModule(RioConfigModel& model, unsigned btIndex, const char* type, std::uint8_t mode,
                 std::uint8_t btrLen, std::uint8_t btwLen, MapEntry map) {
    BtModRec& rec = model.Cfg.BtMod[btIndex];
    std::strcpy(rec.Type, type);
    rec.Mode = mode;
    rec.BtrLen = btrLen;
    rec.BtwLen = btwLen;
    rec.BtFlags = BtFlagPresent;
    model.Cfg.BtMapTbl[btIndex] = map;
    MarkRange(model, Dir::Input, btrLen + 2u, map.InpBlk, map.InpOfs);
    MarkRange(model, Dir::Output, btwLen + 2u, map.OutBlk, map.OutOfs);
}

class AliasExport : public testing::Test {
  protected:
    // Both templates declare aliases beyond their data lengths, for example AliasInp[5] with
    // BtrLen 4 and AliasOut[2] with BtwLen 2, so the export is exercised on aliases past a
    // module's words.
    void SetUp() override {
        Folder.Write("TestAI.BtModTpl", "BtrLen=4 BtwLen=2\r\n"
                                        "AliasInp[0]=\"Ch1\",\"Channel 1\"\r\n"
                                        "AliasInp[3]=\"Ch4\",\"Channel 4\"\r\n"
                                        "AliasInp[5]=\"Beyond\",\"Past the read length\"\r\n"
                                        "AliasOut[1]=\"Ctl\",\"Control word\"\r\n"
                                        "AliasOut[2]=\"Past\",\"Past the write length\"\r\n");
        Folder.Write("TestAO.BtModTpl", "BtrLen=1 BtwLen=2\r\n"
                                        "AliasInp[0]=\"Diag\",\"Diagnostics\"\r\n"
                                        "AliasInp[1]=\"Nope\",\"Past the read length\"\r\n"
                                        "AliasOut[0]=\"Ch1\",\"Output 1\"\r\n"
                                        "AliasOut[1]=\"Ch2\",\"Output 2\"\r\n");
        // Every test writes into its own temporary folder, under the base tag Plant1.
        Options.FileName = Folder.Path() + "/Aliases.csv";
        Options.BaseTag = "Plant1";
    }

    // Rack 12 (octal) in two partial racks, three BT modules, blocks 0 to 2.
    void BuildSmallProject() {
        NullNotifications notify;
        // Rack 012 is octal, rack 10 in decimal, and appears as 12 in names and messages; it is
        // added as two partial racks.
        ASSERT_EQ(AddRack(*Model, 012, 0, 1, notify), "");
        ASSERT_EQ(AddRack(*Model, 012, 2, 3, notify), "");
        Model->Cfg.RackMapTbl[012] = {0, 0, 1, 0};
        MarkRange(*Model, Dir::Input, RackWords, 0, 0);
        MarkRange(*Model, Dir::Output, RackWords, 1, 0);
        PutBtModule(*Model, BtIndex(012, 2, 0), "TestAI", BtModeManual, 4, 2, {0, 10, 2, 20});
        PutBtModule(*Model, BtIndex(012, 5, 1), "TestAO", BtModeAuto, 1, 2, {0, 16, 1, 10});
        // No Missing.BtModTpl file exists, so this module makes the export raise
        // MissingTemplateBox once; each test that writes this project scripts one Ok for it.
        PutBtModule(*Model, BtIndex(012, 7, 0), "Missing", BtModeSemiAuto, 2, 2, {0, 19, 1, 14});
        // CheckModelInvariants returns an empty string when the model is consistent.
        ASSERT_EQ(CheckModelInvariants(*Model), "");
    }

    bool Write(bool telva2) {
        return WriteAliasFile(*Model, Options, telva2, Folder.Path(), Templates, Prompter);
    }

    std::string Written() const { return Folder.Read("Aliases.csv"); }

    TempFolder Folder;
    std::unique_ptr<RioConfigModel> Model = MakeEmptyModel();
    TemplateCache Templates{TemplateFreshness::EveryLookup};
    RecordingPrompter Prompter;
    CExpDlg Options;
};

// The single box raised by a project with the Missing module; its text ends in CR LF.
const RecordedBox MissingTemplateBox{"Unable to Open BtModule Template File Missing.BtModTpl\r\n",
                                     "Export Aliases - BT MOD Template", MsgButtons::Ok,
                                     MsgIcon::None};

TEST_F(AliasExport, SmallProjectMatchesTheExpectedFileLineByLine) {
    BuildSmallProject();
    Prompter.Script({MsgAnswer::Ok});
    ASSERT_TRUE(Write(true));
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0], MissingTemplateBox);
    std::string expected = ReadFixture("SmallProject.csv");
    ExpectSameLines(Written(), expected);
    // The line comparison points at the first differing line, and the whole-text comparison also
    // pins the line endings and any stray bytes.
    EXPECT_EQ(Written(), expected); // and byte for byte: CR LF on every line
}

TEST_F(AliasExport, InputOnlyLeavesOutExactlyTheOutputLines) {
    BuildSmallProject();
    Options.InputOnly = true;
    Prompter.Script({MsgAnswer::Ok});
    ASSERT_TRUE(Write(true));
    std::string expected;
    // The expected file is the full fixture minus every line holding ":O.", so InputOnly must drop
    // exactly those lines and change no other.
    for (const std::string& line : SplitCrLf(ReadFixture("SmallProject.csv"))) {
        if (line.find(":O.") == std::string::npos) {
            expected += line + "\r\n";
        }
    }
    ExpectSameLines(Written(), expected);
    EXPECT_EQ(Written().find(":O."), std::string::npos);
    EXPECT_EQ(Written().find(":15:O"), std::string::npos);
}

TEST_F(AliasExport, WithoutTelva2BlockRunsHaveEightCommentsAndNoUdpCounters) {
    BuildSmallProject();
    Prompter.Script({MsgAnswer::Ok});
    ASSERT_TRUE(Write(false));
    std::vector<std::string> lines = SplitCrLf(Written());
    const std::vector<std::string> block15 = {
        "COMMENT,,Plant1:15:I,\"RIO_ CLX -> TELVA Slot 15 Upd Time (*100us, "
        "Avg)\",,\"Plant1:15:I.Data[190]\"",
        "COMMENT,,Plant1:15:I,\"RIO_ CLX -> TELVA Slot 15 Upd Time (*100us, "
        "Min)\",,\"Plant1:15:I.Data[191]\"",
        "COMMENT,,Plant1:15:I,\"RIO_ CLX -> TELVA Slot 15 Upd Time (*100us, "
        "Max)\",,\"Plant1:15:I.Data[192]\"",
        "COMMENT,,Plant1:15:I,\"RIO_ CLX -> TELVA Slot 15 Upd Time (*100us, Running "
        "Max)\",,\"Plant1:15:I.Data[193]\"",
        "COMMENT,,Plant1:15:I,\"RIO_ TELVA -> CLX Slot 15 Upd Time (*100us, "
        "Avg)\",,\"Plant1:15:I.Data[195]\"",
        "COMMENT,,Plant1:15:I,\"RIO_ TELVA -> CLX Slot 15 Upd Time (*100us, "
        "Min)\",,\"Plant1:15:I.Data[196]\"",
        "COMMENT,,Plant1:15:I,\"RIO_ TELVA -> CLX Slot 15 Upd Time (*100us, "
        "Max)\",,\"Plant1:15:I.Data[197]\"",
        "COMMENT,,Plant1:15:I,\"RIO_ TELVA -> CLX Slot 15 Upd Time (*100us, Running "
        "Max)\",,\"Plant1:15:I.Data[198]\"",
    };
    // The last 32 lines are four runs of eight block comments, for blocks 0, 1, 2 and 15, and the
    // 33rd line from the end is the scan-time maximum. Without TELVA2, block 15's run holds only
    // Data[190]-[193] and Data[195]-[198].
    ASSERT_GE(lines.size(), 8u * 4);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end()), block15);
    // Blocks 0, 1, 2 and 15, eight comments each, follow the scan times.
    EXPECT_EQ(lines[lines.size() - 33],
              "COMMENT,,Plant1:15:I,\"RIO_ Scan Time Maximum (ms)\",,\"Plant1:15:I.Data[31]\"");
    EXPECT_EQ(lines[lines.size() - 32],
              "COMMENT,,Plant1:15:I,\"RIO_ CLX -> TELVA Slot  0 Upd Time (*100us, Avg)\",,"
              "\"Plant1:15:I.Data[40]\"");
    // Without TELVA2 there are no UDP counters and no output lines for block 15.
    EXPECT_EQ(Written().find("UDP"), std::string::npos);
    EXPECT_EQ(Written().find(":15:O"), std::string::npos);
}

TEST_F(AliasExport, EmptyProjectWithoutDiagnosticsIsTheHeaderAlone) {
    Options.DiagCounters = false;
    ASSERT_TRUE(Write(true));
    // The version line, the column header and a blank line, each ending in CR LF.
    EXPECT_EQ(Written(), "0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n");
}

// DiagCounters keeps its default here, which writes the block 15 run even with no racks but no
// per-slot runs, since no block is mapped.
TEST_F(AliasExport, EmptyProjectWithDiagnosticsStillHasTheBlock15Run) {
    ASSERT_TRUE(Write(true));
    std::string text = Written();
    EXPECT_NE(text.find("\"Plant1:15:I.Data[190]\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"Plant1:15:I.Data[199]\"\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Slot  0"), std::string::npos);
}

// The name takes the rack in octal (012 becomes r12), the group as one digit and then the slot;
// the BTR Continuous alias is bit 9 of output word 10 in block 0.
TEST_F(AliasExport, ManualModuleNamesUseOctalRackAndOneDigitGroup) {
    NullNotifications notify;
    ASSERT_EQ(AddRack(*Model, 012, 0, 3, notify), "");
    Model->Cfg.RackMapTbl[012] = {0, 0, 0, 0};
    MarkRange(*Model, Dir::Input, RackWords, 0, 0);
    MarkRange(*Model, Dir::Output, RackWords, 0, 0);
    PutBtModule(*Model, BtIndex(012, 3, 1), "TestAO", BtModeManual, 0, 0, {0, 10, 0, 10});
    Options.DiagCounters = false;
    ASSERT_TRUE(Write(false));
    EXPECT_NE(
        Written().find("\"RIO_r12g3s1_BTR_CC\",\"BTR Continuous\",\"\",\"Plant1:0:O.Data[10].9\""),
        std::string::npos);
    // A module without data words writes none of its template's aliases.
    EXPECT_EQ(Written().find("_BTRDiag"), std::string::npos);
}

TEST_F(AliasExport, ReplacesAnEarlierFileWholeAndLeavesNoTemporaryFile) {
    // A 5000-byte earlier file shows whether the short new content was written over it in place,
    // which would leave the old tail behind.
    Folder.Write("Aliases.csv", std::string(5000, 'x'));
    Options.DiagCounters = false;
    ASSERT_TRUE(Write(true));
    EXPECT_EQ(Written(), "0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n");
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path())) {
        // Counts the export together with any .partial temporary file; exactly one means no
        // temporary file was left behind.
        files += entry.path().extension() == ".csv" || entry.path().extension() == ".partial";
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(AliasExport, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    // The folder does not exist; the export must not create it, and it reports the system error
    // text after a newline.
    Options.FileName = Folder.Path() + "/no such folder/Aliases.csv";
    Prompter.Script({MsgAnswer::Ok});
    EXPECT_FALSE(Write(true));
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0], (RecordedBox{"Unable to Open RSLogix5000 Alias File " +
                                                  Options.FileName + "\nNo such file or directory",
                                              "Export Aliases", MsgButtons::Ok, MsgIcon::None}));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "/no such folder"));

    // A folder in the file's place is not replaced either.
    std::filesystem::create_directories(Folder.Path() + "/Taken.csv");
    Options.FileName = Folder.Path() + "/Taken.csv";
    Prompter.Script({MsgAnswer::Ok});
    EXPECT_FALSE(Write(true));
    EXPECT_TRUE(std::filesystem::is_directory(Options.FileName));
}

const char* const HeaderOnly = "0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n";

// A link planted where the temporary file could be guessed must not lead the
// export into another file; the file's own mode stays as it was.
TEST_F(AliasExport, NeitherFollowsAPlantedLinkNorLoosensTheMode) {
    // The link sits at the temporary name beside the target, .Aliases.csv.partial, and points at
    // victim.txt, which must still hold its text afterwards.
    Folder.Write("victim.txt", "precious");
    ASSERT_EQ(::symlink((Folder.Path() + "/victim.txt").c_str(),
                        (Folder.Path() + "/.Aliases.csv.partial").c_str()),
              0);
    Folder.Write("Aliases.csv", "previous");
    // A 0600 mode differs from a usual default, so a replacement file created with a fresh mode
    // would fail the check below.
    ASSERT_EQ(::chmod(Options.FileName.c_str(), 0600), 0);
    Options.DiagCounters = false;
    ASSERT_TRUE(Write(true));
    EXPECT_EQ(Written(), HeaderOnly);
    EXPECT_EQ(Folder.Read("victim.txt"), "precious");
    struct stat st = {};
    ASSERT_EQ(::stat(Options.FileName.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(AliasExport, ALinkedFileIsWrittenThroughItsLink) {
    std::filesystem::create_directories(Folder.Path() + "/plc");
    Folder.Write("plc/Aliases.csv", "previous");
    // A relative link: the export must write the file the link points to and keep the link itself.
    ASSERT_EQ(::symlink("plc/Aliases.csv", Options.FileName.c_str()), 0);
    Options.DiagCounters = false;
    ASSERT_TRUE(Write(true));
    EXPECT_TRUE(std::filesystem::is_symlink(Options.FileName));
    EXPECT_EQ(Folder.Read("plc/Aliases.csv"), HeaderOnly);
}

TEST_F(AliasExport, AFileTheUserMayNotWriteIsRefusedAsItCannotBeOpened) {
    Folder.Write("Aliases.csv", "previous");
    // A 0777 folder would let any user create and rename files in it, so only the file's own 0444
    // mode stands in the way of the write.
    ASSERT_EQ(::chmod(Folder.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(Options.FileName.c_str(), 0444), 0);
    Prompter.Script({MsgAnswer::Ok});
    {
        // The export runs as an unprivileged user only inside this scope, and the boxes are
        // checked after the scope ends.
        AsUnprivilegedUser nobody;
        ASSERT_TRUE(nobody.Active());
        EXPECT_FALSE(Write(true));
    }
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0], (RecordedBox{"Unable to Open RSLogix5000 Alias File " +
                                                  Options.FileName + "\nPermission denied",
                                              "Export Aliases", MsgButtons::Ok, MsgIcon::None}));
    EXPECT_EQ(Written(), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()),
                            std::filesystem::directory_iterator()),
              3); // the two templates and the old file
}

TEST_F(AliasExport, UnmappedProjectIsRefusedBeforeTheDialog) {
    NullNotifications notify;
    // Rack 012 is added but never given a map entry.
    ASSERT_EQ(AddRack(*Model, 012, 0, 3, notify), "");
    Folder.Write("Aliases.csv", "previous");
    AliasExportState state{Options.FileName, "Plant1", true};
    bool dialogShown = false;
    Prompter.Script({MsgAnswer::Ok});
    // The callback receives the dialog options and returns whether OK was pressed; here it only
    // notes that it was called.
    EXPECT_FALSE(ExportAliasFile(
        *Model, state, Folder.Path(), Templates, [&](CExpDlg&) { return dialogShown = true; },
        Prompter));
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    // The caption and the Stop icon set this box apart from the write errors; the rack shows as
    // 12, in octal.
    EXPECT_EQ(Prompter.Boxes[0],
              (RecordedBox{"Rack 12 Input Not Mapped", "Check Scheduled Addresses", MsgButtons::Ok,
                           MsgIcon::Stop}));
    EXPECT_EQ(Written(), "previous");
}

TEST_F(AliasExport, DialogStartsFromTheStateAndOkRemembersTheFile) {
    AliasExportState state{Folder.Path() + "/Old.csv", "Line3", true};
    CExpDlg seen;
    EXPECT_FALSE(ExportAliasFile(
        *Model, state, Folder.Path(), Templates,
        [&](CExpDlg& dlg) {
            seen = dlg;
            // Returning false is Cancel, so nothing is written and the state is kept.
            return false;
        },
        Prompter));
    EXPECT_EQ(seen.FileName, Folder.Path() + "/Old.csv");
    EXPECT_EQ(seen.BaseTag, "Line3");
    // AliasPrefix is not part of the state; it starts as RIO_.
    EXPECT_EQ(seen.AliasPrefix, "RIO_");
    EXPECT_EQ(state.ExportFile, Folder.Path() + "/Old.csv"); // Cancel keeps the setting
    EXPECT_FALSE(Folder.Exists("Old.csv"));

    EXPECT_TRUE(ExportAliasFile(
        *Model, state, Folder.Path(), Templates,
        [&](CExpDlg& dlg) {
            // The callback's edits to the options are what the export writes with and what it
            // remembers.
            dlg.FileName = Options.FileName;
            dlg.DiagCounters = false;
            return true;
        },
        Prompter));
    EXPECT_EQ(state.ExportFile, Options.FileName);
    EXPECT_EQ(Written(), "0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n");
}

} // namespace
