// Tessick as the user meets it, on the offscreen platform against an adapter
// on loopback (127.0.1.20 .. 127.0.1.39, 127.0.12.2 .. 127.0.12.3, 127.0.27.40): start-up and
// its failures, title, menus, toolbar and status bar, the guide and File > Exit, the two panes
// after each reading compared character by character, and the window settings.

#include "CBtView.h"
#include "CGlobView.h"
#include "CTessickApp.h"
#include "ExpectedScreens.h"
#include "FakeAdapter.h"
#include "HelpWindow.h"
#include "ManualClock.h"
#include "RecordingScreen.h"
#include "ScreenPixels.h"
#include "TessickSettings.h"
#include "support/RecordingShell.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QWhatsThis>
#include <QWindow>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Counts the paint events a pane's viewport receives.
class PaintCounter : public QObject {
  public:
    int Count = 0;
    // The union of every painted region, for checking exactly which cells were repainted.
    QRegion Painted;

  protected:
    // Returns false so the paint still reaches the viewport; the filter only watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Count;
            Painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Members are built in declaration order, so the clock and prompter exist before the app that is
// handed them; TearDown calls Exit, which also writes the window settings (see the last test).
class Tessick : public testing::Test {
  protected:
    // Both settings formats point into a temporary directory, so tests neither read nor leave real
    // saved window rectangles.
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }

    void TearDown() override { app.Exit(); }

    // An adapter at 127.0.1.<last> and Tessick started against it.
    void StartAgainst(unsigned last, const GlobalDiagRecord& first = FirstReading()) {
        StartAt("127.0.1." + std::to_string(last), first);
    }

    void StartAt(const std::string& address, const GlobalDiagRecord& first = FirstReading()) {
        // The name set here appears in the window title; the record becomes the module's first
        // answer.
        adapter = std::make_unique<FakeAdapter>(address.c_str());
        ASSERT_TRUE(adapter->Listening());
        adapter->SetModuleName("Line 2 Adapter");
        adapter->SetRecord(first);
        ASSERT_TRUE(app.Start(address));
        ASSERT_NE(app.MainFrame(), nullptr);
        // Waits until the window is exposed, so later paint counts and screen grabs see a shown
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
    }

    // The next reading, as the idle check after the calendar second changes.
    void Read(const GlobalDiagRecord& record) {
        // Ticks +201 and the second +1 make the check due and the second new, so each Read costs
        // exactly one diagnostics read; processEvents lets the repaints run.
        adapter->SetRecord(record);
        clock.Tick += 201;
        clock.Seconds += 1;
        app.MainFrame()->Monitor().OnIdle();
        QApplication::processEvents();
    }

    CGlobView& Glob() { return *app.MainFrame()->GlobView(); }
    CBtView& Bt() { return *app.MainFrame()->BtView(); }

    QTemporaryDir settingsDir;
    ManualClock clock;
    RecordingPrompter prompter;
    CTessickApp app{prompter, clock};
    std::unique_ptr<FakeAdapter> adapter;
};

// Each refused line destroys the window again and leaves one Invalid box, three in all.
TEST_F(Tessick, CommandLinesThatAreNoAddressEndBeforePolling) {
    for (const char* commandLine : {"", "telva-adapter.plant.local", "255.255.255.255"}) {
        prompter.Script({MsgAnswer::Ok});
        EXPECT_FALSE(app.Start(commandLine)) << commandLine;
        EXPECT_EQ(app.MainFrame(), nullptr) << "the window is destroyed again";
    }
    const RecordedBox invalid{"Invalid Command Line IP Address", "TELVA IP Check", MsgButtons::Ok,
                              MsgIcon::None};
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{invalid, invalid, invalid}));
}

// A type-25 module is refused before the window is kept, and the fake logged only the identity
// command.
TEST_F(Tessick, ScannerModuleEndsTheProgram) {
    FakeAdapter scanner("127.0.1.20");
    ASSERT_TRUE(scanner.Listening());
    scanner.SetModuleType(25);
    prompter.Script({MsgAnswer::Ok});
    EXPECT_FALSE(app.Start("127.0.1.20"));
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{
                  {"ERROR: TELVA-AB-RIO-SCAN Module Found (Expected TELVA-AB-RIO-VOZI)",
                   "TELVA IP Check", MsgButtons::Ok, MsgIcon::Stop}}));
    // Nothing but the identity was asked.
    EXPECT_EQ(scanner.Commands(), std::vector<std::uint16_t>{0x0101});
}

// Menus are read from the menu bar in order, with each menu's items appended to one list.
TEST_F(Tessick, WindowTitleMenusToolbarAndStatusBar) {
    StartAgainst(21);
    CMainFrame& frame = *app.MainFrame();
    // The title is the module's name followed by the program's fixed text.
    EXPECT_EQ(frame.windowTitle(), "Line 2 Adapter - TELVA-RIO-VOZI Varrick");
    EXPECT_TRUE(frame.isVisible());

    QStringList menus;
    QStringList items;
    for (QAction* menu : frame.menuBar()->actions()) {
        menus << menu->text();
        for (QAction* item : menu->menu()->actions()) {
            items << item->text();
        }
    }
    EXPECT_EQ(menus, (QStringList{"&File", "&Actions", "&View", "&Help"}));
    // The empty text is the separator between Stop Logging and Exit.
    EXPECT_EQ(items,
              (QStringList{"&Log to CSV...", "&Stop Logging", "", "E&xit", "&Clear Diagnostics",
                           "&Toolbar", "&Status Bar", "&Help Topics", "&About Tessick..."}));
    EXPECT_EQ(frame.ClearAction()->statusTip(), "Clear Diagnostic Counters");
    EXPECT_EQ(frame.ClearAction()->toolTip(), "Clear Diag Counters");

    QToolBar* toolBar = frame.findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    QList<QAction*> tools = toolBar->actions();
    // Four tool actions: Clear, a separator, context help and About.
    ASSERT_EQ(tools.size(), 4);
    EXPECT_EQ(tools[0], frame.ClearAction());
    EXPECT_TRUE(tools[1]->isSeparator());
    // The context-help button puts the window into "What's This?" mode.
    tools[2]->trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // Leaves the mode again so later checks are not made in What's This mode.
    QWhatsThis::leaveWhatsThisMode();
    EXPECT_EQ(tools[3], frame.AboutAction());

    QStringList indicators;
    // Only labels with text count as indicators; the empty ones are skipped.
    for (QLabel* label : frame.statusBar()->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            indicators << label->text();
        }
    }
    EXPECT_TRUE(indicators.contains("CAP"));
    EXPECT_TRUE(indicators.contains("NUM"));
    EXPECT_TRUE(indicators.contains("SCRL"));

    // View menu toggles hide and show the bars.
    QAction* toolBarItem = frame.menuBar()->actions()[2]->menu()->actions()[0];
    // View is the third menu; its first item toggles the toolbar and its second the status bar.
    toolBarItem->trigger();
    EXPECT_FALSE(toolBar->isVisible());
    toolBarItem->trigger();
    EXPECT_TRUE(toolBar->isVisible());
    QAction* statusItem = frame.menuBar()->actions()[2]->menu()->actions()[1];
    statusItem->trigger();
    EXPECT_FALSE(frame.statusBar()->isVisible());
}

TEST_F(Tessick, HelpTopicsShowsTheGuideAndFileExitCloses) {
    StartAt("127.0.27.40");
    CMainFrame& frame = *app.MainFrame();
    frame.HelpTopicsAction()->trigger();
    auto* help = frame.findChild<CHelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Tessick Help");
    EXPECT_TRUE(help->Browser()->toPlainText().contains("Tessick user guide"));
    help->close();
    // Opening the guide again after closing it reuses the same window: one help child before and
    // after.
    frame.HelpTopicsAction()->trigger();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(frame.findChildren<CHelpWindow*>().size(), 1);

    // Ctrl+Q is Exit's shortcut; triggering it hides the frame.
    EXPECT_EQ(frame.ExitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    frame.ExitAction()->trigger();
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(Tessick, PanesFollowTheReadingsCharacterByCharacter) {
    StartAgainst(22);
    // Before the first reading only the labels are there.
    EXPECT_EQ(std::string(Glob().ShownRow(9)), "Tx       :" + std::string(56, ' '));

    Read(FirstReading());
    ExpectScreen(Glob(), GlobAfterFirstReading);
    ExpectScreen(Bt(), BtAfterFirstReading);

    // A steady module: read, but nothing is drawn.
    PaintCounter globPaints;
    PaintCounter btPaints;
    // The counters are attached after the first reading, so only paints from later readings count.
    Glob().viewport()->installEventFilter(&globPaints);
    Bt().viewport()->installEventFilter(&btPaints);
    Read(FirstReading());
    // The steady module is still read, the second read overall, yet neither pane gets a paint
    // event.
    EXPECT_EQ(adapter->DiagReads(), 2);
    EXPECT_EQ(globPaints.Count, 0);
    EXPECT_EQ(btPaints.Count, 0);

    // One counter from 7 to 12 repaints its six cells and the one on either
    // side (where a glyph may reach), nothing else.
    GlobalDiagRecord r = FirstReading();
    r.Tx = 12;
    Read(r);
    // Row 9 has the ten-character label, a blank at column 10 and the six value cells at 11 to 16;
    // the region is columns 10 to 17, eight cells wide.
    EXPECT_EQ(globPaints.Painted, QRegion(10 * Glob().CharWidth(), 9 * Glob().CharHeight(),
                                          8 * Glob().CharWidth(), Glob().CharHeight()));
    EXPECT_EQ(btPaints.Count, 0);

    r.PrtclMsk = 0x00A5;
    // Bit 4 is rack 1, start group 0 (rack times 4 plus group over 2), so it shows as the 1 at
    // column 3 of screen row 3, the 0: row.
    r.RackStatusBits[0] = 1u << 4;
    // The indices are octal, rack 35 and rack 40; bits 0 and 1 become RR at the start of rack 35's
    // sixteen cells, and bit 15 becomes a W at the end of rack 40's.
    r.Rack[035].BtrBits = 0x0003;
    r.Rack[040].BtwBits = 0x8000;
    Read(r);
    std::vector<std::string> glob = GlobAfterFirstReading;
    glob[9] = "Tx       :     12";
    glob[16] = "PrtclMsk :   00a5";
    glob[3] = "0:-1" + std::string(61, '-');
    ExpectScreen(Glob(), glob);
    std::vector<std::string> bt = BtAfterFirstReading;
    bt[33] = "35: RR-------------- " + D16 + " 75:" + D16 + " " + D16;
    bt[4] = " 0: " + D16 + " " + D16 + " 40:" + D16 + " ---------------W";
    ExpectScreen(Bt(), bt);

    // Clear, then the next reading redraws every counter that was nonzero.
    app.MainFrame()->ClearAction()->trigger();
    EXPECT_EQ(adapter->Clears(), 1);
    GlobalDiagRecord cleared = r;
    cleared.Tx = cleared.RxGood = cleared.RxAbort = cleared.PrtclErr = 0;
    cleared.UpdAvg = cleared.UpdMin = cleared.UpdMax = 0;
    Read(cleared);
    ExpectScreen(Glob(), {
                             "Rack Status Table (Start I/O Group Only)",
                             "          1111111122222222333333334444444455555555666666667777777",
                             "  012345670123456701234567012345670123456701234567012345670123456",
                             "0:-1" + std::string(61, '-'),
                             "2:" + D63,
                             "4:" + D63,
                             "6:" + D63,
                             "",
                             "Global Diag Counters",
                             "Tx       :      0",
                             "RxGood   :      0",
                             "RxTout   :      0",
                             "RxBadCrc :      0",
                             "RxNoise  :      0",
                             "RxAbort  :      0",
                             "PrtclErr :      0",
                             "PrtclMsk :   00a5",
                             "UpdAvg   :      0",
                             "UpdMin   :      0",
                             "UpdMax   :      0",
                         });
    // The rack bits are not counters, so the lower pane keeps its last screen.
    ExpectScreen(Bt(), bt);
}

// What the window shows after each reading equals a full redraw of both panes.
TEST_F(Tessick, PanesOnScreenMatchAFullRedrawAfterEachReading) {
    StartAt("127.0.12.2");
    QApplication::processEvents();
    // Each reading keeps the changes of the ones before it; the last is the record after a clear.
    GlobalDiagRecord r = FirstReading();
    std::vector<GlobalDiagRecord> readings;
    readings.push_back(r); // the first reading after start
    r.Tx = 12;
    r.Rack[040].BtwBits = 0x8000;
    readings.push_back(r);
    r.RackStatusBits[0] = 1u << 3;
    readings.push_back(r);
    r.RackStatusBits[0] = 1u << 1;
    readings.push_back(r);
    r.Tx = r.RxGood = r.PrtclErr = r.UpdAvg = r.UpdMin = r.UpdMax = 0;
    readings.push_back(r); // after Clear Diagnostics
    for (std::size_t i = 0; i < readings.size(); ++i) {
        SCOPED_TRACE("reading " + std::to_string(i + 1));
        Read(readings[i]);
        QApplication::processEvents();
        // Both panes, after the partial repaints of each reading, must equal a full redraw of
        // their grids.
        EXPECT_EQ(ScreenVersusRedraw(Glob()), "");
        EXPECT_EQ(ScreenVersusRedraw(Bt()), "");
    }
}

// CAP, NUM and SCRL light while their lock is on (offscreen: followed from
// the keys pressed in the window).
TEST_F(Tessick, LockIndicatorsFollowTheLockKeys) {
    StartAt("127.0.12.3");
    QWindow* window = app.MainFrame()->windowHandle();
    QStatusBar* bar = app.MainFrame()->statusBar();
    // Lit means enabled; labels are found by object name and listed in the order CAP, NUM, SCRL.
    auto lit = [&] {
        std::string on;
        for (const char* name : {"CAP", "NUM", "SCRL"}) {
            auto* label = bar->findChild<QLabel*>(name);
            if (label && label->isEnabled()) {
                on += on.empty() ? name : std::string(" ") + name;
            }
        }
        return on;
    };
    EXPECT_EQ(lit(), "");
    // Each click toggles its lock: NUM on, then CAP and SCRL on, then NUM and SCRL off, leaving
    // CAP.
    QTest::keyClick(window, Qt::Key_NumLock);
    EXPECT_EQ(lit(), "NUM");
    QTest::keyClick(window, Qt::Key_CapsLock);
    QTest::keyClick(window, Qt::Key_ScrollLock);
    EXPECT_EQ(lit(), "CAP NUM SCRL");
    QTest::keyClick(window, Qt::Key_NumLock);
    QTest::keyClick(window, Qt::Key_ScrollLock);
    EXPECT_EQ(lit(), "CAP");
}

TEST_F(Tessick, IdleTimerPollsOncePerSecond) {
    StartAgainst(23);
    // Tick 1000 makes the first check due; waiting four idle intervals lets the real timer fire
    // it.
    clock.Tick = 1000;
    QTest::qWait(4 * CMainFrame::IdleIntervalMs);
    EXPECT_EQ(adapter->DiagReads(), 1);
    ExpectScreen(Glob(), GlobAfterFirstReading);

    // Checks keep coming, but the second has not changed.
    for (int i = 0; i < 5; ++i) {
        // Each step makes a check due, but with the second unchanged none of them reads.
        clock.Tick += 201;
        QTest::qWait(2 * CMainFrame::IdleIntervalMs);
    }
    EXPECT_EQ(adapter->DiagReads(), 1);

    clock.Seconds += 1;
    clock.Tick += 201;
    QTest::qWait(4 * CMainFrame::IdleIntervalMs);
    EXPECT_EQ(adapter->DiagReads(), 2);
}

TEST_F(Tessick, CancelAfterReadErrorClosesTheWindow) {
    StartAgainst(24);
    adapter->SetAnswering(false);
    prompter.Script({MsgAnswer::Cancel});
    // A silent module times out the read; Cancel on the box hides the frame.
    Read(FirstReading());
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{{"TELVA Command Timeout", "Global Diag Read Error",
                                         MsgButtons::RetryCancel, MsgIcon::None}}));
    EXPECT_FALSE(app.MainFrame()->isVisible());
}

TEST_F(Tessick, WindowRectangleComesFromAndGoesToTheSettings) {
    // Rectangles are stored as left, top, right and bottom: 700 - 100 and 620 - 120 give a 600 by
    // 500 window, and 500 by 400 at 40, 50 is saved as right 540, bottom 450.
    WriteWindowSettings({100, 120, 700, 620});
    StartAgainst(25);
    EXPECT_EQ(app.MainFrame()->geometry(), QRect(100, 120, 600, 500));
    app.MainFrame()->setGeometry(40, 50, 500, 400);
    // Exit writes the current geometry back as a rectangle.
    app.Exit();
    EXPECT_EQ(ReadWindowSettings(), (WindowRect{40, 50, 540, 450}));
}

TEST_F(Tessick, RectangleOnNoScreenFallsBackToTheDefault) {
    // A saved rectangle on no screen gives the default 460 by 430 at 20, 20, stored back as right
    // 480, bottom 450.
    WriteWindowSettings({9000, 9000, 9400, 9300});
    StartAgainst(26);
    EXPECT_EQ(app.MainFrame()->geometry(), QRect(20, 20, 460, 430));
    app.Exit();
    EXPECT_EQ(ReadWindowSettings(), (WindowRect{20, 20, 480, 450}));
}

// A settings file anyone may write: a window of gigapixels, or edges at the
// ends of the int range, must give a window on the screen, not gigabytes of
// backing store or an overflow (127.0.13.3).
TEST_F(Tessick, HostileSavedRectangleGivesAWindowOnTheScreen) {
    const int Min = std::numeric_limits<int>::min();
    const int Max = std::numeric_limits<int>::max();
    // Oversized rectangles expect the available area's size; inverted or far-off ones expect the
    // default.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect defaultWindow(20, 20, 460, 430);
    struct Case {
        WindowRect Saved;
        QRect Window;
    };
    const Case cases[] = {
        {{0, 0, 40000, 40000}, area},
        {{20, 20, 1000000000, 1000000000}, area},
        {{Min, Min, Max, Max}, area},
        {{Max, Max, Min, Min}, defaultWindow},
        {{Min, Min, Min + 400, Min + 300}, defaultWindow},
    };
    adapter = std::make_unique<FakeAdapter>("127.0.13.3");
    ASSERT_TRUE(adapter->Listening());
    // The same adapter serves every case; each start reads the saved rectangle just written, and
    // Exit ends that run.
    for (const Case& c : cases) {
        WriteWindowSettings(c.Saved);
        ASSERT_TRUE(app.Start("127.0.13.3"));
        // The platform may still shift a window by its frame; the size is ours.
        const QRect window = app.MainFrame()->geometry();
        EXPECT_EQ(window.size(), c.Window.size()) << c.Saved.Left << "," << c.Saved.Top;
        EXPECT_TRUE(area.contains(window.topLeft())) << c.Saved.Left << "," << c.Saved.Top;
        app.Exit();
    }
}

// A failed start still writes settings on Exit: WinMaxY is the default bottom, 20 + 430 = 450.
TEST_F(Tessick, SettingsAreWrittenEvenWhenStartUpFails) {
    prompter.Script({MsgAnswer::Ok});
    EXPECT_FALSE(app.Start(""));
    app.Exit();
    QSettings raw(QStringLiteral("Brenmoor"), QStringLiteral("TELVA-AB-RIO"));
    EXPECT_EQ(raw.value("TelvaAbRioTessick/Settings/WinMaxY").toInt(), 450);
}

} // namespace
