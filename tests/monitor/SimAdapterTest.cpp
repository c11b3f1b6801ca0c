// telva-sim playing an adapter (127.0.1.40 .. 127.0.1.49): its diagnostic
// record moves each second, clears, or stays still; and Tessick against it.

#include "CGlobView.h"
#include "CTessickApp.h"
#include "ExpectedScreens.h"
#include "ManualClock.h"
#include "RecordingScreen.h"
#include "SimRunner.h"
#include "support/RecordingShell.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Options for the simulator as an adapter; steady keeps the record still, and faults are passed
// through as given.
SimOptions Adapter(bool steady, std::vector<std::string> faults = {}) {
    SimOptions options;
    options.Type = "adapter";
    options.Name = "Sim Adapter";
    options.Steady = steady;
    options.Faults = std::move(faults);
    return options;
}

constexpr std::uint32_t Loopback1(unsigned last) {
    return 0x7F000100u | last;
}

// Reads into a byte buffer the size of the record, then copies it into the struct.
GlobalDiagRecord Read(ModuleConnection& connection) {
    GlobalDiagRecord record;
    std::uint8_t bytes[sizeof record];
    EXPECT_EQ(connection.ReadGlobalDiag(bytes), "");
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

// A 1300 ms wait spans at least one change of second on the simulator, and over it the counters
// must grow by at least 58.
TEST(SimAdapter, RecordMovesEachSecondAndClearZeroesTheCounters) {
    SimRunner sim("127.0.1.40", Adapter(false));
    ModuleConnection connection(AdapterModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback1(40)), "");
    GlobalDiagRecord before = Read(connection);
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    GlobalDiagRecord after = Read(connection);
    EXPECT_GE(after.Tx, before.Tx + 58);
    EXPECT_GE(after.RxGood, before.RxGood + 58);
    // The status bit index is rack times 4 plus start group over 2: group 4 of rack 2 is bit 10.
    EXPECT_TRUE(RackStatusBit(after, 2 * 4 + 0)); // rack 2, start group 0
    EXPECT_TRUE(RackStatusBit(after, 2 * 4 + 2)); // rack 2, start group 4
    EXPECT_NE(after.Rack[2].BtrBits, 0);

    // Clearing zeroes the counters but keeps the rack status bits, the first 32 bytes compared
    // below; Tx may already be up to 58 again if a second passes between clear and read.
    ASSERT_EQ(connection.ClearDiagCounters(), "");
    GlobalDiagRecord cleared = Read(connection);
    EXPECT_LE(cleared.Tx, 58); // a tick may fall between clear and read
    EXPECT_LT(cleared.Tx, after.Tx);
    EXPECT_EQ(std::memcmp(cleared.RackStatusBits, after.RackStatusBits, 32), 0);
}

// The record is written into the simulator before connecting; a steady module returns exactly
// those bytes on both reads, 1300 ms apart.
TEST(SimAdapter, SteadyModuleKeepsItsRecord) {
    SimRunner sim("127.0.1.41", Adapter(true));
    GlobalDiagRecord set = FirstReading();
    std::memcpy(sim.Module().DiagRecord.data(), &set, sizeof set);
    ModuleConnection connection(AdapterModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback1(41)), "");
    GlobalDiagRecord first = Read(connection);
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    GlobalDiagRecord second = Read(connection);
    EXPECT_EQ(std::memcmp(&first, &set, sizeof set), 0);
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
}

// A scanner-type simulator answers identity but refuses both adapter commands with Bad Command.
TEST(SimAdapter, ScannerRefusesTheAdapterCommands) {
    SimOptions scanner;
    scanner.Type = "scanner";
    SimRunner sim("127.0.1.42", scanner);
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback1(42)), "");
    std::uint8_t bytes[sizeof(GlobalDiagRecord)];
    EXPECT_EQ(connection.ReadGlobalDiag(bytes), "Bad Command");
    EXPECT_EQ(connection.ClearDiagCounters(), "Bad Command");
}

// Settings paths point at a temporary directory for both formats, so the app's saved window never
// touches the user's real settings.
class TessickOnSim : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    void TearDown() override { app.Exit(); }

    // Moving ticks by 201 and the second by one makes every Poll a read.
    void Poll() {
        clock.Tick += 201;
        clock.Seconds += 1;
        app.MainFrame()->Monitor().OnIdle();
        QApplication::processEvents();
    }

    QTemporaryDir settingsDir;
    ManualClock clock;
    RecordingPrompter prompter;
    CTessickApp app{prompter, clock};
};

// ClearLines drops the identity and first-reading traffic; two more polls against an unchanged
// record must show just two ReadGlobalDiag commands and the same screen.
TEST_F(TessickOnSim, SteadySimulatorCostsOneCommandPerReading) {
    SimRunner sim("127.0.1.43", Adapter(true));
    GlobalDiagRecord set = FirstReading();
    std::memcpy(sim.Module().DiagRecord.data(), &set, sizeof set);
    ASSERT_TRUE(app.Start("127.0.1.43"));
    EXPECT_EQ(app.MainFrame()->windowTitle(), "Sim Adapter - TELVA-RIO-VOZI Varrick");
    Poll();
    ExpectScreen(*app.MainFrame()->GlobView(), GlobAfterFirstReading);
    sim.ClearLines();
    Poll();
    Poll();
    EXPECT_EQ(sim.Lines(),
              (std::vector<std::string>{"0x012C ReadGlobalDiag", "0x012C ReadGlobalDiag"}));
    ExpectScreen(*app.MainFrame()->GlobView(), GlobAfterFirstReading);
}

TEST_F(TessickOnSim, SimulatorClosingTheConnectionEndsTessick) {
    // Identity and one reading are answered, then the module drops the line.
    SimRunner sim("127.0.1.44", Adapter(true, {"close-after=2"}));
    ASSERT_TRUE(app.Start("127.0.1.44"));
    Poll();
    prompter.Script({MsgAnswer::Ok});
    // Polls every 5 ms, for at most 200 rounds, until the frame hides; the one box is answered Ok.
    for (int i = 0; i < 200 && app.MainFrame()->isVisible(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Poll();
    }
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{{"TELVA TCP Connection Closed Unexpectedly",
                                                         "TELVA Diagnostics Update", MsgButtons::Ok,
                                                         MsgIcon::None}}));
    EXPECT_FALSE(app.MainFrame()->isVisible());
}

} // namespace
