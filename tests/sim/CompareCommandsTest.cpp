// corvane-cli compare, scan, download --verify and --backup, and
// autoconfigure --backup against the telva-sim program (127.0.15.30 ..
// 127.0.15.49). The module's command log shows that compare and scan send
// no editing command.
#include "CliRun.h"
#include "SimProcess.h"
#include "support/EditingCommands.h"
#include "support/FolderFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <regex>
#include <unistd.h>

namespace {

// Fixture project path, built from the SIM_FIXTURES macro.
const std::string Press9 = std::string(SIM_FIXTURES) + "/press9.TelvaAbRioScan";

// The log's command names from the first line on.
std::vector<std::string> Names(const std::vector<std::string>& lines, std::size_t from = 0) {
    // Each name is the line up to the first space at or after index 7. That index lies past the
    // space after the six-character code, so "0x0126 ReadRioCfg x" gives "0x0126 ReadRioCfg". A
    // line with no such space is kept whole.
    std::vector<std::string> names;
    for (std::size_t i = from; i < lines.size(); ++i) {
        names.push_back(lines[i].substr(0, lines[i].find(' ', 7)));
    }
    return names;
}

// Replaces the first occurrence only. If the text is missing, the test is marked failed but goes
// on with the text unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Each test gets a fresh temporary folder. TearDown unlinks the files FilesIn lists, then removes
// the folder itself.
class CliCompare : public testing::Test {
  protected:
    void TearDown() override {
        for (const std::string& name : FilesIn(Folder)) {
            ::unlink((Folder + "/" + name).c_str());
        }
        ::rmdir(Folder.c_str());
    }

    // The module holds Press 9.
    void DownloadPress9(const std::string& ip) {
        // EXPECT rather than ASSERT, so a failed download is reported and the calling test still
        // continues.
        CliResult r = RunCli({"download", Press9, "--ip", ip});
        EXPECT_EQ(r.Exit, 0);
        EXPECT_EQ(r.Err, "");
    }

    // Created when the fixture is constructed, before each test body runs.
    std::string Folder = MakeTempFolder();
};

} // namespace

TEST_F(CliCompare, CompareListsWhatTheModuleHoldsOtherwiseAndChangesNothing) {
    // Each test binds its own loopback address so the simulators never share a port.
    SimProcess sim({"--bind", "127.0.15.30"});
    ASSERT_TRUE(sim.Listening());
    DownloadPress9("127.0.15.30");

    // Exit 0 with empty output means the project and the module match.
    CliResult same = RunCli({"compare", Press9, "--ip", "127.0.15.30"});
    EXPECT_EQ(same.Exit, 0);
    EXPECT_EQ(same.Out, "");
    EXPECT_EQ(same.Err, "");

    const std::string project = Folder + "/press9b.TelvaAbRioScan";
    // Two edits: the name, and rack 02's input mapping from I0 to I1. The output lists each change
    // as project value -> module value.
    WriteFile(project, Replaced(Replaced(ReadFile(Press9), "\"Press 9\"", "\"Press 9b\""),
                                "MapRackInp, 0o02, 0,  10", "MapRackInp, 0o02, 1,  10"));
    const std::string before = ReadFile(project);
    CliResult other = RunCli({"compare", project, "--ip", "127.0.15.30"});
    EXPECT_EQ(other.Exit, 1);
    EXPECT_EQ(other.Out, "RIO Config: name 'Press 9b' -> 'Press 9'\n"
                         "Rack 02: input I1.Data[ 10] -> I0.Data[ 10]\n");
    EXPECT_EQ(other.Err, "");
    // Compare leaves the project file byte for byte as it was.
    EXPECT_EQ(ReadFile(project), before);

    CliResult json = RunCli({"compare", project, "--ip", "127.0.15.30", "--json"});
    EXPECT_EQ(json.Exit, 1);
    EXPECT_EQ(json.Out, R"([
  {
    "group": "module",
    "kind": "changed",
    "item": "RIO Config",
    "field": "name",
    "old": "Press 9b",
    "new": "Press 9"
  },
  {
    "group": "mappings",
    "kind": "changed",
    "item": "Rack 02",
    "field": "input",
    "old": "I1.Data[ 10]",
    "new": "I0.Data[ 10]"
  }
]
)");
    // The simulator is stopped before its log is read.
    sim.Stop();
    // Each of the three compare runs logs one ReadModuleInfo and ten ReadRioCfg, which makes 33
    // expected commands.
    const std::vector<std::string> reads(10, "0x0126 ReadRioCfg");
    std::vector<std::string> one = {"0x0101 ReadModuleInfo"};
    one.insert(one.end(), reads.begin(), reads.end());
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), one.begin(), one.end());
    }
    // Three reads after the download's End Edits, and nothing else.
    const std::vector<std::string> lines = sim.Lines();
    // end is where the last 33 commands start. The command just before them must be the download's
    // EndRioEdits.
    const std::size_t end = Names(lines).size() - expected.size();
    EXPECT_EQ(lines[end - 1], "0x0125 EndRioEdits");
    EXPECT_EQ(Names(lines, end), expected);
}

// Could not compare is told apart from different: exit status 3.
TEST_F(CliCompare, CompareWithoutAModuleFails) {
    // Nothing listens on .31, so the connection is refused and the exit is 3.
    CliResult r = RunCli({"compare", Press9, "--ip", "127.0.15.31"});
    EXPECT_EQ(r.Exit, 3);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "TELVA-IP Check: TCP Connect Error=Connection refused (10061)\n");
    // A malformed address is a usage error (exit 2), kept apart from exit 3.
    r = RunCli({"compare", Press9, "--ip", "127.0.15"});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err, "corvane-cli: compare: --ip: '127.0.15' is not an IPv4 address (A.B.C.D)\n");
}

TEST_F(CliCompare, ScanRunsTheAutoScanOnlyAndListsTheRacksHeard) {
    // The network: racks 01 (0-7) and 02 (0-3, 6-7) at 57k.
    SimProcess sim({"--bind", "127.0.15.32", "--network", NETWORK_PROJECT, "--scan-polls", "2"});
    ASSERT_TRUE(sim.Listening());
    const std::string project = Folder + "/scan.TelvaAbRioScan";
    WriteFile(project, "TELVA-AB-RIO-Scanner\r\nBaud, 57k\r\nRack, 0o01, 0, 3\r\n"
                       "Rack, 0o03, 0, 7\r\n");
    // Exit 1 means racks differ. Rack 01 is partial, 02 is extra and 03 is missing.
    CliResult r = RunCli({"scan", project, "--ip", "127.0.15.32"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "Rack 01: partial rack I/O Grp 0->3 -> I/O Grp 0->7\n"
                     "Rack 02: extra\n"
                     "Rack 02: extra partial rack I/O Grp 0->3\n"
                     "Rack 02: extra partial rack I/O Grp 6->7\n"
                     "Rack 03: missing\n"
                     "Rack 03: missing partial rack I/O Grp 0->7\n");
    // Progress goes to stderr, one line per poll. Two lines match --scan-polls 2.
    EXPECT_EQ(r.Err, "AutoScan: poll 1 of 200\nAutoScan: poll 2 of 200\n");

    // With the network's own project the scan finds no difference, so JSON gives an empty array
    // and exit 0.
    WriteFile(project, ReadFile(NETWORK_PROJECT));
    r = RunCli({"scan", project, "--ip", "127.0.15.32", "--json"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "[]\n");
    sim.Stop();
    // Each of the two scans sends ReadModuleInfo, StartAutoScan and two ReadHeardDrops, and no
    // editing command.
    EXPECT_EQ(sim.Lines(),
              (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x0121 StartAutoScan",
                                        "0x0122 ReadHeardDrops", "0x0122 ReadHeardDrops",
                                        "0x0101 ReadModuleInfo", "0x0121 StartAutoScan",
                                        "0x0122 ReadHeardDrops", "0x0122 ReadHeardDrops"}));
}

TEST_F(CliCompare, AFailedScanSaysWhy) {
    // The scan-fail fault makes the auto scan fail after its single poll. The exit is 3, as for a
    // compare that could not run.
    SimProcess sim({"--bind", "127.0.15.33", "--scan-polls", "1", "--fault", "scan-fail"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"scan", Press9, "--ip", "127.0.15.33"});
    EXPECT_EQ(r.Exit, 3);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err,
              "AutoScan: poll 1 of 200\nRIO Master AutoScan: TELVA-AB Error Executing AutoScan\n");
}

TEST_F(CliCompare, DownloadVerifyFindsTheChunkTheModuleStoredWrongly) {
    // The simulator stores the third chunk wrongly, so only a read-back finds it.
    SimProcess sim({"--bind", "127.0.15.34", "--fault", "corrupt-chunk=3"});
    ASSERT_TRUE(sim.Listening());
    // Without --verify the download is as it always was, and succeeds.
    CliResult r = RunCli({"download", Press9, "--ip", "127.0.15.34"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    r = RunCli({"download", Press9, "--ip", "127.0.15.34", "--verify"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Verify Download: The configuration read back from the module differs from "
                     "the one downloaded, first at R20_G0_S0 Type (byte 8192 of the image).\n");
    sim.Stop();
    // Compares the first 17 characters, exactly "0x0126 ReadRioCfg", so the verify's read is the
    // last command.
    EXPECT_EQ(sim.Lines().back().substr(0, 17), "0x0126 ReadRioCfg");
}

TEST_F(CliCompare, DownloadVerifyOfAGoodDownloadIsSilent) {
    SimProcess sim({"--bind", "127.0.15.35"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"download", Press9, "--ip", "127.0.15.35", "--verify"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
}

// The backup holds the module's configuration as it was: the project that
// was downloaded before, byte for byte as the writer writes it.
TEST_F(CliCompare, DownloadAndAutoconfigureBackUpTheModuleFirst) {
    SimProcess sim({"--bind", "127.0.15.36", "--network", NETWORK_PROJECT, "--scan-polls", "1"});
    ASSERT_TRUE(sim.Listening());
    // Expected backup name: the project name with its space as a hyphen, the IP, and a timestamp.
    // An optional "-2" may come before the extension.
    const std::regex saved("Backup: saved '" + Folder +
                           "/(Press-9_127\\.0\\.15\\.36_\\d{4}-\\d\\d-\\d\\dT\\d{4}(-2)?"
                           "\\.TelvaAbRioScan)'\n");
    DownloadPress9("127.0.15.36");
    const std::string press10 = Folder + "/press10.TelvaAbRioScan";
    WriteFile(press10, Replaced(ReadFile(Press9), "\"Press 9\"", "\"Press 10\""));
    CliResult r = RunCli({"download", press10, "--ip", "127.0.15.36", "--backup", Folder});
    EXPECT_EQ(r.Exit, 0);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(r.Err, match, saved)) << r.Err;
    // The backup holds what the module held before, the earlier Press 9 download.
    EXPECT_EQ(ReadFile(Folder + "/" + match[1].str()), ReadFile(Press9));
    ::unlink((Folder + "/" + match[1].str()).c_str());

    // Press 9 is written back to the module, replacing press10, so the autoconfigure backup must
    // again equal Press9.
    DownloadPress9("127.0.15.36");
    const std::string out = Folder + "/scanned.TelvaAbRioScan";
    r = RunCli({"autoconfigure", "--ip", "127.0.15.36", "-o", out, "--yes", "--backup", Folder});
    EXPECT_EQ(r.Exit, 0);
    const std::string polls = "AutoScan: poll 1 of 200\n";
    // The poll line comes before the backup message on stderr.
    ASSERT_EQ(r.Err.substr(0, polls.size()), polls);
    const std::string rest = r.Err.substr(polls.size());
    ASSERT_TRUE(std::regex_match(rest, match, saved)) << rest;
    EXPECT_EQ(ReadFile(Folder + "/" + match[1].str()), ReadFile(Press9));
}

TEST_F(CliCompare, ABackupThatFailsDownloadsNothing) {
    // With bad-checksum the configuration cannot be read back, so no backup can be made and the
    // download must stop.
    SimProcess sim({"--bind", "127.0.15.37", "--fault", "bad-checksum"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"download", Press9, "--ip", "127.0.15.37", "--backup", Folder});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Backup Before Overwrite: The module's configuration could not be read for "
                     "the backup, so nothing was downloaded.\nReadRioCfg: RioCfg Invalid, "
                     "CheckSum Invalid\n");
    // No partial backup file is left behind.
    EXPECT_TRUE(FilesIn(Folder).empty());
    sim.Stop();
    // No editing command reached the module.
    EXPECT_FALSE(HasEditingCommand(sim.Lines()));

    // A backup folder that does not exist is a usage error with exit 2.
    r = RunCli({"download", Press9, "--ip", "127.0.15.37", "--backup", Folder + "/none"});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err, "corvane-cli: download: --backup: Directory does not exist: " + Folder +
                         "/none\nRun 'corvane-cli download --help' for more information.\n");
}

// An unnamed project goes to the module under the module's own name, and
// the download says so; comparing the same file afterwards counts the names
// as equal and says why, instead of listing a difference (127.0.25.5).
TEST_F(CliCompare, AnUnnamedProjectTakesTheModulesNameAndComparesEqual) {
    SimProcess sim({"--bind", "127.0.25.5", "--name", "Sim One"});
    ASSERT_TRUE(sim.Listening());
    const std::string unnamed = Folder + "/unnamed.TelvaAbRioScan";
    // Removing the TelvaName line leaves the project unnamed.
    WriteFile(unnamed, Replaced(ReadFile(Press9), "TelvaName, \"Press 9\"\r\n", ""));
    CliResult r = RunCli({"download", unnamed, "--ip", "127.0.25.5"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "Download Configuration: the unnamed project is stored in the module as "
                     "'Sim One', the module's name\n");

    r = RunCli({"compare", unnamed, "--ip", "127.0.25.5"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Compare with Module: The project has no name; the module's 'Sim One' counts "
                     "as its name, as a download of the project names it after the module.\n");

    // A project with a name of its own is compared as it is.
    r = RunCli({"compare", Press9, "--ip", "127.0.25.5"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "RIO Config: name 'Press 9' -> 'Sim One'\n");
    EXPECT_EQ(r.Err, "");
}

// A module whose stored name holds a double quote can never be backed up:
// the refusal says why and how to download without a backup; --yes does not
// answer it (127.0.25.6).
TEST_F(CliCompare, ABackupOfAConfigurationNoFileCanHoldIsRefusedWithTheWayOut) {
    SimProcess sim({"--bind", "127.0.25.6", "--name", "Press \"4\""});
    ASSERT_TRUE(sim.Listening());
    const std::string unnamed = Folder + "/unnamed.TelvaAbRioScan";
    WriteFile(unnamed, Replaced(ReadFile(Press9), "TelvaName, \"Press 9\"\r\n", ""));
    // The module's configuration takes the module's name.
    CliResult r = RunCli({"download", unnamed, "--ip", "127.0.25.6"});
    // ASSERT, because everything after this needs the module to hold the quoted name.
    ASSERT_EQ(r.Exit, 0) << r.Err;
    ::unlink(unnamed.c_str());

    // --yes does not answer this refusal.
    r = RunCli({"download", Press9, "--ip", "127.0.25.6", "--backup", Folder, "--yes"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Backup Before Overwrite: The configuration stored in the module cannot be "
                     "saved as a backup: TelvaName 'Press \"4\"' Invalid (no '\"' or line "
                     "break).\nNothing was downloaded; drop --backup to download without a "
                     "backup.\n");
    EXPECT_TRUE(FilesIn(Folder).empty());

    // Without --backup the same download goes through.
    r = RunCli({"download", Press9, "--ip", "127.0.25.6"});
    EXPECT_EQ(r.Exit, 0);
    sim.Stop();
    // Start Edits of the first and the last download only.
    const std::vector<std::string> names = Names(sim.Lines());
    // The refused download sent no StartEdits, so only two are counted.
    EXPECT_EQ(std::count(names.begin(), names.end(), "0x0123 StartEdits"), 2);
}
