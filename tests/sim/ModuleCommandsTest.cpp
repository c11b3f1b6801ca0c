// corvane-cli info, download, upload and autoconfigure against the
// telva-sim program (127.0.3.1 .. 127.0.3.20, 127.0.11.30 .. 127.0.11.39,
// 127.0.111.3 .. 127.0.111.9, 127.0.22.50 .. 127.0.22.59, 127.0.23.20 ..
// 127.0.23.29 and 127.0.25.2 .. 127.0.25.19).
#include "CliRun.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include "Addressing.h"
#include "BlockMapping.h"
#include "CfgPacking.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "SimModule.h"
#include "support/ModelInvariants.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// SIM_FIXTURES comes from the build; this file is the source of downloads and, byte for byte, the
// expected result of uploads.
const std::string Press9 = std::string(SIM_FIXTURES) + "/press9.TelvaAbRioScan";

// The text must match what autoconfigure writes to standard error exactly, since tests compare the
// whole of it.
std::string Question(const std::string& ip) {
    return "AutoConfigure: The RIO configuration stored in the module at " + ip +
           " will be replaced by the network its auto-scan finds.\nAre you sure?\n";
}

// Each test gets a fresh temporary folder; TearDown unlinks Out and then calls rmdir, which
// removes only an empty folder, so any test that leaves other files in Folder deletes them itself.
class CliModule : public testing::Test {
  protected:
    void TearDown() override {
        ::unlink(Out.c_str());
        ::rmdir(Folder.c_str());
    }
    // Checks presence only; failing commands must leave no file at Out, not even an empty one.
    bool OutExists() const { return ::access(Out.c_str(), F_OK) == 0; }

    // Folder is declared before Out on purpose: members initialise in declaration order and Out is
    // built from Folder.
    std::string Folder = MakeTempFolder();
    std::string Out = Folder + "/out.TelvaAbRioScan";
};

} // namespace

TEST_F(CliModule, InfoShowsTheIdentity) {
    SimProcess sim({"--bind", "127.0.3.1", "--name", "Press 9"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"info", "--ip", "127.0.3.1"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "Name: Press 9\nModuleType: 25 (TELVA-AB-RIO-SCAN)\nGeneration: 4 (TELVA2)\n");
    EXPECT_EQ(r.Err, "");
}

TEST_F(CliModule, InfoNamesAModuleOfTheWrongTypeAndFails) {
    SimProcess sim(
        {"--bind", "127.0.3.2", "--name", "Vozi", "--type", "adapter", "--generation", "2"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"info", "--ip", "127.0.3.2"});
    EXPECT_EQ(r.Exit, 1);
    // The identity is printed even though the type is wrong, and the exit status is still 1;
    // generation 2 gets no TELVA2 suffix.
    EXPECT_EQ(r.Out, "Name: Vozi\nModuleType: 26 (TELVA-AB-RIO-VOZI)\nGeneration: 2\n");
    EXPECT_EQ(r.Err, "TELVA-IP Check: ERROR: TELVA-AB-RIO-VOZI Module Found (Expected "
                     "TELVA-AB-RIO-SCAN)\n");
}

TEST_F(CliModule, NoModuleAndABadAddress) {
    CliResult r = RunCli({"info", "--ip", "127.0.3.3"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "TELVA-IP Check: TCP Connect Error=Connection refused (10061)\n");
    // An address with three parts is a usage error, with exit status 2, and it is caught before
    // any output file is created.
    r = RunCli({"upload", "--ip", "127.0.3", "-o", Out});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err, "corvane-cli: upload: --ip: '127.0.3' is not an IPv4 address (A.B.C.D)\n");
    EXPECT_FALSE(OutExists());
}

TEST_F(CliModule, DownloadThenUploadGivesTheProjectBack) {
    SimProcess sim({"--bind", "127.0.3.4"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"download", Press9, "--ip", "127.0.3.4"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    r = RunCli({"upload", "--ip", "127.0.3.4", "-o", Out});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    // Uploading right after a download must give back the same bytes as the fixture file.
    EXPECT_EQ(ReadFile(Out), ReadFile(Press9));
}

// The state file replaced by a FIFO while the simulator runs: the stored
// image is not written there, which is said, and every client goes on being
// served; a blocking open would wait for a reader and hold up everyone.
TEST_F(CliModule, AStateFileThatIsNoLongerAFileIsRefusedAndServingGoesOn) {
    const std::string state = Folder + "/state.img";
    SimProcess sim({"--bind", "127.0.23.20", "--state", state});
    ASSERT_TRUE(sim.Listening());
    // The FIFO replaces the state path only after the simulator is listening, so the check happens
    // while it is serving, not at start-up.
    ASSERT_EQ(::mkfifo(state.c_str(), 0600), 0);
    CliResult r = RunCli({"download", Press9, "--ip", "127.0.23.20"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    r = RunCli({"info", "--ip", "127.0.23.20"});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    EXPECT_EQ(sim.Stop(), 0);
    // Exactly one refusal line is expected after the listening banner, and both commands above
    // still succeeded.
    EXPECT_EQ(sim.Err(), "telva-sim: scanner module 'TELVA-SIM' listening on 127.0.23.20:42889\n"
                         "telva-sim: Unable to open '" +
                             state + "': Not a regular file\n");
    struct stat st = {};
    // lstat is used so the path is examined itself; it must still be the FIFO, not replaced by a
    // regular file.
    ASSERT_EQ(::lstat(state.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::unlink(state.c_str());
}

// Downloads with a backup at the same time, all in one folder and most in
// one minute: every backup said to be saved is a file of its own. (The
// downloads themselves may fail: the module takes one edit at a time.)
TEST_F(CliModule, BackupsAtTheSameTimeNeverReplaceOneAnother) {
    SimProcess sim({"--bind", "127.0.23.21", "--name", "Press 9"});
    ASSERT_TRUE(sim.Listening());
    // A configuration to back up.
    ASSERT_EQ(RunCli({"download", Press9, "--ip", "127.0.23.21"}).Exit, 0);
    const std::string backups = Folder + "/backups";
    ASSERT_EQ(::mkdir(backups.c_str(), 0755), 0);
    constexpr int Runs = 4;
    constexpr int DownloadsPerRun = 3;
    // Each thread pushes only to its own vector, indexed by run, so no container is shared and no
    // lock is needed; join makes the results visible afterwards.
    std::vector<std::string> errs[Runs];
    std::vector<std::thread> runs;
    for (int run = 0; run < Runs; ++run) {
        // run is captured by value so each thread keeps its own index while the loop variable
        // moves on.
        runs.emplace_back([&, run] {
            for (int i = 0; i < DownloadsPerRun; ++i) {
                errs[run].push_back(
                    RunCli({"download", Press9, "--ip", "127.0.23.21", "--backup", backups}).Err);
            }
        });
    }
    for (std::thread& t : runs) {
        t.join();
    }
    const std::string saved = "Backup: saved '";
    std::vector<std::string> reported;
    for (const auto& runErrs : errs) {
        for (const std::string& err : runErrs) {
            const std::size_t at = err.find(saved);
            if (at != std::string::npos) {
                // The path is the text between "Backup: saved '" and the next quote; runs without
                // that line, such as downloads the module refused, add nothing.
                const std::size_t from = at + saved.size();
                reported.push_back(err.substr(from, err.find('\'', from) - from));
            }
        }
    }
    EXPECT_FALSE(reported.empty());
    // The set is the same size as the vector only if no two runs report the same path.
    EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()).size(), reported.size());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(backups)) {
        files.push_back(entry.path().string());
    }
    // directory_iterator gives no fixed order, so both lists are sorted; equality then means every
    // file was reported and every reported file exists.
    std::sort(files.begin(), files.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(files, reported);
    // The backups folder is removed here because TearDown's rmdir cannot remove a folder that is
    // not empty.
    std::filesystem::remove_all(backups);
}

TEST_F(CliModule, ARefusedDownloadFails) {
    // The fault attaches the given status to the 0x0124 command, which the CLI reports as a
    // refusal.
    SimProcess sim({"--bind", "127.0.3.5", "--fault", "status@0x0124=0x0300"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"download", Press9, "--ip", "127.0.3.5"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Clear Rio Config: Operation Not Allowed in RUN mode\n");
    sim.Stop();
    // The commands the simulator received, in order, stop at ClearRioCfg, so nothing is sent after
    // the refusal.
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x0123 StartEdits",
                                                     "0x0124 ClearRioCfg"}));
}

TEST_F(CliModule, AFailedUploadWritesNoFile) {
    SimProcess sim({"--bind", "127.0.3.6", "--fault", "bad-checksum"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"upload", "--ip", "127.0.3.6", "-o", Out});
    EXPECT_EQ(r.Exit, 1);
    // The checksum fault makes the read of the configuration fail, and no file is created at Out.
    EXPECT_EQ(r.Err, "ReadRioCfg: RioCfg Invalid, CheckSum Invalid\n");
    EXPECT_FALSE(OutExists());
}

TEST_F(CliModule, AutoconfigureShowsTheScanAndSavesTheMappedNetwork) {
    SimProcess sim({"--bind", "127.0.3.7", "--network", NETWORK_PROJECT, "--scan-polls", "2"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"autoconfigure", "--ip", "127.0.3.7", "-o", Out, "--yes"});
    EXPECT_EQ(r.Exit, 0);
    // --yes has answered the question: it is not shown.
    EXPECT_EQ(r.Err, "AutoScan: poll 1 of 200\nAutoScan: poll 2 of 200\n");
    const std::string project = ReadFile(Out);
    // Project files use CRLF line ends; rack 0o02 shows up as two ranges here, 0 to 3 and 6 to 7.
    EXPECT_NE(project.find("Rack, 0o01, 0, 7\r\nRack, 0o02, 0, 3\r\nRack, 0o02, 6, 7\r\n"),
              std::string::npos)
        << project;
    // Every rack mapped, in rack order from the start of block 0.
    EXPECT_NE(project.find("MapRackInp, 0o01, 0,   0\r\nMapRackInp, 0o02, 0,  10\r\n"),
              std::string::npos)
        << project;
    // The auto-scan adds no BT module records to the saved project.
    EXPECT_EQ(project.find("BtMod,"), std::string::npos) << project;
}

TEST_F(CliModule, AFailedAutoconfigureWritesNoFile) {
    SimProcess sim({"--bind", "127.0.3.8", "--scan-polls", "1", "--fault", "scan-fail"});
    ASSERT_TRUE(sim.Listening());
    // --yes is accepted before the subcommand as well as after it.
    CliResult r = RunCli({"--yes", "autoconfigure", "--ip", "127.0.3.8", "-o", Out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "AutoScan: poll 1 of 200\nRIO Master AutoScan: TELVA-AB Error Executing "
                     "AutoScan\n");
    EXPECT_FALSE(OutExists());
}

// --quiet leaves out the auto-scan's progress, and nothing else.
TEST_F(CliModule, QuietLeavesOutThePollLines) {
    SimProcess sim({"--bind", "127.0.25.2", "--network", NETWORK_PROJECT, "--scan-polls", "2"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"autoconfigure", "--ip", "127.0.25.2", "-o", Out, "--yes", "--quiet"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_TRUE(OutExists());
    // --quiet placed before scan also silences standard output, not only the poll lines.
    r = RunCli({"--quiet", "scan", Out, "--ip", "127.0.25.2"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
}

// Without --yes the module is not even asked who it is.
TEST_F(CliModule, AutoconfigureAsksBeforeTheModulesConfigurationIsReplaced) {
    SimProcess sim({"--bind", "127.0.111.3", "--network", NETWORK_PROJECT, "--scan-polls", "1"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"autoconfigure", "--ip", "127.0.111.3", "-o", Out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err,
              Question("127.0.111.3") + "AutoConfigure: answered No; add --yes to answer Yes\n");
    EXPECT_FALSE(OutExists());
    sim.Stop();
    // The list of commands is empty, so not even ReadModuleInfo reached the module.
    EXPECT_TRUE(sim.Lines().empty());
}

TEST_F(CliModule, UploadToStandardOutput) {
    SimProcess sim({"--bind", "127.0.111.4"});
    ASSERT_TRUE(sim.Listening());
    ASSERT_EQ(RunCli({"download", Press9, "--ip", "127.0.111.4"}).Exit, 0);
    // "-o -" sends the uploaded project to standard output in place of a file.
    CliResult r = RunCli({"upload", "--ip", "127.0.111.4", "-o", "-"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, ReadFile(Press9));
}

TEST_F(CliModule, DownloadFromStandardInput) {
    SimProcess sim({"--bind", "127.0.111.5"});
    ASSERT_TRUE(sim.Listening());
    CliSetup setup;
    // setup.Input is fed to the CLI's standard input, which the "-" argument of download reads.
    setup.Input = ReadFile(Press9);
    CliResult r = RunCli({"download", "-", "--ip", "127.0.111.5"}, setup);
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    r = RunCli({"upload", "--ip", "127.0.111.5", "-o", Out});
    EXPECT_EQ(ReadFile(Out), ReadFile(Press9));
}

// A module can name itself with anything; on a terminal that is shown, not obeyed.
TEST_F(CliModule, TheModulesNameIsEscapedOnATerminal) {
    // The name holds an escape sequence, a bell and a carriage return.
    SimProcess sim({"--bind", "127.0.111.6", "--name", "Line\x1b]0;owned\x07\r2"});
    ASSERT_TRUE(sim.Listening());
    const std::string rest = "ModuleType: 25 (TELVA-AB-RIO-SCAN)\nGeneration: 4 (TELVA2)\n";
    CliResult plain = RunCli({"info", "--ip", "127.0.111.6"});
    EXPECT_EQ(plain.Exit, 0);
    // With output that is not a terminal, the bytes pass through unchanged.
    EXPECT_EQ(plain.Out, "Name: Line\x1b]0;owned\x07\r2\n" + rest);
    CliSetup terminal;
    terminal.OnTerminal = true;
    CliResult shown = RunCli({"info", "--ip", "127.0.111.6"}, terminal);
    EXPECT_EQ(shown.Exit, 0);
    // On a terminal each control byte is shown as \xNN; for example the carriage return becomes
    // \x0d, while the printable text around it stays as it is.
    EXPECT_EQ(shown.Out, "Name: Line\\x1b]0;owned\\x07\\x0d2\n" + rest);
}

TEST_F(CliModule, InfoThatCannotBeWrittenFails) {
    SimProcess sim({"--bind", "127.0.111.7"});
    ASSERT_TRUE(sim.Listening());
    CliSetup setup;
    // Writes to /dev/full fail with ENOSPC, so the CLI must check its writes to standard output
    // and exit with 1.
    setup.OutputTo = "/dev/full";
    CliResult r = RunCli({"info", "--ip", "127.0.111.7"}, setup);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "corvane-cli: Unable to write to standard output: No space left on device\n");
}

TEST_F(CliModule, AnUploadTheFileCannotHoldIsRefusedAndWritesNoFile) {
    // The module holds a BT module whose update time the project file cannot carry.
    auto model = MakeEmptyModel();
    NullNotifications quiet;
    ASSERT_EQ(AddRack(*model, 1, 0, 3, quiet), "");
    // The record is for rack 1, I/O group 2, slot 0.
    BtModRec& rec = model->Cfg.BtMod[BtIndex(1, 2, 0)];
    std::strcpy(rec.Type, "TC8");
    rec.BtrLen = 10;
    // 65535 lies outside the 0 to 16383 range given in the expected error, and the upload must
    // refuse it.
    rec.BtwTme = 65535;
    rec.BtFlags = BtFlagPresent;
    ASSERT_EQ(MapAllUnassigned(*model, quiet), "");
    ASSERT_EQ(PackCfgData(*model), "");
    std::vector<std::uint8_t> image(RioCfgBytes);
    std::memcpy(image.data(), &model->Cfg, RioCfgBytes);
    StampImage(image);
    const std::string state = Folder + "/module.state";
    // The temporary ofstream closes at the end of this statement, so the state file is complete
    // before the simulator starts with it.
    std::ofstream(state, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));

    SimProcess sim({"--bind", "127.0.11.30", "--state", state});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"upload", "--ip", "127.0.11.30", "-o", Out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "corvane-cli: Unable to write '" + Out +
                         "': BT Module 01 2 0 BTW Update Time '65535' Invalid (0-16383): "
                         "correct it in the Module Properties before saving\n");
    EXPECT_FALSE(OutExists());
    ::unlink(state.c_str());
}

TEST_F(CliModule, AModuleWithCfgForceAndNoConfigurationWordsReachesTheModuleWithIt) {
    // A Manual module of a template with CfgForce: no words, the option kept.
    const std::string project = Folder + "/force.TelvaAbRioScan";
    // The project has no name line, which is why the download reports that the module's own name
    // is stored.
    WriteFile(project,
              "TELVA-AB-RIO-Scanner\r\n"
              "Rack, 0o01, 0, 7\r\n"
              "BtMod, 0o01, 2, 0, Mode=Manual, Type=\"AO4-VI\", BtrLen=1, BtwLen=14, BtrTme=100, "
              "BtwTme=50, CfgForce\r\n"
              "MapRackInp, 0o01, 0, 0\r\n"
              "MapRackOut, 0o01, 0, 0\r\n"
              "MapBtModInp, 0o01, 2, 0, 0, 10\r\n"
              "MapBtModOut, 0o01, 2, 0, 0, 10\r\n");
    const std::string state = Folder + "/module.state";
    SimProcess sim({"--bind", "127.0.22.50", "--state", state});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"download", project, "--ip", "127.0.22.50"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "Download Configuration: the unnamed project is stored in the module as "
                     "'TELVA-SIM', the module's name\n");
    sim.Stop();

    // The record of BtIndex 20 (rack 01, I/O group 2, slot 0), 32 bytes at 640.
    const std::string image = ReadFile(state);
    // The size is asserted first so that substr below, which throws if its start lies past the
    // end, runs only on an image of full length.
    ASSERT_EQ(image.size(), 102380u);
    const std::uint8_t expected[32] = {
        'A',  'O', '4', '-', 'V', 'I', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // Type
        1,    14,  0,   0, // BtrLen, BtwLen, CfgLen, Manual
        0,    0,           // CfgDataOfs
        100,  0,   50,  0, // BtrTme, BtwTme
        0,    0,           // reserved
        0x0C, 0,   0,   0, // BtFlags: present, CfgForce
    };
    // Only this 32-byte record is compared, which shows that CfgForce is kept even though the
    // module has no configuration words (CfgLen 0).
    EXPECT_EQ(image.substr(640, 32), std::string(reinterpret_cast<const char*>(expected), 32));
    ::unlink(state.c_str());
    ::unlink(project.c_str());
}
