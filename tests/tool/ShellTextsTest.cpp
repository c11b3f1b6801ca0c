// The Qt-free rules of Corvane's shell: command texts, title rules, the
// recent-file list, the monitor command lines and where programs are found.

#include "CommandIds.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "DocTitle.h"
#include "ItemIds.h"
#include "MonitorLaunch.h"
#include "RecentFileList.h"
#include "TreeImages.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Each case pairs a command id with the two halves of its prompt, the status-bar text and the
// tooltip. An empty expected text checks that a command with no prompt, or with no tooltip part,
// yields an empty string and no fallback. Cmd::FileMru1 + 9 is the tenth recent-file entry, which
// has a status text but no tooltip.
TEST(CommandTable, PromptSplitsIntoStatusTipAndToolTip) {
    struct Case {
        unsigned Id;
        const char* Status;
        const char* Tip;
    };
    const Case cases[] = {
        {Cmd::DownloadConfig, "Download Configuration to TELVA-AB-RIO Module",
         "Download Config To Module"},
        {Cmd::SelectTelvaIp, "Choose an TELVA-AB-RIO Module by Selecting the IP Address",
         "Select TELVA IP"},
        {Cmd::ContextHelp, "Display help for clicked on buttons, menus and windows", "Help"},
        {Cmd::FileMru1 + 9, "Open this document", ""},
        {Cmd::ResizePartialRack, "", ""},
        {Cmd::ReadRevInfo, "", ""},
    };
    // The id is streamed into each failure message, so a failing row names its command.
    for (const Case& c : cases) {
        EXPECT_EQ(StatusTip(c.Id), c.Status) << c.Id;
        EXPECT_EQ(ToolTip(c.Id), c.Tip) << c.Id;
    }
}

// ASSERT_NE ends the test before the dereferences below if either id is missing from the table.
// The two add-rack commands share one menu text, so only their status tips tell them apart.
TEST(CommandTable, BothAddRackCommandsShareTheTextButNotThePrompt) {
    ASSERT_NE(FindCommand(Cmd::AddRack), nullptr);
    ASSERT_NE(FindCommand(Cmd::AddPartialRack), nullptr);
    EXPECT_STREQ(FindCommand(Cmd::AddRack)->MenuText, "&Add Rack...");
    EXPECT_STREQ(FindCommand(Cmd::AddPartialRack)->MenuText, "&Add Rack...");
    EXPECT_EQ(StatusTip(Cmd::AddRack), "Add a rack");
    EXPECT_EQ(StatusTip(Cmd::AddPartialRack), "Add a partial rack to the current rack");
}

TEST(DocTitle, TitleRules) {
    EXPECT_EQ(FormatDocTitle("NoName", "Untitled", false), "NoName - Untitled");
    EXPECT_EQ(FormatDocTitle("NoName", "", false), "NoName - Untitled");
    EXPECT_EQ(FormatDocTitle("Line3", "a.TelvaAbRioScan", true), "Line3 - a.TelvaAbRioScan *");
    EXPECT_EQ(FormatDocTitle("", "Untitled", false), " - Untitled");
    EXPECT_EQ(FormatCaption("NoName - Untitled"), "NoName - Untitled - Corvane");
}

// Only the last path component is kept, with or without folders in front, and an empty path is
// named "Untitled".
TEST(DocTitle, NameOfPath) {
    EXPECT_EQ(TitleNameOfPath(""), "Untitled");
    EXPECT_EQ(TitleNameOfPath("/p/a.TelvaAbRioScan"), "a.TelvaAbRioScan");
    EXPECT_EQ(TitleNameOfPath("a.TelvaAbRioScan"), "a.TelvaAbRioScan");
}

// Both formatters cut their result to 499 characters. A 600-character name plus " - x *" and a
// 498-character title plus " - Corvane" both come out at exactly 499.
TEST(DocTitle, NeverLongerThan499Characters) {
    const std::string longName(600, 'n');
    EXPECT_EQ(FormatDocTitle(longName, "x", true).size(), 499u);
    EXPECT_EQ(FormatCaption(std::string(498, 't')).size(), 499u);
}

// Twelve adds go into a list that holds ten, so /p/12 is first, /p/1 and /p/2 have dropped off and
// /p/3 is last. Adding /p/5 again moves it to the front without growing the list. Removing it
// brings the count to nine and puts /p/12 first again.
TEST(RecentFileList, NewestFirstNoDuplicatesAtMostTen) {
    RecentFileList list;
    for (int i = 1; i <= 12; ++i) {
        list.Add("/p/" + std::to_string(i));
    }
    ASSERT_EQ(list.Entries().size(), 10u);
    EXPECT_EQ(list.Entries().front(), "/p/12");
    EXPECT_EQ(list.Entries().back(), "/p/3");
    list.Add("/p/5");
    EXPECT_EQ(list.Entries().front(), "/p/5");
    EXPECT_EQ(list.Entries().size(), 10u);
    list.Remove("/p/5");
    EXPECT_EQ(list.Entries().front(), "/p/12");
    EXPECT_EQ(list.Entries().size(), 9u);
}

// As the cases show, a path of at most 30 characters passes unchanged. A longer one keeps its file
// name and as many trailing folders as fit behind "/.../". "/.../line3/a.TelvaAbRioScan" is 27
// characters, and adding "projects/" would make 36. A file name too long on its own is cut to 27
// characters plus "...", which is exactly 30.
TEST(RecentFileList, ShortenedToThirtyCharacters) {
    struct Case {
        const char* Path;
        const char* Shown;
    };
    const Case cases[] = {
        {"/home/a.TelvaAbRioScan", "/home/a.TelvaAbRioScan"},
        {"/home/engineer/projects/line3/a.TelvaAbRioScan", "/.../line3/a.TelvaAbRioScan"},
        {"/home/engineer/projects/line3/plant.TelvaAbRioScan", "/.../plant.TelvaAbRioScan"},
        {"/x/averyveryverylongprojectname.TelvaAbRioScan", "averyveryverylongprojectnam..."},
    };
    for (const Case& c : cases) {
        const std::string shown = ShortenPath(c.Path);
        EXPECT_EQ(shown, c.Shown) << c.Path;
        // The 30-character bound is checked for every case, not only through the expected strings.
        EXPECT_LE(shown.size(), 30u);
    }
}

TEST(MonitorLaunch, CommandLinesOfTheFourMonitorCommands) {
    const std::uint32_t ip = (192u << 24) | (168u << 16) | (1u << 8) | 20u;
    // A module item for BT index 16, which the BT monitor prints as "0010".
    const std::uint32_t btItem = MakeItemId(ItemKindModule, 16);
    struct Case {
        unsigned Id;
        const char* Program;
        std::vector<std::string> Args;
    };
    // Inputs and outputs use the same program, and outputs add "OUT". The BT module monitor adds
    // the item's BT index as four hex digits.
    const Case cases[] = {
        {Cmd::MonitorInputs, "Pellam.exe", {"192.168.1.20"}},
        {Cmd::MonitorOutputs, "Pellam.exe", {"192.168.1.20", "OUT"}},
        {Cmd::MonitorDiag, "Quorrel.exe", {"192.168.1.20"}},
        {Cmd::MonitorBtModule, "Fendris.exe", {"192.168.1.20", "0010"}},
    };
    for (const Case& c : cases) {
        MonitorCommandLine line = MonitorCommand(c.Id, ip, btItem);
        EXPECT_EQ(line.Program, c.Program);
        EXPECT_EQ(line.Args, c.Args);
    }
    // 119 is 0x77 and 1007 is 0x3ef, so the index is zero-padded to four digits and printed in
    // lower case. An address of 0 does not change the index argument.
    EXPECT_EQ(MonitorCommand(Cmd::MonitorBtModule, 0, MakeItemId(ItemKindModule, 119)).Args[1],
              "0077");
    EXPECT_EQ(MonitorCommand(Cmd::MonitorBtModule, 0, MakeItemId(ItemKindModule, 1007)).Args[1],
              "03ef");
    // The two extremes check that each of the four octets prints its own byte, from 0 up to 255.
    EXPECT_EQ(FormatIpAddress(0), "0.0.0.0");
    EXPECT_EQ(FormatIpAddress(0xFFFFFFFFu), "255.255.255.255");
}

// Each test gets its own folder under the temp directory, named by process id and test name so
// that runs do not collide. It holds a "cwd" folder and two folders for PATH, and TearDown removes
// it all.
class FindProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("corvane-find-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "cwd");
        std::filesystem::create_directories(root / "bin1");
        std::filesystem::create_directories(root / "bin2");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Writes a one-line shell script named Pellam.exe into the folder and gives it mode 0755 or
    // 0644. The same name can then be present either runnable or not.
    std::string Make(const std::string& folder, bool executable) {
        std::filesystem::path path = root / folder / "Pellam.exe";
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path.string();
    }
    std::filesystem::path root;
};

// Before any copy exists the lookup returns an empty string. Each copy made after that takes
// precedence over the one before: bin2 alone is found, bin1 wins over bin2 by PATH order, and the
// current folder wins over both.
TEST_F(FindProgramTest, CurrentFolderFirstThenPathInOrder) {
    const std::string path = (root / "bin1").string() + ":" + (root / "bin2").string();
    EXPECT_EQ(FindProgram("Pellam.exe", (root / "cwd").string(), path), "");
    std::string second = Make("bin2", true);
    EXPECT_EQ(FindProgram("Pellam.exe", (root / "cwd").string(), path), second);
    std::string first = Make("bin1", true);
    EXPECT_EQ(FindProgram("Pellam.exe", (root / "cwd").string(), path), first);
    std::string local = Make("cwd", true);
    EXPECT_EQ(FindProgram("Pellam.exe", (root / "cwd").string(), path), local);
}

// The non-executable file in cwd and the directory named Pellam.exe in bin1 are both passed over,
// so the runnable copy in bin2 is returned.
TEST_F(FindProgramTest, FilesThatCannotRunAreSkipped) {
    Make("cwd", false);
    std::filesystem::create_directories(root / "bin1" / "Pellam.exe");
    std::string found = Make("bin2", true);
    const std::string path = (root / "bin1").string() + ":" + (root / "bin2").string();
    EXPECT_EQ(FindProgram("Pellam.exe", (root / "cwd").string(), path), found);
}

// A monitor program that is not installed, or that cannot run, is said in
// words: which program, where it was looked for, or why it did not start.
TEST_F(FindProgramTest, AProgramThatDoesNotStartSaysWhy) {
    const std::string cwd = (root / "cwd").string();
    const std::string path = (root / "bin1").string() + ":" + (root / "bin2").string();
    // The text names the program, the folder looked in first and the PATH string exactly as given.
    EXPECT_EQ(MonitorNotFoundText("Quorrel.exe", "/usr/bin", "/usr/local/bin:/usr/bin:/bin"),
              "Unable to Find Monitor Program 'Quorrel.exe'\n"
              "Looked in /usr/bin, then in the folders of PATH: /usr/local/bin:/usr/bin:/bin\n"
              "The monitor programs are not part of Corvane; they are installed on their own.");

    // PATH and the working folder belong to the whole process, so both are saved here and restored
    // after the two Start calls, for the tests that follow. getenv can return null, which is why
    // an unset PATH is saved as "".
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    const std::filesystem::path savedDir = std::filesystem::current_path();
    ::setenv("PATH", path.c_str(), 1);
    std::filesystem::current_path(cwd);
    DetachedProgramStarter starter;
    const MonitorCommandLine pellam{"Pellam.exe", {"10.0.0.1"}};
    // No Pellam.exe exists yet in cwd or on PATH, so Start returns the not-found text built from
    // this folder and this PATH.
    const std::string notFound = starter.Start(pellam);
    // A program that is found but cannot be executed: its interpreter is missing.
    std::string broken = Make("bin2", true);
    // Overwriting the first line points the script at an interpreter that does not exist. The file
    // keeps its 0755 mode, so it is found but fails to start.
    std::ofstream(broken) << "#!/nonexistent/interpreter\n";
    const std::string notStarted = starter.Start(pellam);
    std::filesystem::current_path(savedDir);
    ::setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(notFound, MonitorNotFoundText("Pellam.exe", cwd, path));
    // Only the head of the message is fixed. The rest, the reason, is required to be non-empty but
    // its wording is not checked.
    const std::string head = "Unable to Start Monitor Program '" + broken + "'\n";
    EXPECT_EQ(notStarted.substr(0, head.size()), head);
    EXPECT_GT(notStarted.size(), head.size()) << "no reason given";
}

// With no words there is no project and no error. A single word is the project, whether relative
// or with spaces, and a lone "-" counts as one. "--" ends the options, so a name may start with a
// dash. An unknown option or two projects leave Project empty and set Error.
TEST(CorvaneCommandLineTest, OneProjectOrAUsageError) {
    struct Case {
        std::vector<std::string> Words;
        const char* Project;
        const char* Error;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"/srv/Line 2.TelvaAbRioScan"}, "/srv/Line 2.TelvaAbRioScan", ""},
        {{"relative.TelvaAbRioScan"}, "relative.TelvaAbRioScan", ""},
        {{"--", "-odd.TelvaAbRioScan"}, "-odd.TelvaAbRioScan", ""},
        {{"-"}, "-", ""},
        {{"--open", "a.TelvaAbRioScan"},
         "",
         "Corvane: unknown option '--open' (Corvane --help lists them)"},
        {{"a.TelvaAbRioScan", "b.TelvaAbRioScan"},
         "",
         "Corvane: one project at a time, not 2 (Corvane --help)"},
    };
    for (const Case& c : cases) {
        const CorvaneCommandLine line = ReadCorvaneCommandLine(c.Words);
        // The first word labels a failing case, or "(none)" for an empty command line.
        const std::string shown = c.Words.empty() ? "(none)" : c.Words.front();
        EXPECT_EQ(line.Project, c.Project) << shown;
        EXPECT_EQ(line.Error, c.Error) << shown;
    }
}

// Masks that are one unbroken run of bit pairs map to images 1 to 10. The empty mask and the
// gapped 0xCC both fall back to image 1.
TEST(TreeImages, PartialRackImageByGroupMask) {
    struct Case {
        std::uint8_t Mask;
        int Image;
    };
    const Case cases[] = {{0x03, 1}, {0x0C, 2}, {0x0F, 3}, {0x30, 4},  {0x3C, 5}, {0x3F, 6},
                          {0xC0, 7}, {0xF0, 8}, {0xFC, 9}, {0xFF, 10}, {0x00, 1}, {0xCC, 1}};
    for (const Case& c : cases) {
        // The mask is cast to int so that a failure prints it as a number and not as a character.
        EXPECT_EQ(PartialRackImage(c.Mask), c.Image) << int(c.Mask);
    }
}

} // namespace
