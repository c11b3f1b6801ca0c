// Verify after download, backup before overwrite, comparison with the
// module and scan-and-compare against telva-sim, each test on its own
// address (127.0.15.2 .. 127.0.15.29, 127.0.25.7). The module's command log shows that
// what only asks sends no editing command.
#include "Addressing.h"
#include "AtomicFile.h"
#include "BlockMapping.h"
#include "DifferenceReport.h"
#include "ModuleBackup.h"
#include "ModuleComparison.h"
#include "ModuleOperations.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "SimRunner.h"
#include "TemplateCache.h"
#include "support/EditingCommands.h"
#include "support/FolderFiles.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

// Two racks and a TC8 in Auto mode; MapAllUnassigned maps them.
const char* const PressFour = "TELVA-AB-RIO-Scanner\r\n"
                              "TelvaName, \"Press 4\"\r\n"
                              "Baud, 115k\r\n"
                              "Rack, 0o01, 0, 7\r\n"
                              "Rack, 0o02, 0, 3\r\n"
                              "BtMod, 0o01, 2, 0, Mode=Auto    , Type=\"TC8\"             , "
                              "BtrLen=10, BtwLen= 0, BtrTme=  100, BtwTme= 1000, CfgLen= 3, "
                              "0x0200 0x0000 0x0005\r\n";

// 2026-12-13 09:45:30 UTC; the tests run with TZ=UTC.
constexpr std::time_t BackupTime = 1797155130;

// Records each begin and end of the wait and each saved backup's path, in call order, into Calls.
// Pause returns at once. Now always gives BackupTime, so every backup name carries the same
// minute.
class SafeguardHooks : public ModuleOperationHooks {
  public:
    void BeginWait() override { Calls.push_back("BeginWait"); }
    void EndWait() override { Calls.push_back("EndWait"); }
    void Pause(int) override {}
    void BackupSaved(const std::string& path) override { Calls.push_back("BackupSaved " + path); }
    std::time_t Now() override { return BackupTime; }

    std::vector<std::string> Calls;
};

// Address(2) is 0x7F000F02, the same address that AddressText(2) gives as text.
constexpr std::uint32_t Address(unsigned last) {
    return 0x7F000F00u | last;
}
std::string AddressText(unsigned last) {
    return "127.0.15." + std::to_string(last);
}

SimOptions Module(std::vector<std::string> faults = {}) {
    SimOptions options;
    options.Name = "Line 7";
    options.ScanPolls = 2;
    options.Faults = std::move(faults);
    return options;
}

// The log without the arguments of reads and writes.
std::vector<std::string> CommandNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        names.push_back(line.substr(0, line.find(' ', 7)));
    }
    return names;
}

// Appends n copies of line. Download, for example, is three commands followed by nine WriteRioCfg.
std::vector<std::string> Repeated(std::vector<std::string> lines, const char* line, unsigned n) {
    lines.insert(lines.end(), n, line);
    return lines;
}

// The project as it would be saved to file. It is compared with backup files to show what the
// module held.
std::string ProjectText(const RioConfigModel& model) {
    std::ostringstream text;
    WriteProjectFile(model, text);
    return text.str();
}

class Safeguards : public ::testing::Test {
  protected:
    // Backup names are built from Now in local time, so TZ is set to UTC in the process, and tzset
    // makes the C library read it again.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    // Built fresh on each call, so whatever a test has set in app before the call is part of it.
    ModuleOperationContext Context() {
        return ModuleOperationContext{*model, connection, app,       prompter,
                                      notify, hooks,      templates, SHIPPED_TEMPLATES_DIR,
                                      heard};
    }

    // The parse must succeed, and MapAllUnassigned must place everything (""). An ASSERT failure
    // here ends only this helper, and gtest still records the failure.
    void Load(const std::string& text) {
        ClearModel(*model, nullptr);
        std::istringstream in(text);
        ProjectReadError error;
        ASSERT_TRUE(ParseProjectStream(*model, in, error)) << error.Text;
        NullNotifications quiet;
        ASSERT_EQ(MapAllUnassigned(*model, quiet), "");
    }

    // The module at address last holds the project, downloaded as Corvane does.
    void DownloadFirst(SimRunner& sim, unsigned last) {
        // DownloadConfiguration runs with the settings as a fresh fixture has them, and must raise
        // no box. The log, the hooks and the notifications are then cleared, so a test sees only
        // its own operation.
        app.TelvaIp = Address(last);
        auto context = Context();
        DownloadConfiguration(context);
        ASSERT_TRUE(prompter.Boxes.empty());
        sim.ClearLines();
        hooks.Calls.clear();
        notify.Clear();
    }

    std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    ModuleConnection connection{ScannerModuleSetting};
    ModuleAppState app;
    RecordingPrompter prompter;
    RecordingNotifications notify;
    SafeguardHooks hooks;
    // With EveryLookup the cache reads the templates again on each lookup.
    TemplateCache templates{TemplateFreshness::EveryLookup};
    // The buffer for a scan's heard drops, zeroed at the start.
    std::uint8_t heard[HeardDropConfigBytes] = {};
    // A temporary folder per test, empty at the start, used as the backup folder.
    TempFolder folder;
};

// A download without safeguards: module info, StartEdits, ClearRioCfg and nine WriteRioCfg. Tests
// append EndRioEdits. ReadBack is the ten ReadRioCfg that read the whole image.
const std::vector<std::string> Download = Repeated(
    {"0x0101 ReadModuleInfo", "0x0123 StartEdits", "0x0124 ClearRioCfg"}, "0x0127 WriteRioCfg", 9);
const std::vector<std::string> ReadBack = Repeated({}, "0x0126 ReadRioCfg", 10);

// Concatenation: first, then more.
std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

RecordedBox StopBox(const std::string& text, const std::string& caption) {
    return RecordedBox{text, caption, MsgButtons::Ok, MsgIcon::Stop};
}

} // namespace

// && runs SendConfiguration only if IpCheck succeeds. The read-back must come after EndRioEdits,
// and a match raises no box.
TEST_F(Safeguards, VerifyReadsTheImageBackAfterEndEditsAndPassesSilently) {
    SimRunner sim(AddressText(2), Module());
    Load(PressFour);
    app.TelvaIp = Address(2);
    app.VerifyDownload = true;
    auto context = Context();
    EXPECT_TRUE(IpCheck(context) && SendConfiguration(context));
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(CommandNames(sim.Lines()), Then(Then(Download, {"0x0125 EndRioEdits"}), ReadBack));
}

// The simulator stores one chunk changed with its checksum still right: End
// Edits takes it, and only the comparison finds it.
TEST_F(Safeguards, VerifyNamesTheFirstItemOfACorruptedChunk) {
    struct Case {
        unsigned Address;
        const char* Fault;
        const char* Item; // and the byte where the chunk starts
    };
    // Item names the first item of the changed chunk and the byte offset where that chunk starts.
    // Without a number, the fault changes the first chunk.
    const Case cases[] = {
        {3, "corrupt-chunk", "R00_G0_S0 Type (byte 0 of the image)."},
        {4, "corrupt-chunk=9", "R10_G0_S0 input mapping (byte 32768 of the image)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        SimRunner sim(AddressText(c.Address), Module({c.Fault}));
        Load(PressFour);
        app.TelvaIp = Address(c.Address);
        app.VerifyDownload = true;
        prompter.Script({MsgAnswer::Ok});
        hooks.Calls.clear();
        auto context = Context();
        DownloadConfiguration(context);
        EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox(
                                      std::string("The configuration read back from the module "
                                                  "differs from the one downloaded, first at ") +
                                          c.Item,
                                      "Verify Download")});
        // Only the wait appears in the hooks: no backup was saved.
        EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"BeginWait", "EndWait"}));
        // A failed verify leaves no connection open.
        EXPECT_EQ(connection.ConnectedAddress(), 0u);
        // Each case gets a new simulator on its own address, so only the boxes need clearing.
        prompter.Boxes.clear();
    }
}

// bad-checksum makes the read-back fail rather than differ. The box carries the module's own error
// text.
TEST_F(Safeguards, VerifyThatCannotReadTheImageBackFails) {
    SimRunner sim(AddressText(5), Module({"bad-checksum"}));
    Load(PressFour);
    app.TelvaIp = Address(5);
    app.VerifyDownload = true;
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    EXPECT_TRUE(IpCheck(context));
    EXPECT_FALSE(SendConfiguration(context));
    EXPECT_EQ(prompter.Boxes,
              std::vector<RecordedBox>{StopBox("The configuration could not be read back from the "
                                               "module: RioCfg Invalid, CheckSum Invalid",
                                               "Verify Download")});
}

// Off, the download is the sequence it always was, corrupted chunk or not.
TEST_F(Safeguards, WithoutTheSafeguardsTheDownloadIsAsBefore) {
    SimRunner sim(AddressText(6), Module({"corrupt-chunk"}));
    Load(PressFour);
    app.TelvaIp = Address(6);
    auto context = Context();
    DownloadConfiguration(context);
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(CommandNames(sim.Lines()), Then(Download, {"0x0125 EndRioEdits"}));
    // No backup file was written either.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// After DownloadFirst the module holds PressFour. The project then changes its name and baud, so
// the backup, which must equal before, can be told apart from what is downloaded next.
TEST_F(Safeguards, BackupSavesTheModulesConfigurationBeforeTheDownload) {
    SimRunner sim(AddressText(7), Module());
    Load(PressFour);
    DownloadFirst(sim, 7);
    const std::string before = ProjectText(*model);

    std::strcpy(model->Cfg.TelvaName, "Press 5");
    model->Cfg.BaudCode = 2;
    app.BackupFolder = folder.Path();
    auto context = Context();
    DownloadConfiguration(context);

    EXPECT_TRUE(prompter.Boxes.empty());
    // The space in the module's name "Press 4" becomes '-', followed by the address and the minute
    // from Now.
    const std::string name = "Press-4_127.0.15.7_2026-12-13T0945.TelvaAbRioScan";
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{name});
    EXPECT_EQ(folder.Read(name), before);
    EXPECT_EQ(hooks.Calls,
              (std::vector<std::string>{"BeginWait", "BackupSaved " + folder.Path() + "/" + name,
                                        "EndWait"}));
    // Read first, then written.
    const std::vector<std::string> lines = CommandNames(sim.Lines());
    // The backup's module info and ten reads come before StartEdits. Nothing is edited until the
    // backup is saved.
    EXPECT_EQ(lines,
              Then(Then({"0x0101 ReadModuleInfo"}, ReadBack),
                   Then({"0x0123 StartEdits", "0x0124 ClearRioCfg"},
                        Then(Repeated({}, "0x0127 WriteRioCfg", 9), {"0x0125 EndRioEdits"}))));
}

// A second backup in the same minute takes the next free name; the first
// stays as it was.
TEST_F(Safeguards, BackupsNeverReplaceOneAnother) {
    // The second download's backup holds second: the project that the first download put on the
    // module.
    SimRunner sim(AddressText(8), Module());
    Load(PressFour);
    DownloadFirst(sim, 8);
    const std::string first = ProjectText(*model);
    app.BackupFolder = folder.Path();
    std::strcpy(model->Cfg.TelvaName, "Press 4"); // the same name, the same minute
    model->Cfg.BaudCode = 2;
    auto context = Context();
    DownloadConfiguration(context);
    const std::string second = ProjectText(*model);
    DownloadConfiguration(context);

    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::string>{"Press-4_127.0.15.8_2026-12-13T0945-2.TelvaAbRioScan",
                                        "Press-4_127.0.15.8_2026-12-13T0945.TelvaAbRioScan"}));
    EXPECT_EQ(folder.Read("Press-4_127.0.15.8_2026-12-13T0945.TelvaAbRioScan"), first);
    EXPECT_EQ(folder.Read("Press-4_127.0.15.8_2026-12-13T0945-2.TelvaAbRioScan"), second);
}

// Another program creating the chosen name in the moment before the backup
// takes it.
void CreateTheNameFirst(const std::string& path) {
    // Resets the hook before creating the file, so it fires once only. The file takes the exact
    // path SaveBackupFile was about to create.
    SetNewNameTestHooks(NewNameMethod::Best, nullptr);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("not a backup", file);
    std::fclose(file);
}

// A name taken at the worst moment, and backups saved at the same time: each
// backup gets a name of its own and no file is replaced, whichever way the
// folder's file system lets a new name be made.
TEST(BackupFile, NeverReplacesAFileWhateverAppearsMeanwhile) {
    const std::string name = "Press-4_127.0.15.8_2026-12-13T0945.TelvaAbRioScan";
    const std::string second = "Press-4_127.0.15.8_2026-12-13T0945-2.TelvaAbRioScan";
    // Each way of making a new name is tried twice: first with the name taken just before the
    // save, then with eight writers saving the same name at once.
    for (NewNameMethod method :
         {NewNameMethod::Best, NewNameMethod::LinkOnly, NewNameMethod::ExclusiveOnly}) {
        SCOPED_TRACE(static_cast<int>(method));
        TempFolder folder;
        std::string path;
        SetNewNameTestHooks(method, CreateTheNameFirst);
        // The taken name keeps its content, and the backup goes to the next name, ending "-2".
        EXPECT_EQ(SaveBackupFile(folder.Path(), name, "backup", path), "");
        EXPECT_EQ(path, folder.Path() + "/" + second);
        EXPECT_EQ(folder.Read(name), "not a backup");
        EXPECT_EQ(folder.Read(second), "backup");

        constexpr int Writers = 8;
        SetNewNameTestHooks(method, nullptr);
        std::vector<std::string> paths(Writers);
        std::vector<std::string> errors(Writers);
        std::vector<std::thread> writers;
        for (int i = 0; i < Writers; ++i) {
            writers.emplace_back([&, i] {
                errors[i] =
                    SaveBackupFile(folder.Path(), name, "backup " + std::to_string(i), paths[i]);
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        // Resets the hooks so later tests run with the default method.
        SetNewNameTestHooks(NewNameMethod::Best, nullptr);
        for (int i = 0; i < Writers; ++i) {
            EXPECT_EQ(errors[i], "") << i;
            EXPECT_EQ(folder.Read(std::filesystem::path(paths[i]).filename().string()),
                      "backup " + std::to_string(i));
        }
        // The raced file, the "-2" backup and one file per writer: each writer got a name of its
        // own.
        EXPECT_EQ(FilesIn(folder.Path()).size(), 2u + Writers);
        EXPECT_EQ(folder.Read(name), "not a backup");
    }
}

TEST_F(Safeguards, AFailedBackupDownloadsNothing) {
    struct Case {
        unsigned Address;
        const char* Fault;
        const char* Folder; // under the test's folder
        std::string Text;
    };
    // Never created, so opening a file in it fails with "No such file or directory".
    const std::string missing = folder.Path() + "/missing";
    const Case cases[] = {
        {9, "bad-checksum", "",
         "The module's configuration could not be read for the backup, so nothing was "
         "downloaded.\nReadRioCfg: RioCfg Invalid, CheckSum Invalid"},
        {10, "", "/missing",
         "The module's configuration could not be saved as a backup, so nothing was "
         "downloaded.\nUnable to open '" +
             missing +
             "/Line-7_127.0.15.10_2026-12-13T0945.TelvaAbRioScan': No such file or "
             "directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // An empty Fault means a module without faults.
        SimRunner sim(AddressText(c.Address), Module(*c.Fault ? std::vector<std::string>{c.Fault}
                                                              : std::vector<std::string>{}));
        Load(PressFour);
        app.TelvaIp = Address(c.Address);
        // An empty Folder uses the test's own folder.
        app.BackupFolder = folder.Path() + c.Folder;
        prompter.Script({MsgAnswer::Ok});
        hooks.Calls.clear();
        auto context = Context();
        DownloadConfiguration(context);
        EXPECT_EQ(prompter.Boxes,
                  std::vector<RecordedBox>{StopBox(c.Text, "Backup Before Overwrite")});
        // A failed backup must stop the download before any editing command reaches the module.
        EXPECT_FALSE(HasEditingCommand(sim.Lines()));
        EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"BeginWait", "EndWait"}));
        EXPECT_EQ(connection.ConnectedAddress(), 0u);
        prompter.Boxes.clear();
    }
    // Neither case leaves a file, and the missing subfolder is not created.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// A module whose stored name holds a double quote cannot be backed up, and
// nothing in the project can change that: the user is asked whether to
// download without a backup this time (127.0.25.7).
TEST_F(Safeguards, ABackupNoFileCanHoldAsksToDownloadWithoutOne) {
    // The project's name is cleared so the first download takes the module's name, which contains
    // a double quote. The later backup would then hold a name the project file cannot store.
    SimOptions options = Module();
    options.Name = "Press \"4\"";
    SimRunner sim("127.0.25.7", options);
    Load(PressFour);
    std::memset(model->Cfg.TelvaName, 0, sizeof model->Cfg.TelvaName);
    app.TelvaIp = 0x7F001907u;
    auto context = Context();
    DownloadConfiguration(context); // the configuration takes the module's name
    ASSERT_TRUE(prompter.Boxes.empty());
    sim.ClearLines();
    std::strcpy(model->Cfg.TelvaName, "Press 5");
    app.BackupFolder = folder.Path();
    const RecordedBox question{
        "The configuration stored in the module cannot be saved as a backup: TelvaName 'Press "
        "\"4\"' Invalid (no '\"' or line break).\nDownload without a backup this time?",
        "Backup Before Overwrite", MsgButtons::YesNo, MsgIcon::Warning};

    // No downloads nothing. Yes downloads without a backup. Both ask the same question, and
    // neither writes a file.
    prompter.Script({MsgAnswer::No});
    DownloadConfiguration(context);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{question});
    EXPECT_FALSE(HasEditingCommand(sim.Lines()));

    prompter.Boxes.clear();
    prompter.Script({MsgAnswer::Yes});
    DownloadConfiguration(context);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{question});
    EXPECT_TRUE(HasEditingCommand(sim.Lines()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// The auto-configuration's download replaces the module's configuration
// too: the backup comes before it, after the scan.
TEST_F(Safeguards, AutoConfigureBacksUpBeforeItsDownload) {
    // NETWORK_PROJECT gives the scan racks to hear. VerifyDownload is on, so the last command is a
    // read-back.
    SimOptions options = Module();
    options.NetworkPath = NETWORK_PROJECT;
    SimRunner sim(AddressText(11), options);
    Load(PressFour);
    DownloadFirst(sim, 11);
    const std::string before = ProjectText(*model);
    app.BackupFolder = folder.Path();
    app.VerifyDownload = true;
    auto context = Context();
    AutoConfigure(context);
    EXPECT_TRUE(prompter.Boxes.empty());
    const std::string name = "Press-4_127.0.15.11_2026-12-13T0945.TelvaAbRioScan";
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{name});
    EXPECT_EQ(folder.Read(name), before);
    const std::vector<std::string> lines = CommandNames(sim.Lines());
    // The first ReadRioCfg in the log is the backup's read, which must come before StartEdits.
    const auto scanEnd = std::find(lines.begin(), lines.end(), "0x0126 ReadRioCfg");
    const auto editStart = std::find(lines.begin(), lines.end(), "0x0123 StartEdits");
    EXPECT_TRUE(scanEnd < editStart);
    EXPECT_EQ(lines.back(), "0x0126 ReadRioCfg"); // verified
}

TEST(BackupFileName, NamesTheModuleItsAddressAndTheMinute) {
    struct Case {
        const char* Name;
        const char* Expected;
    };
    const Case cases[] = {
        {"Press Line 4", "Press-Line-4_192.168.1.20_2026-12-13T0945.TelvaAbRioScan"},
        {"Line_2.b", "Line_2.b_192.168.1.20_2026-12-13T0945.TelvaAbRioScan"},
        {"../etc/passwd", "-.-etc-passwd_192.168.1.20_2026-12-13T0945.TelvaAbRioScan"},
        {".hidden", "-hidden_192.168.1.20_2026-12-13T0945.TelvaAbRioScan"},
        {"", "TELVA_192.168.1.20_2026-12-13T0945.TelvaAbRioScan"},
        {"  ", "TELVA_192.168.1.20_2026-12-13T0945.TelvaAbRioScan"},
        {"A\nB\x1b", "A-B-_192.168.1.20_2026-12-13T0945.TelvaAbRioScan"},
    };
    // tm_year counts from 1900 and tm_mon from 0. tm_sec 59 does not appear, since the name
    // carries only the minute.
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 13;
    time.tm_hour = 9;
    time.tm_min = 45;
    time.tm_sec = 59;
    for (const Case& c : cases) {
        // Spaces, '/' and control characters become '-', and so does a leading '.'. Inner '.' and
        // '_' stay. An empty or blank name becomes "TELVA".
        EXPECT_EQ(BackupFileName(c.Name, 0xC0A80114u, time), c.Expected) << c.Name;
    }
}

// Each difference reads project value -> module value. The project's BaudCode 0 shows as 57k and
// the module's as 115k. Word 2 of R01_G2_S0 (BtIndex(1, 2, 0)) shows 0x00ff -> 0x0005, followed by
// the channel parameters that ModuleWords derives from that word.
TEST_F(Safeguards, CompareWithTheModuleChangesNeitherProjectNorModule) {
    SimRunner sim(AddressText(12), Module());
    Load(PressFour);
    DownloadFirst(sim, 12);
    const std::vector<std::uint8_t> stored = sim.Module().Image;

    // The project gets a different baud and loses its name.
    model->Cfg.BaudCode = 0;
    model->Cfg.TelvaName[0] = '\0';
    model->CfgDataTbl[BtIndex(1, 2, 0)][2] = 0x00ff;
    // A byte copy of the project, so memcmp can prove the compare changed nothing in it.
    const auto project = std::make_unique<RioConfigModel>(*model);
    auto moduleSide = MakeEmptyModel();
    ModelDifferences list;
    auto context = Context();
    EXPECT_TRUE(CompareWithModule(context, *moduleSide, list));

    // A project without a name takes the module's, as its download would:
    // that is a note, not a difference.
    EXPECT_EQ(UnnamedProjectNote(*model, *moduleSide),
              "The project has no name; the module's 'Press 4' counts as its name, as a download "
              "of the project names it after the module.");
    EXPECT_EQ(DifferencesText(list, ModuleWords),
              "RIO Config: baud 57k -> 115k\n"
              "R01_G2_S0: configuration word 2 0x00ff -> 0x0005\n"
              "R01_G2_S0: parameter 'Channel 2' 'Disabled' -> 'Enabled'\n"
              "R01_G2_S0: parameter 'Channel 4' 'Disabled' -> 'Enabled'\n"
              "R01_G2_S0: parameter 'Channel 5' 'Disabled' -> 'Enabled'\n"
              "R01_G2_S0: parameter 'Channel 6' 'Disabled' -> 'Enabled'\n"
              "R01_G2_S0: parameter 'Channel 7' 'Disabled' -> 'Enabled'\n"
              "R01_G2_S0: parameter 'Channel 8' 'Disabled' -> 'Enabled'\n");
    EXPECT_TRUE(prompter.Boxes.empty());
    // The project is as it was, unnamed included, and nothing was marked.
    EXPECT_EQ(std::memcmp(project.get(), model.get(), sizeof(RioConfigModel)), 0);
    EXPECT_EQ(notify.Calls, std::vector<std::string>{"RefreshTitle"});
    EXPECT_EQ(app.ModuleDisplayName, "Line 7");
    EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"BeginWait", "EndWait"}));
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    // Only module info and the ten reads: nothing is written to the module.
    EXPECT_EQ(CommandNames(sim.Lines()), Then({"0x0101 ReadModuleInfo"}, ReadBack));
    EXPECT_EQ(sim.Module().Image, stored);
    // The module's side, read into a model of its own, keeps the model's invariants.
    EXPECT_EQ(CheckModelInvariants(*moduleSide), "");
}

TEST_F(Safeguards, CompareWithTheModuleThatHoldsTheProjectFindsNothing) {
    SimRunner sim(AddressText(13), Module());
    Load(PressFour);
    DownloadFirst(sim, 13);
    auto moduleSide = MakeEmptyModel();
    // The list starts with one entry, so finding it empty shows that CompareWithModule replaces
    // the list rather than appending to it.
    ModelDifferences list{ModelDifference{}};
    auto context = Context();
    EXPECT_TRUE(CompareWithModule(context, *moduleSide, list));
    EXPECT_EQ(list, ModelDifferences{});
}

TEST_F(Safeguards, ACompareThatCannotReadTheModuleSaysWhy) {
    // bad-pattern makes ReadRioCfg fail. The box's caption is the command's name, and the project
    // stays as it was.
    SimRunner sim(AddressText(14), Module({"bad-pattern"}));
    Load(PressFour);
    app.TelvaIp = Address(14);
    const auto project = std::make_unique<RioConfigModel>(*model);
    prompter.Script({MsgAnswer::Ok});
    auto moduleSide = MakeEmptyModel();
    ModelDifferences list;
    auto context = Context();
    EXPECT_FALSE(CompareWithModule(context, *moduleSide, list));
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox(
                                  "RioCfg Invalid, Check Pattern Not Found", "ReadRioCfg")});
    EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"BeginWait", "EndWait"}));
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    EXPECT_EQ(std::memcmp(project.get(), model.get(), sizeof(RioConfigModel)), 0);
}

TEST_F(Safeguards, ScanAndCompareRunsTheScanOnly) {
    SimOptions options = Module();
    options.NetworkPath = NETWORK_PROJECT; // racks 01 (0-7), 02 (0-3, 6-7) at 57k
    SimRunner sim(AddressText(15), options);
    Load(PressFour);
    app.TelvaIp = Address(15);
    const auto project = std::make_unique<RioConfigModel>(*model);
    auto heardModel = MakeEmptyModel();
    ModelDifferences list;
    auto context = Context();
    // The differences read project -> heard: the project's 115k against the heard 57k. Only the
    // scan's commands are sent, with no ReadRioCfg and no editing.
    EXPECT_TRUE(ScanAndCompare(context, *heardModel, list));
    EXPECT_EQ(DifferencesText(list, ModuleWords), "RIO Config: baud 115k -> 57k\n"
                                                  "Rack 02: extra partial rack I/O Grp 6->7\n");
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(sim.Lines(),
              (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x0121 StartAutoScan",
                                        "0x0122 ReadHeardDrops", "0x0122 ReadHeardDrops"}));
    EXPECT_EQ(std::memcmp(project.get(), model.get(), sizeof(RioConfigModel)), 0);
    EXPECT_EQ(notify.Calls, std::vector<std::string>{"RefreshTitle"});
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"BeginWait", "EndWait"}));
}

TEST_F(Safeguards, AFailedScanIsShownAndComparesNothing) {
    // scan-fail makes the scan fail. Its box is shown, the list stays empty, and the connection is
    // closed.
    SimRunner sim(AddressText(16), Module({"scan-fail"}));
    Load(PressFour);
    app.TelvaIp = Address(16);
    prompter.Script({MsgAnswer::Ok});
    auto heardModel = MakeEmptyModel();
    ModelDifferences list;
    auto context = Context();
    EXPECT_FALSE(ScanAndCompare(context, *heardModel, list));
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox("TELVA-AB Error Executing AutoScan",
                                                               "RIO Master AutoScan")});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"BeginWait", "EndWait"}));
}
