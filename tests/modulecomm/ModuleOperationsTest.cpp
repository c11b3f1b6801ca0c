// Download, upload and auto-configuration against telva-sim, each test on
// its own address (127.0.0.50 .. 127.0.0.79, 127.0.11.2 .. 127.0.11.29 and
// 127.0.22.1 .. 127.0.22.19).
#include "ModuleOperations.h"
#include "BlockMapping.h"
#include "CModCfgDlg.h"
#include "CfgPacking.h"
#include "CodeTexts.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "ProjectSaveCheck.h"
#include "RackEditing.h"
#include "RioCfgTransfer.h"
#include "SimRunner.h"
#include "TemplateCache.h"
#include "support/ModelInvariants.h"
#include "support/ProjectDifference.h"
#include "support/ProjectFileGaps.h"
#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

// Two racks and a TC8 thermocouple module in Auto mode with three
// configuration words; nothing mapped.
const char* const UnmappedProject = "TELVA-AB-RIO-Scanner\r\n"
                                    "\r\n"
                                    "TelvaName, \"Press 4\"\r\n"
                                    "\r\n"
                                    "Baud, 115k\r\n"
                                    "\r\n"
                                    "Rack, 0o01, 0, 7\r\n"
                                    "Rack, 0o02, 0, 3\r\n"
                                    "\r\n"
                                    "BtMod, 0o01, 2, 0, Mode=Auto    , Type=\"TC8\"             , "
                                    "BtrLen=10, BtwLen= 0, BtrTme=  100, BtwTme= 1000, CfgLen= 3, "
                                    "0x0200 0x0000 0x0005\r\n";

// RecordingHooks records the wait and NewDocument calls in order and checks the fixed poll limit
// and pause length the operations pass in. At each end of scan progress it also notes how many
// message boxes the prompter had shown by then.
class RecordingHooks : public ModuleOperationHooks {
  public:
    void BeginWait() override { Calls.push_back("BeginWait"); }
    void EndWait() override { Calls.push_back("EndWait"); }
    // Each call must carry the same limit of 200. The timeout test relies on it, since it expects
    // exactly 200 entries in Polls.
    void ScanProgress(unsigned poll, unsigned maxPolls) override {
        EXPECT_EQ(maxPolls, 200u);
        Polls.push_back(poll);
    }
    // A false answer stands for the user cancelling at the save prompt. AutoConfigure then
    // contacts no module, as the cancellation test checks.
    bool NewDocument() override {
        Calls.push_back("NewDocument");
        return NewDocumentAnswer;
    }
    // Checks that the delay is 100 ms but does not sleep, so a scan that runs all 200 polls
    // finishes without waiting 20 seconds.
    void Pause(int milliseconds) override { EXPECT_EQ(milliseconds, 100); }
    void EndScanProgress() override {
        // With a null Prompter it records 0. SetUp points it at the fixture's prompter so the
        // count is real. A vector, not a flag, so that a second end of progress shows up as a
        // second entry.
        BoxesBeforeScanEnded.push_back(Prompter ? Prompter->Boxes.size() : 0);
    }

    std::vector<std::string> Calls;
    std::vector<unsigned> Polls;
    bool NewDocumentAnswer = true;
    // Per end of the scan's progress: how many boxes had been shown by then.
    const RecordingPrompter* Prompter = nullptr;
    std::vector<std::size_t> BoxesBeforeScanEnded;
};

// 127.0.11.n, first octet in the top byte.
constexpr std::uint32_t Block11(unsigned last) {
    return 0x7F000B00u | last;
}
std::string Block11Text(unsigned last) {
    return "127.0.11." + std::to_string(last);
}

// The expected box for an error: OK button and stop icon. Text and caption must match the
// prompter's record character for character.
RecordedBox StopBox(const std::string& text, const std::string& caption) {
    return RecordedBox{text, caption, MsgButtons::Ok, MsgIcon::Stop};
}

// Each test gets a fresh empty model, a connection on ScannerModuleSetting, and a recording
// prompter, notification sink and hooks. It also gets one template cache that is passed into every
// context.
class ModuleOperationsTest : public ::testing::Test {
  protected:
    // Looped tests rebuild the context in each iteration after setting app.TelvaIp, so each case's
    // operations run against that case's address.
    ModuleOperationContext Context() {
        return ModuleOperationContext{*model, connection, app,       prompter,
                                      notify, hooks,      templates, SHIPPED_TEMPLATES_DIR,
                                      heard};
    }

    // The model is cleared first so that an earlier load or upload in the same test leaves nothing
    // behind. An ASSERT here returns only from this helper, so a parse failure is reported but the
    // calling test carries on. With mapAll, MapAllUnassigned must return an empty message; its
    // notifications go to a throwaway sink.
    void LoadProject(const char* text, bool mapAll) {
        ClearModel(*model, nullptr);
        std::istringstream in(text);
        ProjectReadError error;
        ASSERT_TRUE(ParseProjectStream(*model, in, error)) << error.Text;
        if (mapAll) {
            NullNotifications quiet;
            ASSERT_EQ(MapAllUnassigned(*model, quiet), "");
        }
        // Cleared so that later expectations see only the notifications of the operation under
        // test.
        notify.Clear();
    }

    // The empty project: no racks, no modules, no name, nothing mapped.
    void ExpectEmptyProject() {
        auto empty = MakeEmptyModel();
        // Compares the raw Cfg bytes with a freshly made model, padding included. Any byte left
        // over from a partial upload fails the check.
        EXPECT_EQ(std::memcmp(&model->Cfg, &empty->Cfg, sizeof(RioCfg)), 0);
        EXPECT_EQ(CheckModelInvariants(*model), "");
    }

    // EndScanProgress needs this pointer to count boxes. Without it every snapshot reads 0, and
    // the ordering test could not tell a late end from an early one.
    void SetUp() override { hooks.Prompter = &prompter; }

    std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    ModuleConnection connection{ScannerModuleSetting};
    ModuleAppState app;
    RecordingPrompter prompter;
    RecordingNotifications notify;
    RecordingHooks hooks;
    TemplateCache templates{TemplateFreshness::EveryLookup};
    // A zero-filled buffer of HeardDropConfigBytes that goes into every context.
    std::uint8_t heard[HeardDropConfigBytes] = {};
};

SimOptions Module(std::vector<std::string> faults = {}, std::string name = "Line 7") {
    SimOptions options;
    options.Name = std::move(name);
    options.Faults = std::move(faults);
    return options;
}

// The command names of a successful download: identity read, start, clear, one WriteRioCfg per
// write, then end. With writes = 9 that is 13 names, the same count the EndRioEdits refusal case
// expects.
std::vector<std::string> DownloadLines(std::size_t writes) {
    std::vector<std::string> lines{"0x0101 ReadModuleInfo", "0x0123 StartEdits",
                                   "0x0124 ClearRioCfg"};
    for (std::size_t i = 0; i < writes; ++i) {
        lines.push_back("0x0127 WriteRioCfg");
    }
    lines.push_back("0x0125 EndRioEdits");
    return lines;
}

// The log without the arguments of reads and writes.
std::vector<std::string> CommandNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        // The search for a space starts at index 7, past the space at index 6 that follows the
        // six-character hex code. So "0x0127 WriteRioCfg" followed by a space and arguments is cut
        // to "0x0127 WriteRioCfg". A line with no later space is kept whole, because find returns
        // npos and substr then takes the rest.
        names.push_back(line.substr(0, line.find(' ', 7)));
    }
    return names;
}

} // namespace

// IpCheck fills the empty project name from the module and sends RefreshTitle and UpdateRootLabel.
// A second check on the connection that is still open keeps a name the project already has, and
// sends RefreshTitle alone.
TEST_F(ModuleOperationsTest, IpCheckNamesAnUnnamedProjectAfterTheModule) {
    SimRunner sim("127.0.0.50", Module());
    app.TelvaIp = Loopback(50);
    auto context = Context();
    EXPECT_TRUE(IpCheck(context));
    EXPECT_EQ(app.ModuleDisplayName, "Line 7");
    EXPECT_TRUE(app.Telva2);
    EXPECT_STREQ(model->Cfg.TelvaName, "Line 7");
    EXPECT_EQ(notify.Calls, (std::vector<std::string>{"RefreshTitle", "UpdateRootLabel"}));
    // The connection stays open for the operation that follows.
    EXPECT_EQ(connection.ConnectedAddress(), Loopback(50));

    // A project with a name keeps it.
    std::strcpy(model->Cfg.TelvaName, "Press 4");
    // Cleared so that only the second check's notifications are compared.
    notify.Clear();
    EXPECT_TRUE(IpCheck(context));
    EXPECT_STREQ(model->Cfg.TelvaName, "Press 4");
    EXPECT_EQ(notify.Calls, std::vector<std::string>{"RefreshTitle"});
}

// The adapter type makes IpCheck fail with a stop box. The module's name still reaches both the
// display name and the project name, and the generation of 3 leaves Telva2 false.
TEST_F(ModuleOperationsTest, IpCheckAgainstAnAdapterFailsButTakesItsNameAndGeneration) {
    SimOptions options = Module({}, "Adapter 3");
    options.Type = "adapter";
    options.Generation = 3;
    SimRunner sim("127.0.0.51", options);
    app.TelvaIp = Loopback(51);
    // Set true first, so the check has to clear it itself.
    app.Telva2 = true;
    // Queues the answer for the single box expected.
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    EXPECT_FALSE(IpCheck(context));
    EXPECT_EQ(prompter.Boxes,
              std::vector<RecordedBox>{
                  StopBox("ERROR: TELVA-AB-RIO-VOZI Module Found (Expected TELVA-AB-RIO-SCAN)",
                          "TELVA-IP Check")});
    EXPECT_EQ(app.ModuleDisplayName, "Adapter 3");
    EXPECT_FALSE(app.Telva2);
    EXPECT_STREQ(model->Cfg.TelvaName, "Adapter 3");
}

TEST_F(ModuleOperationsTest, IpCheckWithoutAModuleClearsTheDisplayNameAndGeneration) {
    app.TelvaIp = Loopback(52);
    app.ModuleDisplayName = "Old";
    app.Telva2 = true;
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    EXPECT_FALSE(IpCheck(context));
    EXPECT_EQ(prompter.Boxes,
              std::vector<RecordedBox>{
                  StopBox("TCP Connect Error=Connection refused (10061)\r\n", "TELVA-IP Check")});
    EXPECT_EQ(app.ModuleDisplayName, "");
    EXPECT_FALSE(app.Telva2);
    EXPECT_STREQ(model->Cfg.TelvaName, "");
}

// The setting's first value, 0.0.0.0, is an address never configured: the
// download says so with the identity check's own text and sends nothing.
TEST_F(ModuleOperationsTest, ADownloadToAddressZeroAsksToCheckTheConfiguration) {
    // The project is mapped, so the zero address is the only thing that can stop this download.
    LoadProject(UnmappedProject, true);
    app.TelvaIp = 0;
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    DownloadConfiguration(context);
    EXPECT_EQ(prompter.Boxes,
              std::vector<RecordedBox>{StopBox(
                  "Unable to Connect to TELVA Module (Check IP Configuration)", "TELVA-IP Check")});
    // An address of 0 shows that no connection was opened or left open.
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
}

TEST_F(ModuleOperationsTest, AFullModuleNameIsCutToTheProjectsNameField) {
    // With a 32-character module name, the display name keeps all 32 characters and the project's
    // name field gets the first 31.
    SimRunner sim("127.0.0.53", Module({}, std::string(32, 'M')));
    app.TelvaIp = Loopback(53);
    auto context = Context();
    EXPECT_TRUE(IpCheck(context));
    EXPECT_EQ(app.ModuleDisplayName, std::string(32, 'M'));
    EXPECT_EQ(std::string(model->Cfg.TelvaName), std::string(31, 'M'));
}

TEST_F(ModuleOperationsTest, IpCheckNoticesAModuleThatClosedSinceTheLastCommand) {
    // With close-after=1 the sim drops the connection after one command, so the connection from
    // the first check is stale by the time of the second.
    SimRunner sim("127.0.0.54", Module({"close-after=1"}));
    app.TelvaIp = Loopback(54);
    auto context = Context();
    ASSERT_TRUE(IpCheck(context));
    // Give the close time to arrive; the next check must reconnect, not fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(IpCheck(context));
    // Two accepted connections prove that the second check reconnected instead of reusing the
    // closed socket.
    EXPECT_EQ(sim.Accepted(), 2u);
}

// A full download shows no boxes, sends thirteen commands and makes one BeginWait/EndWait pair. It
// then closes the connection and leaves the sim's image byte-equal to the project's Cfg.
TEST_F(ModuleOperationsTest, DownloadSendsTheProjectAndClosesTheConnection) {
    SimRunner sim("127.0.0.55", Module());
    LoadProject(UnmappedProject, true);
    app.TelvaIp = Loopback(55);
    auto context = Context();
    DownloadConfiguration(context);

    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(CommandNames(sim.Lines()), DownloadLines(9));
    EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"BeginWait", "EndWait"}));
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    // The module now holds the project's image, configuration words included.
    EXPECT_EQ(model->Cfg.CfgWordCount, 3);
    EXPECT_EQ(std::memcmp(sim.Module().Image.data(), &model->Cfg, sizeof(RioCfg)), 0);
}

TEST_F(ModuleOperationsTest, DownloadOfAnUnmappedRackSendsNothingAfterTheIdentity) {
    SimRunner sim("127.0.0.56", Module());
    // With mapAll false the racks stay unmapped, so CheckAllMapped returns a message. The download
    // shows that message under its own caption after the identity read alone and sends no edit
    // command.
    LoadProject(UnmappedProject, false);
    app.TelvaIp = Loopback(56);
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    DownloadConfiguration(context);
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0].Caption, "Check Scheduled Addresses");
    EXPECT_EQ(prompter.Boxes[0].Text, CheckAllMapped(*model));
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"0x0101 ReadModuleInfo"});
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
}

// Each case refuses one step of the download. The box shows that step's text under that step's
// caption, and the connection ends closed. Commands counts what the module received up to and
// including the refused command. For EndRioEdits that is 1 identity + start + clear + 9 writes +
// end = 13.
TEST_F(ModuleOperationsTest, ARefusedStepShowsItsCaptionAndEndsTheSequence) {
    struct Case {
        unsigned Address;
        const char* Fault;
        const char* Text;
        const char* Caption;
        std::size_t Commands; // received by the module
    };
    // The WriteRioCfg case stops at the first write: identity, start, clear and one write make 4.
    const Case cases[] = {
        {57, "status@0x0123=0x0500", "TELVA Busy", "Start Edits", 2},
        {58, "status@0x0124=0x0300", "Operation Not Allowed in RUN mode", "Clear Rio Config", 3},
        {59, "status@0x0127=0x0600", "Operation Failed", "WriteRioCfg", 4},
        {60, "status@0x0125=0x0400", "Operation Not Allowed in PROG mode", "EndRioEdits", 13},
    };
    for (const Case& c : cases) {
        SimRunner sim(LoopbackText(c.Address), Module({c.Fault}));
        LoadProject(UnmappedProject, true);
        app.TelvaIp = Loopback(c.Address);
        // The prompter is shared across iterations, so each case clears earlier boxes and scripts
        // exactly one answer.
        prompter.Boxes.clear();
        prompter.Script({MsgAnswer::Ok});
        auto context = Context();
        DownloadConfiguration(context);
        EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox(c.Text, c.Caption)}) << c.Fault;
        EXPECT_EQ(sim.Lines().size(), c.Commands) << c.Fault;
        EXPECT_EQ(connection.ConnectedAddress(), 0u) << c.Fault;
    }
}

// Round trip: the download fills the sim's image, the model is copied, cleared and then refilled
// by upload. The Cfg bytes must match, the TC8's configuration words must come back in CfgDataTbl,
// and the tree must be rebuilt and the document marked modified.
TEST_F(ModuleOperationsTest, UploadTakesTheModulesProjectWithItsConfigurationWords) {
    SimRunner sim("127.0.0.61", Module());
    LoadProject(UnmappedProject, true);
    app.TelvaIp = Loopback(61);
    auto context = Context();
    DownloadConfiguration(context);
    ASSERT_TRUE(prompter.Boxes.empty());
    // The copy is taken before ClearModel, which would otherwise leave nothing to compare against.
    auto sent = std::make_unique<RioConfigModel>(*model);

    ClearModel(*model, nullptr);
    notify.Clear();
    // Cleared so that the count of 11 covers the upload alone.
    sim.ClearLines();
    UploadConfiguration(context);
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(std::memcmp(&model->Cfg, &sent->Cfg, sizeof(RioCfg)), 0);
    // The slot index is rack*16 + group*2 + slot. Rack 1, group 2, slot 0 gives 20, matching
    // "BtMod, 0o01, 2, 0" in the project text.
    const unsigned tc8 = 1 * 16 + 2 * 2;
    EXPECT_EQ(model->CfgDataTbl[tc8][0], 0x0200);
    EXPECT_EQ(model->CfgDataTbl[tc8][2], 0x0005);
    EXPECT_EQ(CheckModelInvariants(*model), "");
    EXPECT_TRUE(notify.Contains("RebuildTree"));
    EXPECT_TRUE(notify.Contains("MarkModified"));
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    EXPECT_EQ(sim.Lines().size(), 11u); // the identity and ten reads
}

// A bad checksum, a missing check pattern or a reset in the middle of the image each show their
// text under "ReadRioCfg". Each also leaves the empty project rather than the one loaded before,
// rebuilds the tree and closes the connection.
TEST_F(ModuleOperationsTest, AFailedUploadLeavesTheEmptyProject) {
    struct Case {
        unsigned Address;
        const char* Fault;
        const char* Text;
    };
    const Case cases[] = {
        {62, "bad-checksum", "RioCfg Invalid, CheckSum Invalid"},
        {63, "bad-pattern", "RioCfg Invalid, Check Pattern Not Found"},
        // Cut off by the module in the middle of the image.
        {64, "reset=5", "TCP Receive Error 'Connection reset by peer' (10054)"},
    };
    for (const Case& c : cases) {
        SimRunner sim(LoopbackText(c.Address), Module({c.Fault}));
        // A project is loaded first, so ExpectEmptyProject shows that the failed upload cleared
        // it.
        LoadProject(UnmappedProject, true);
        app.TelvaIp = Loopback(c.Address);
        prompter.Boxes.clear();
        prompter.Script({MsgAnswer::Ok});
        auto context = Context();
        UploadConfiguration(context);
        EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox(c.Text, "ReadRioCfg")})
            << c.Fault;
        ExpectEmptyProject();
        EXPECT_TRUE(notify.Contains("RebuildTree")) << c.Fault;
        EXPECT_EQ(connection.ConnectedAddress(), 0u) << c.Fault;
    }
}

TEST_F(ModuleOperationsTest, AnUploadedRackTableThatEndsBeforeItStartsIsRefused) {
    SimRunner sim("127.0.0.65", Module());
    auto image = MakeEmptyModel();
    // Index 3*4+2 = 14 is rack 3's entry for module group 2. It is marked present with an end of
    // 1, which lies before its start of 2.
    image->Cfg.RackTbl[3 * 4 + 2] = SegPresent | 1; // rack 3: module group 2 ending at 1
    std::memcpy(sim.Module().Image.data(), &image->Cfg, sizeof(RioCfg));
    // Stamped after the last change, so the upload gets as far as BuildRioConfig, whose rack
    // message is the one expected.
    StampImage(sim.Module().Image);
    app.TelvaIp = Loopback(65);
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    UploadConfiguration(context);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox(
                                  "ERROR: Rack 3 EndModGrp(1) < ModGrp(2)", "BuildRioConfig")});
    ExpectEmptyProject();
}

// The download stores "NO-SUCH" as the slot's type. On upload no template is found, so the
// prompter asks with Abort/Retry/Ignore, and the scripted Abort leaves the empty project.
TEST_F(ModuleOperationsTest, AnUploadWithAMissingTemplateIsEmptiedOnAbort) {
    SimRunner sim("127.0.0.66", Module());
    LoadProject(UnmappedProject, true);
    // 1*16+4 is the same slot 20 as rack 1, group 2, slot 0.
    std::strcpy(model->Cfg.BtMod[1 * 16 + 4].Type, "NO-SUCH");
    app.TelvaIp = Loopback(66);
    auto context = Context();
    DownloadConfiguration(context);
    ASSERT_TRUE(prompter.Boxes.empty());

    prompter.Script({MsgAnswer::Abort});
    UploadConfiguration(context);
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0].Caption, "BT Module Template");
    EXPECT_EQ(prompter.Boxes[0].Buttons, MsgButtons::AbortRetryIgnore);
    ExpectEmptyProject();
}

TEST_F(ModuleOperationsTest, AnImageWhosePoolOffsetsRunPastThePoolIsRefused) {
    SimRunner sim("127.0.0.67", Module());
    LoadProject(UnmappedProject, true);
    // PackCfgData gives each Auto module its offset into the word pool. With only the TC8 the pool
    // holds 3 words, so an offset of 32767 plus 3 words is past the count of 3.
    ASSERT_EQ(PackCfgData(*model), "");
    model->Cfg.BtMod[1 * 16 + 4].CfgDataOfs = 32767; // three words from here run past the pool
    std::memcpy(sim.Module().Image.data(), &model->Cfg, sizeof(RioCfg));
    StampImage(sim.Module().Image);
    // Cleared so that the upload, not this setup, is what fills the model.
    ClearModel(*model, nullptr);
    app.TelvaIp = Loopback(67);
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    UploadConfiguration(context);
    EXPECT_EQ(prompter.Boxes,
              std::vector<RecordedBox>{StopBox("BT Module 01 2 0 configuration words (32767+3) run "
                                               "past the configuration word count 3",
                                               "ReadRioCfg")});
    ExpectEmptyProject();
}

// AutoConfigure asks NewDocument first, then scans with one ScanProgress per completed poll:
// ScanPolls 3 gives 1, 2, 3. It builds racks alone from the scanned table, maps them and downloads
// the result without a second identity read.
TEST_F(ModuleOperationsTest, AutoConfigureBuildsMapsAndDownloadsTheScannedNetwork) {
    SimOptions options = Module();
    options.NetworkPath = NETWORK_PROJECT;
    options.ScanPolls = 3;
    SimRunner sim("127.0.0.68", options);
    std::strcpy(model->Cfg.TelvaName, "Old Project");
    app.TelvaIp = Loopback(68);
    auto context = Context();
    AutoConfigure(context);

    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"NewDocument", "BeginWait", "EndWait"}));
    EXPECT_EQ(hooks.Polls, (std::vector<unsigned>{1, 2, 3}));
    // The scan commands, then DownloadLines(9) without its leading ReadModuleInfo.
    std::vector<std::string> expected{"0x0101 ReadModuleInfo", "0x0121 StartAutoScan",
                                      "0x0122 ReadHeardDrops", "0x0122 ReadHeardDrops",
                                      "0x0122 ReadHeardDrops"};
    for (const std::string& line : DownloadLines(9)) {
        if (line != "0x0101 ReadModuleInfo") {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(CommandNames(sim.Lines()), expected);

    // Racks only, as the network has them, every one mapped; no name.
    EXPECT_EQ(std::memcmp(model->Cfg.RackTbl, sim.Module().NetworkRackTbl, SegCount), 0);
    EXPECT_EQ(model->Cfg.BaudCode, sim.Module().NetworkBaud);
    // "Old Project" is gone, because the new document starts without a name.
    EXPECT_STREQ(model->Cfg.TelvaName, "");
    EXPECT_EQ(CheckAllMapped(*model), "");
    EXPECT_EQ(CheckModelInvariants(*model), "");
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        EXPECT_FALSE(IsBtPresent(*model, bt));
    }
    EXPECT_TRUE(IsRackConfigured(*model, 1));
    EXPECT_TRUE(notify.Contains("MarkModified"));
    EXPECT_TRUE(notify.Contains("RebuildTree"));
    EXPECT_EQ(std::memcmp(sim.Module().Image.data(), &model->Cfg, sizeof(RioCfg)), 0);
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
}

TEST_F(ModuleOperationsTest, AnAutoScanThatFailsOnTheFirstPollStopsThere) {
    SimOptions options = Module({"scan-fail"});
    options.ScanPolls = 1;
    SimRunner sim("127.0.0.69", options);
    app.TelvaIp = Loopback(69);
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    AutoConfigure(context);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox("TELVA-AB Error Executing AutoScan",
                                                               "RIO Master AutoScan")});
    EXPECT_EQ(sim.Lines(),
              (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x0121 StartAutoScan",
                                        "0x0122 ReadHeardDrops"}));
    EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"NewDocument", "BeginWait", "EndWait"}));
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
}

// With a scanned baud of 7, above two, BaudCode becomes 0, and the racks are still built.
TEST_F(ModuleOperationsTest, AScannedBaudCodeAboveTwoBecomesZero) {
    SimOptions options = Module();
    options.NetworkPath = NETWORK_PROJECT;
    options.ScanPolls = 1;
    options.ScanBaud = 7;
    SimRunner sim("127.0.0.70", options);
    app.TelvaIp = Loopback(70);
    auto context = Context();
    AutoConfigure(context);
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(model->Cfg.BaudCode, 0);
    EXPECT_TRUE(IsRackConfigured(*model, 1));
}

// A scan needing 1000 polls never completes within the limit. That gives 200 progress calls and
// 202 commands: identity, StartAutoScan and 200 ReadHeardDrops.
TEST_F(ModuleOperationsTest, AnAutoScanThatNeverCompletesTimesOutAfterTwoHundredPolls) {
    SimOptions options = Module();
    options.ScanPolls = 1000;
    SimRunner sim("127.0.0.71", options);
    app.TelvaIp = Loopback(71);
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    AutoConfigure(context);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{
                                  StopBox("Timeout Waiting for AutoScan", "RIO Master AutoScan")});
    EXPECT_EQ(hooks.Polls.size(), 200u);
    EXPECT_EQ(sim.Lines().size(), 202u);
}

// A refused StartAutoScan or ReadHeardDrops shows that command's caption. Either way the
// connection ends closed.
TEST_F(ModuleOperationsTest, AutoConfigureStopsWhereTheModuleRefuses) {
    struct Case {
        unsigned Address;
        const char* Fault;
        const char* Text;
        const char* Caption;
    };
    const Case cases[] = {
        {72, "status@0x0121=0x0300", "Operation Not Allowed in RUN mode", "RIO Master Auto-Scan"},
        {73, "status@0x0122=0x0500", "TELVA Busy", "Read Heard Rio Drop Config"},
    };
    for (const Case& c : cases) {
        SimRunner sim(LoopbackText(c.Address), Module({c.Fault}));
        app.TelvaIp = Loopback(c.Address);
        prompter.Boxes.clear();
        prompter.Script({MsgAnswer::Ok});
        auto context = Context();
        AutoConfigure(context);
        EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox(c.Text, c.Caption)}) << c.Fault;
        EXPECT_EQ(connection.ConnectedAddress(), 0u) << c.Fault;
    }
}

// With NewDocumentAnswer false, AutoConfigure stops after NewDocument without calling the wait
// hooks, and the sim never accepts a connection.
TEST_F(ModuleOperationsTest, AutoConfigureCancelledAtTheSavePromptContactsNoModule) {
    SimRunner sim("127.0.0.74", Module());
    app.TelvaIp = Loopback(74);
    hooks.NewDocumentAnswer = false;
    auto context = Context();
    AutoConfigure(context);
    EXPECT_EQ(hooks.Calls, std::vector<std::string>{"NewDocument"});
    EXPECT_TRUE(sim.Lines().empty());
    EXPECT_EQ(sim.Accepted(), 0u);
}

// Scanned racks are checked before use. Rack 2's entries for module groups 0 and 1 both end at 1,
// so they overlap, BuildRioConfig refuses the table and the project ends empty.
TEST_F(ModuleOperationsTest, AScannedRackTableThatOverlapsIsRefusedAndLeavesAnEmptyProject) {
    SimRunner sim("127.0.0.75", Module());
    // Rack 2: a partial rack over module groups 0..1 and another entry at 1.
    sim.Module().NetworkRackTbl[2 * 4 + 0] = SegPresent | 1;
    sim.Module().NetworkRackTbl[2 * 4 + 1] = SegPresent | 1;
    // Set on the running sim's module rather than through SimOptions.
    sim.Module().ScanPolls = 1;
    app.TelvaIp = Loopback(75);
    prompter.Script({MsgAnswer::Ok});
    auto context = Context();
    AutoConfigure(context);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{StopBox(
                                  "ERROR: Rack 2 I/O Group overlap @ 2", "BuildRioConfig")});
    ExpectEmptyProject();
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
}

namespace {

// Three Auto-mode modules: 21, 3 and 6 configuration words.
const char* const ThreeAutoModules = "TELVA-AB-RIO-Scanner\r\n"
                                     "Rack, 0o01, 0, 7\r\n"
                                     "Rack, 0o02, 0, 7\r\n"
                                     "BtMod, 0o01, 2, 0, Mode=Auto, Type=\"AI8-VI\", BtrLen=12, "
                                     "BtwLen=0, BtrTme=100, BtwTme=100, CfgLen=21, 0x1 0x2 0x3 0x4 "
                                     "0x5 0x6 0x7 0x8 0x9 0xa 0xb 0xc 0xd 0xe 0xf 0x10 0x11 0x12 "
                                     "0x13 0x14 0x15\r\n"
                                     "BtMod, 0o01, 4, 0, Mode=Auto, Type=\"TC8\", BtrLen=10, "
                                     "BtwLen=0, BtrTme=100, BtwTme=100, CfgLen=3, 0x200 0 5\r\n"
                                     "BtMod, 0o02, 0, 1, Mode=Auto, Type=\"AO4-VI\", BtrLen=1, "
                                     "BtwLen=4, BtrTme=100, BtwTme=100, CfgForce, CfgLen=10, 0xa1 "
                                     "0xa2 0xa3 0xa4 0xa5 0xa6 0xa7 0xa8 0xa9 0xaa\r\n";

// By rack*16 + group*2 + slot, the AI8-VI at rack 1, group 2, slot 0 is 20, and the AO4-VI at rack
// 2, group 0, slot 1 is 33. The three modules pack 21+3+10 = 34 words.
constexpr unsigned Ai8Slot = 1 * 16 + 2 * 2;
constexpr unsigned Ao4Slot = 2 * 16 + 0 * 2 + 1;

// Runs the module properties dialog on a slot as the user would: edit picks
// the type or mode, then OK.
void EditModule(RioConfigModel& model, unsigned bt, Prompter& prompter, ChangeNotifications& notify,
                const std::function<void(CModCfgDlg&, TemplateCache&)>& edit) {
    // A fresh EveryLookup cache per call. The edit callback receives it, so ModCfgChooseType looks
    // templates up in the same cache the dialog was given.
    TemplateCache templates{TemplateFreshness::EveryLookup};
    EditModuleProperties(model, bt, SHIPPED_TEMPLATES_DIR, templates, prompter, notify,
                         [&](CModCfgDlg& dlg) {
                             edit(dlg, templates);
                             // The dialog's outcome is whatever ModCfgAccept returns after the
                             // edit, as pressing OK would give.
                             return ModCfgAccept(dlg, prompter);
                         });
}

// Returns the index of type in the dialog's Types list, or -1 if it is absent. The result goes
// straight to ModCfgChooseType.
int TypeEntry(const CModCfgDlg& dlg, const std::string& type) {
    for (std::size_t i = 0; i < dlg.Types.size(); ++i) {
        if (dlg.Types[i] == type) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// A first download packs 34 words, and each edit then leaves fewer. The second download must be
// accepted and leave an image whose ImageSum is 0. Uploading it must give back the same Cfg bytes.
TEST_F(ModuleOperationsTest, ASecondDownloadAfterEditsIsAcceptedAndReadsBackByteForByte) {
    // Each edit leaves fewer packed words than the first download did.
    struct Case {
        unsigned Address;
        const char* What;
        // The lambdas capture this, so each edit acts on the fixture's model, prompter and notify
        // as they are when it runs.
        std::function<void()> Edit;
    };
    const Case cases[] = {
        {2, "a module deleted",
         [this] {
             // Yes answers the delete confirmation.
             prompter.Script({MsgAnswer::Yes});
             DeleteBtModule(*model, Ai8Slot, prompter, notify);
         }},
        {3, "its rack deleted",
         [this] {
             prompter.Script({MsgAnswer::Yes});
             DeleteRack(*model, 1, prompter, notify);
         }},
        {4, "a module switched to Manual",
         [this] {
             EditModule(*model, Ao4Slot, prompter, notify, [](CModCfgDlg& dlg, TemplateCache&) {
                 ModCfgChooseMode(dlg, RadioManual);
             });
         }},
        {5, "a module switched to Semi-Auto",
         [this] {
             EditModule(*model, Ai8Slot, prompter, notify, [](CModCfgDlg& dlg, TemplateCache&) {
                 ModCfgChooseMode(dlg, RadioSemiAuto);
             });
         }},
        {6, "a template with a shorter CfgLen",
         [this] {
             EditModule(*model, Ai8Slot, prompter, notify,
                        [&](CModCfgDlg& dlg, TemplateCache& templates) {
                            // The AI8-VI becomes a TC8, whose template brings a CfgLen of 3 in
                            // place of 21.
                            ModCfgChooseType(dlg, TypeEntry(dlg, "TC8"), templates, prompter);
                        });
         }},
    };
    for (const Case& c : cases) {
        // Each case runs on its own 127.0.11.n, with n from 2 to 6.
        SimRunner sim(Block11Text(c.Address), Module());
        LoadProject(ThreeAutoModules, true);
        app.TelvaIp = Block11(c.Address);
        prompter.Boxes.clear();
        auto context = Context();
        DownloadConfiguration(context);
        ASSERT_TRUE(prompter.Boxes.empty()) << c.What;
        ASSERT_EQ(model->Cfg.CfgWordCount, 34) << c.What;

        c.Edit();
        NullNotifications quiet;
        // An edit may leave a rack unmapped, and the download would then refuse it as in the
        // unmapped-rack test. Mapping again keeps the second download on its full path.
        ASSERT_EQ(MapAllUnassigned(*model, quiet), "") << c.What;
        prompter.Boxes.clear();
        DownloadConfiguration(context);
        EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{}) << c.What;
        EXPECT_LT(model->Cfg.CfgWordCount, 34) << c.What;
        EXPECT_EQ(ImageSum(sim.Module().Image), 0u) << c.What;
        auto sent = std::make_unique<RioConfigModel>(*model);

        // Cleared before the upload, so equality can only come from the module's bytes.
        ClearModel(*model, nullptr);
        UploadConfiguration(context);
        EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{}) << c.What;
        EXPECT_EQ(std::memcmp(&model->Cfg, &sent->Cfg, sizeof(RioCfg)), 0) << c.What;
    }
}

namespace {

// 127.0.22.n, first octet in the top byte.
constexpr std::uint32_t Block22(unsigned last) {
    // Worked: Block22(1) = 0x7F001601, where 0x16 is 22.
    return 0x7F001600u | last;
}
std::string Block22Text(unsigned last) {
    return "127.0.22." + std::to_string(last);
}

// Offsets in the module's image, from its layout: 32-byte BT module records
// from 0 (Mode at 19, BtFlags at 28), the baud code at 36794.
constexpr std::size_t BaudByte = 36794;
// ModeByte(20) = 20*32+19 = 659, and ModeByte(33) = 33*32+19 = 1075.
constexpr std::size_t ModeByte(unsigned bt) {
    return bt * 32 + 19;
}

} // namespace

// Codes the program has no text for survive an upload followed by a download unchanged. Only
// writing the project file and reading it back turns each of them into 3.
TEST_F(ModuleOperationsTest, AModuleThatSentUnknownCodesGetsThemBackAndTheFileReadsThemAsThree) {
    SimRunner sim(Block22Text(1), Module());
    LoadProject(ThreeAutoModules, true);
    ASSERT_EQ(PackCfgData(*model), "");
    std::vector<std::uint8_t>& stored = sim.Module().Image;
    // The packed Cfg is copied into the sim so that single bytes can be overwritten before
    // stamping.
    std::memcpy(stored.data(), &model->Cfg, sizeof(RioCfg));
    // The module's own codes: baud 7, modes 9 and 3.
    stored[BaudByte] = 7;
    stored[ModeByte(Ai8Slot)] = 9; // no longer packed: its words stay unread
    stored[ModeByte(Ao4Slot)] = 3;
    // Stamped after the three overwrites, so the image is accepted as the module sent it.
    StampImage(stored);
    ClearModel(*model, nullptr);

    app.TelvaIp = Block22(1);
    auto context = Context();
    UploadConfiguration(context);
    ASSERT_EQ(prompter.Boxes, std::vector<RecordedBox>{});
    // The model holds the stored bytes exactly, unknown codes included. BaudText and ModeText give
    // question marks for those codes.
    EXPECT_EQ(std::memcmp(&model->Cfg, stored.data(), sizeof(RioCfg)), 0);
    EXPECT_STREQ(BaudText(model->Cfg.BaudCode), "????");
    EXPECT_STREQ(ModeText(model->Cfg.BtMod[Ai8Slot].Mode), "????????");

    // Sent back with no save in between: the codes as the module sent them.
    std::fill(stored.begin(), stored.end(), 0);
    // The image was zeroed first, so the checks below see only what this download wrote.
    DownloadConfiguration(context);
    ASSERT_EQ(prompter.Boxes, std::vector<RecordedBox>{});
    EXPECT_EQ(ImageSum(stored), 0u);
    EXPECT_EQ(stored[BaudByte], 7);
    EXPECT_EQ(stored[ModeByte(Ai8Slot)], 9);
    EXPECT_EQ(stored[ModeByte(Ao4Slot)], 3);

    // The project file holds "????" and "????????" alone, which read back as 3.
    ASSERT_EQ(ProjectSaveRefusal(*model), "");
    std::ostringstream file;
    WriteProjectFile(*model, file);
    auto reopened = MakeEmptyModel();
    std::istringstream in(file.str());
    ProjectReadError error;
    ASSERT_TRUE(ParseProjectStream(*reopened, in, error)) << error.Text;
    // ProjectDifference reports nothing between the reopened and uploaded projects. Even so,
    // downloading the reopened one writes 3 where the module had sent 7 and 9.
    EXPECT_EQ(ProjectDifference(*reopened, *model), "");
    *model = *reopened;
    DownloadConfiguration(context);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{});
    EXPECT_EQ(ImageSum(stored), 0u);
    EXPECT_EQ(stored[BaudByte], 3);
    EXPECT_EQ(stored[ModeByte(Ai8Slot)], 3);
    EXPECT_EQ(stored[ModeByte(Ao4Slot)], 3);
}

// The first download packs AI8-VI, TC8 and AO4-VI. After edits, the second download writes each
// record as the project holds it. The AO4-VI, now Manual, keeps CfgForce and its old offset of 24.
// The deleted TC8 keeps its type and sizes with zero flags, and its map entry is unmapped both
// ways. The pool shrinks to the AI8-VI's 21 words.
TEST_F(ModuleOperationsTest, ADownloadSendsCfgForceAndADeletedModulesRecordAsTheProjectHoldsThem) {
    SimRunner sim(Block22Text(2), Module());
    LoadProject(ThreeAutoModules, true);
    app.TelvaIp = Block22(2);
    auto context = Context();
    DownloadConfiguration(context); // packs AI8-VI at 0, TC8 at 21, AO4-VI at 24
    ASSERT_EQ(prompter.Boxes, std::vector<RecordedBox>{});

    // AO4-VI, whose template has CfgForce, to Manual: no configuration words.
    EditModule(*model, Ao4Slot, prompter, notify,
               [](CModCfgDlg& dlg, TemplateCache&) { ModCfgChooseMode(dlg, RadioManual); });
    constexpr unsigned Tc8Slot = 1 * 16 + 4 * 2;
    // The map entry is saved before the delete so that its offsets can be checked in the image
    // afterwards.
    const MapEntry tc8Map = model->Cfg.BtMapTbl[Tc8Slot];
    prompter.Script({MsgAnswer::Yes});
    DeleteBtModule(*model, Tc8Slot, prompter, notify);
    NullNotifications quiet;
    ASSERT_EQ(MapAllUnassigned(*model, quiet), "");
    auto before = std::make_unique<RioConfigModel>(*model);

    prompter.Boxes.clear();
    DownloadConfiguration(context);
    ASSERT_EQ(prompter.Boxes, std::vector<RecordedBox>{});
    const std::vector<std::uint8_t>& stored = sim.Module().Image;
    EXPECT_EQ(ImageSum(stored), 0u);
    // The two records as the module must hold them, from the record's layout.
    const std::uint8_t ao4[32] = {
        'A',  'O', '4', '-', 'V', 'I', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // Type
        1,    14,  0,   0, // BtrLen, BtwLen, CfgLen, Manual
        24,   0,           // CfgDataOfs, as the first download left it
        100,  0,   100, 0, // BtrTme, BtwTme
        0,    0,           // reserved
        0x0C, 0,   0,   0, // BtFlags: present, CfgForce
    };
    // Each record is 32 bytes, the same stride ModeByte uses. The byte at 19 is 2 for the TC8,
    // which is in Auto, and 0 for the AO4-VI, which is in Manual.
    const std::uint8_t tc8[32] = {
        'T', 'C', '8', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // Type
        10,  0,   3,   2,                                     // BtrLen, BtwLen, CfgLen, Auto
        21,  0,           // CfgDataOfs, as the first download left it
        100, 0,   100, 0, // BtrTme, BtwTme
        0,   0,           // reserved
        0,   0,   0,   0, // BtFlags: deleted
    };
    // Slot records start at slot*32, so the AO4-VI's record begins at 33*32 = 1056.
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + Ao4Slot * 32,
                                        stored.begin() + Ao4Slot * 32 + 32),
              std::vector<std::uint8_t>(ao4, ao4 + 32));
    // The TC8 record begins at 24*32 = 768.
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + Tc8Slot * 32,
                                        stored.begin() + Tc8Slot * 32 + 32),
              std::vector<std::uint8_t>(tc8, tc8 + 32));
    // Its map entry: both directions unmapped, the offsets as the delete left them.
    const std::size_t map = 32256 + Tc8Slot * 4;
    // Worked: 32256 + 24*4 = 32352, four bytes per slot.
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + map, stored.begin() + map + 4),
              (std::vector<std::uint8_t>{0xFF, tc8Map.InpOfs, 0xFF, tc8Map.OutOfs}));

    // The download filled in the packed words alone: AI8-VI's 21 are all that is left.
    EXPECT_EQ(model->Cfg.CfgWordCount, 21);
    // Both models get the same gaps evened out. The whole-model byte compare then shows that the
    // download changed nothing else in the model.
    EvenOutProjectFileGaps(model->Cfg, GapSet::RefilledByDownload);
    EvenOutProjectFileGaps(before->Cfg, GapSet::RefilledByDownload);
    EXPECT_EQ(std::memcmp(model.get(), before.get(), sizeof *model), 0);
}

// However the scan ends, its progress ends once, before any message of the
// operation opens (127.0.12.10 .. 127.0.12.14).
TEST_F(ModuleOperationsTest, TheScanProgressEndsBeforeAnyMessage) {
    // Last picks 127.0.12.Last, and an empty Caption means no box is expected. Polls is the number
    // of ScanProgress calls expected.
    struct Case {
        unsigned Last; // 127.0.12.Last
        std::vector<std::string> Faults;
        unsigned ScanPolls;
        const char* Caption; // "" for none
        std::size_t Polls;
    };
    // A ReadHeardDrops refused at once gives no progress calls. The StartEdits refusal comes after
    // two polls have completed the scan. The last case succeeds.
    const Case cases[] = {
        {10, {"scan-fail"}, 4, "RIO Master AutoScan", 4},
        {11, {}, 1000, "RIO Master AutoScan", 200},
        {12, {"status@0x0122=0x0500"}, 3, "Read Heard Rio Drop Config", 0},
        {13, {"status@0x0123=0x0500"}, 2, "Start Edits", 2},
        {14, {}, 2, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Last);
        SimOptions options = Module(c.Faults);
        options.NetworkPath = NETWORK_PROJECT;
        options.ScanPolls = c.ScanPolls;
        SimRunner sim("127.0.12." + std::to_string(c.Last), options);
        app.TelvaIp = (127u << 24) | (12u << 8) | c.Last;
        prompter.Boxes.clear();
        hooks.Polls.clear();
        hooks.BoxesBeforeScanEnded.clear();
        // An empty caption means the operation succeeds, so no answer is scripted.
        const bool failing = c.Caption[0] != '\0';
        if (failing) {
            prompter.Script({MsgAnswer::Ok});
        }
        auto context = Context();
        AutoConfigure(context);
        ASSERT_EQ(prompter.Boxes.size(), failing ? 1u : 0u);
        if (failing) {
            EXPECT_EQ(prompter.Boxes[0].Caption, c.Caption);
        }
        EXPECT_EQ(hooks.Polls.size(), c.Polls);
        // Exactly one entry, and it is 0: on every path the progress ended once and before any box
        // opened.
        EXPECT_EQ(hooks.BoxesBeforeScanEnded, std::vector<std::size_t>{0});
    }
}
