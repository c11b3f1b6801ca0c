// Polling against an adapter on loopback (127.0.1.1 .. 127.0.1.19): when the
// module is read, what the panes are handed, and every failure box with what
// follows it.

#include "DiagMonitor.h"
#include "FakeAdapter.h"
#include "ManualClock.h"
#include "MonitorStartup.h"
#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Stands in for the main window: keeps every pair of records handed to the upper pane and counts
// lower-pane updates and close calls, so a test can see what each poll delivered without drawing
// anything.
class RecordingWindow : public MonitorWindow {
  public:
    // Current and previous are pushed together, so Shown[i] and Previous[i] always belong to the
    // same reading.
    void ShowGlobalDiag(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) override {
        Shown.push_back(cur);
        Previous.push_back(prev);
    }
    void ShowBtActivity(const GlobalDiagRecord&, const GlobalDiagRecord&) override { ++BtShown; }
    void CloseMainWindow() override { ++Closed; }

    std::vector<GlobalDiagRecord> Shown;
    std::vector<GlobalDiagRecord> Previous;
    int BtShown = 0;
    int Closed = 0;
};

// Zeroes every byte first, padding included, so two records built here differ only in Tx; RxGood
// stays 4 in all of them.
GlobalDiagRecord RecordWithTx(std::uint16_t tx) {
    GlobalDiagRecord r;
    std::memset(&r, 0, sizeof r);
    r.Tx = tx;
    r.RxGood = 4;
    return r;
}

// Gives 127.0.1.last as a host-order number: Loopback1(5) is 0x7F000105. A last above 255 would
// spill into the third part.
constexpr std::uint32_t Loopback1(unsigned last) {
    return 0x7F000100u | last;
}

// Members are built in declaration order, so everything the monitor is handed exists before it;
// the adapter is made per test in Start.
class Polling : public testing::Test {
  protected:
    // A connected monitor, as start-up leaves it.
    void Start(const char* address, unsigned last) {
        // The text address and last must name the same host: the adapter listens on the text,
        // while CheckModule connects to Loopback1(last).
        adapter = std::make_unique<FakeAdapter>(address);
        ASSERT_TRUE(adapter->Listening());
        adapter->SetRecord(RecordWithTx(7));
        ASSERT_EQ(connection.CheckModule(Loopback1(last)), "");
    }

    // The next idle check, 201 ms after the last one; newSecond moves the calendar on.
    void Idle(bool newSecond) {
        // 201 is the smallest step that makes a check due, because a check needs more than 200 ms;
        // without newSecond the check runs but reads nothing.
        clock.Tick += 201;
        if (newSecond) {
            clock.Seconds += 1;
        }
        monitor.OnIdle();
    }

    ModuleConnection connection{AdapterModuleSetting};
    ManualClock clock;
    RecordingPrompter prompter;
    RecordingWindow window;
    DiagMonitor monitor{connection, clock, prompter, window};
    std::unique_ptr<FakeAdapter> adapter;
};

// With no reading yet, every 16-bit field of the previous record is 0xFFFF, so the first real
// reading is compared against that (see Previous[0].Tx in the next test).
TEST_F(Polling, PreviousReadingStartsAsAllOnesAndCurrentAsZeros) {
    GlobalDiagRecord ones;
    std::memset(&ones, 0xFF, sizeof ones);
    GlobalDiagRecord zeros;
    std::memset(&zeros, 0, sizeof zeros);
    EXPECT_EQ(std::memcmp(&monitor.PrevDiag, &ones, sizeof ones), 0);
    EXPECT_EQ(std::memcmp(&monitor.CurDiag, &zeros, sizeof zeros), 0);
}

// Checks land at 201, 402, ... 1005 ms and all are due, but only the first one reads.
TEST_F(Polling, ChecksWithinOneSecondReadOnceAndTheNextSecondReadsAgain) {
    Start("127.0.1.1", 1);
    for (int i = 0; i < 5; ++i) {
        Idle(false);
    }
    ASSERT_EQ(adapter->DiagReads(), 1);
    ASSERT_EQ(window.Shown.size(), 1u);
    EXPECT_EQ(window.Shown[0].Tx, 7);
    EXPECT_EQ(window.Previous[0].Tx, 0xFFFF);
    EXPECT_EQ(window.BtShown, 1);

    adapter->SetRecord(RecordWithTx(12));
    Idle(true);
    EXPECT_EQ(adapter->DiagReads(), 2);
    ASSERT_EQ(window.Shown.size(), 2u);
    EXPECT_EQ(window.Shown[1].Tx, 12);
    EXPECT_EQ(window.Previous[1].Tx, 7); // what the panes compare against
    // After a reading, PrevDiag already holds it, so the next comparison is against Tx 12.
    EXPECT_EQ(monitor.PrevDiag.Tx, 12);
}

// The boundary is strict: 200 ms after the last check is not due even though the second has
// changed, and 201 ms is.
TEST_F(Polling, ChecksCloserThan200MillisecondsDoNotRead) {
    Start("127.0.1.2", 2);
    clock.Tick = 1000;
    monitor.OnIdle();
    ASSERT_EQ(adapter->DiagReads(), 1);
    clock.Seconds += 1;
    clock.Tick += 200;
    monitor.OnIdle();
    // The skipped check did not use up the new second: the read at +201 happens without moving the
    // calendar again.
    EXPECT_EQ(adapter->DiagReads(), 1);
    clock.Tick += 1;
    monitor.OnIdle();
    EXPECT_EQ(adapter->DiagReads(), 2);
}

// A successful clear is silent: the command reaches the module once, no box is shown and the
// window stays open.
TEST_F(Polling, ClearSendsTheCommandAndShowsNothing) {
    Start("127.0.1.3", 3);
    monitor.ClearDiagnostics();
    EXPECT_EQ(adapter->Clears(), 1);
    EXPECT_EQ(window.Closed, 0);
    EXPECT_TRUE(prompter.Boxes.empty());
}

TEST_F(Polling, FailedClearSaysWhyAndClosesTheWindow) {
    Start("127.0.1.4", 4);
    // The test expects this status to produce the RUN-mode text below; the one box is answered Ok.
    adapter->SetClearStatus(0x0300);
    prompter.Script({MsgAnswer::Ok});
    monitor.ClearDiagnostics();
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{{"Operation Not Allowed in RUN mode",
                                                         "Clear Diagnostic Counters",
                                                         MsgButtons::Ok, MsgIcon::None}}));
    EXPECT_EQ(window.Closed, 1);
    // Nothing is read once the window is closing.
    Idle(true);
    // Start reads nothing itself, so zero here also shows that the new second after closing
    // brought no read.
    EXPECT_EQ(adapter->DiagReads(), 0);
}

TEST_F(Polling, ConnectionClosedByTheModuleEndsAtTheNextPoll) {
    Start("127.0.1.5", 5);
    Idle(true);
    ASSERT_EQ(adapter->DiagReads(), 1);
    adapter->CloseConnection();
    prompter.Script({MsgAnswer::Ok});
    // The close notification arrives between events; the check after it finds
    // the connection gone before any command is sent.
    for (int i = 0; i < 200 && window.Closed == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Idle(true);
    }
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{{"TELVA TCP Connection Closed Unexpectedly",
                                                         "TELVA Diagnostics Update", MsgButtons::Ok,
                                                         MsgIcon::None}}));
    EXPECT_EQ(window.Closed, 1);
    EXPECT_EQ(window.Shown.size(), 1u);
}

// The reset is reported on the read itself with Retry and Cancel; after Retry the next poll finds
// the connection gone and shows the Ok-only closed box.
TEST_F(Polling, ConnectionResetDuringAReadEndsAtTheRetry) {
    Start("127.0.1.8", 8);
    adapter->ResetOnDiagRead();
    prompter.Script({MsgAnswer::Retry, MsgAnswer::Ok});
    Idle(true);
    Idle(true);
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{
                  {"TCP Receive Error 'Connection reset by peer' (10054)", "Global Diag Read Error",
                   MsgButtons::RetryCancel, MsgIcon::None},
                  {"TELVA TCP Connection Closed Unexpectedly", "TELVA Diagnostics Update",
                   MsgButtons::Ok, MsgIcon::None}}));
    EXPECT_EQ(window.Closed, 1);
}

TEST_F(Polling, ReadTimeoutAsksAgainEachTimeRetryIsChosen) {
    Start("127.0.1.6", 6);
    // A silent module makes each read time out; both boxes are answered Retry.
    adapter->SetAnswering(false);
    prompter.Script({MsgAnswer::Retry, MsgAnswer::Retry});
    Idle(true);
    Idle(false); // same second: no second read, no second box
    Idle(true);
    RecordedBox timeout{"TELVA Command Timeout", "Global Diag Read Error", MsgButtons::RetryCancel,
                        MsgIcon::None};
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{timeout, timeout}));
    EXPECT_EQ(window.Closed, 0);
    EXPECT_TRUE(window.Shown.empty());

    // A timeout leaves the connection open: the module answering again is read.
    adapter->SetAnswering(true);
    Idle(true);
    EXPECT_EQ(window.Shown.size(), 1u);
}

// Cancel on the read-error box ends monitoring: the window is closed and the monitor reports
// Closing.
TEST_F(Polling, CancelAfterAReadErrorClosesTheWindow) {
    Start("127.0.1.7", 7);
    adapter->SetAnswering(false);
    prompter.Script({MsgAnswer::Cancel});
    Idle(true);
    EXPECT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(window.Closed, 1);
    EXPECT_TRUE(monitor.Closing());
}

// Start-up, before any polling.
struct StartCase {
    const char* CommandLine;
    std::vector<RecordedBox> Boxes;
};

// Empty text, a name and the all-ones address all get the same box, and none of them connects.
TEST(MonitorStart, CommandLinesThatAreNoAddressEndTheProgram) {
    const RecordedBox invalid{"Invalid Command Line IP Address", "TELVA IP Check", MsgButtons::Ok,
                              MsgIcon::None};
    for (const char* commandLine : {"", "telva-adapter", "255.255.255.255"}) {
        ModuleConnection connection(AdapterModuleSetting);
        RecordingPrompter prompter;
        prompter.Script({MsgAnswer::Ok});
        MonitoredModule module;
        EXPECT_FALSE(StartMonitoring(commandLine, connection, prompter, module)) << commandLine;
        EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{invalid}) << commandLine;
        EXPECT_EQ(connection.ConnectedAddress(), 0u);
    }
}

// 0.0.0.0 reads as an address but names no module: the identity check says
// so with its text for an address not configured, and connects nowhere.
TEST(MonitorStart, AddressZeroIsAnAddressNotConfigured) {
    ModuleConnection connection(AdapterModuleSetting);
    RecordingPrompter prompter;
    prompter.Script({MsgAnswer::Ok});
    MonitoredModule module;
    EXPECT_FALSE(StartMonitoring("0.0.0.0", connection, prompter, module));
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{
                                  {"Unable to Connect to TELVA Module (Check IP Configuration)",
                                   "TELVA IP Check", MsgButtons::Ok, MsgIcon::Stop}}));
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
}

// A module reporting type 25 instead of the fake's default 26 is refused with the Stop icon.
TEST(MonitorStart, ScannerFirmwareIsRefused) {
    FakeAdapter scanner("127.0.1.10");
    ASSERT_TRUE(scanner.Listening());
    scanner.SetModuleType(25);
    ModuleConnection connection(AdapterModuleSetting);
    RecordingPrompter prompter;
    prompter.Script({MsgAnswer::Ok});
    MonitoredModule module;
    EXPECT_FALSE(StartMonitoring("127.0.1.10", connection, prompter, module));
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{
                  {"ERROR: TELVA-AB-RIO-SCAN Module Found (Expected TELVA-AB-RIO-VOZI)",
                   "TELVA IP Check", MsgButtons::Ok, MsgIcon::Stop}}));
}

TEST(MonitorStart, NoModuleAtTheAddressShowsTheConnectText) {
    ModuleConnection connection(AdapterModuleSetting);
    RecordingPrompter prompter;
    prompter.Script({MsgAnswer::Ok});
    MonitoredModule module;
    EXPECT_FALSE(StartMonitoring("127.0.1.11", connection, prompter, module));
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0].Text, "TCP Connect Error=Connection refused (10061)\r\n");
    EXPECT_EQ(prompter.Boxes[0].Caption, "TELVA IP Check");
    EXPECT_EQ(prompter.Boxes[0].Icon, MsgIcon::Stop);
}

TEST(MonitorStart, AdapterGivesItsNameAndAddress) {
    FakeAdapter adapter("127.0.1.12");
    ASSERT_TRUE(adapter.Listening());
    adapter.SetModuleName(std::string(32, 'N')); // fills the field, no NUL
    ModuleConnection connection(AdapterModuleSetting);
    RecordingPrompter prompter;
    MonitoredModule module;
    // Octal and hexadecimal parts reach the same module.
    EXPECT_TRUE(StartMonitoring("0177.0.1.0xc", connection, prompter, module));
    EXPECT_EQ(module.Address, 0x7F00010Cu);
    // The name comes back as all 32 characters, with nothing read past the field.
    EXPECT_EQ(module.Name, std::string(32, 'N'));
    EXPECT_EQ(connection.ConnectedAddress(), 0x7F00010Cu);
}

} // namespace
