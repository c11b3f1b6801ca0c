// Tessick's log, as the user meets it, against an adapter on loopback
// (127.0.17.2 .. 127.0.17.9): File > Log to CSV... and Stop Logging, the
// status bar's file and rows, the panes and polling going on as without a
// log, and a log file that stops taking rows.

#include "AdapterDiagLog.h"
#include "CGlobView.h"
#include "CTessickApp.h"
#include "ExpectedScreens.h"
#include "FakeAdapter.h"
#include "ManualClock.h"
#include "RecordingScreen.h"
#include "support/RecordingShell.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace {

// Reads the whole file as bytes; the tests compare it with the header and rows built by the
// formatter itself.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The time of each reading is the calendar second it falls in, at .250.
class LoggingClock : public ManualClock {
  public:
    // Every reading falls at the same fixed calendar time except the second, which is Seconds
    // modulo 60, so Row below can rebuild the exact stamp the application wrote.
    DiagTime LocalTime() override {
        const int s = static_cast<int>(Seconds % 60);
        return DiagTime{2024, 5, 6, 7, 8, s, 250, 120};
    }
};

// Builds the expected text of one log row with the same formatter the application uses; prev is
// null for the first row of a log.
std::string Row(const GlobalDiagRecord& reading, const GlobalDiagRecord* prev, int second) {
    DiagLogLine line;
    FormatDiagLogRow(DiagTime{2024, 5, 6, 7, 8, second, 250, 120}, reading, prev, line);
    return std::string(line.Text());
}

// The mnemonic letter of a menu text, or 0.
QChar Mnemonic(const QString& text) {
    // Takes the letter after the first '&', upper-cased: "&File" gives 'F', while a text without
    // '&' or ending in it gives a null QChar.
    const qsizetype at = text.indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
}

class Logging : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        ASSERT_TRUE(logDir.isValid());
        // Both folders must exist, and the settings store is redirected before the application
        // starts, so any window settings it saves stay in the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }

    // The application is shut down here, before the adapter and the other members are destroyed.
    void TearDown() override { app.Exit(); }

    void StartAt(const std::string& address) {
        // The adapter must be listening and already hold the first reading when the application
        // starts.
        adapter = std::make_unique<FakeAdapter>(address.c_str());
        ASSERT_TRUE(adapter->Listening());
        adapter->SetRecord(FirstReading());
        ASSERT_TRUE(app.Start(address));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
        // The file dialog is replaced by one that returns chosen; an empty chosen acts as a
        // cancelled dialog.
        app.MainFrame()->SetLogFileChooser([this](QWidget*) { return chosen; });
    }

    // Advances both clock counters, runs the idle handler once and lets Qt deliver queued events;
    // in these tests each call leads to one diag read, as the read counts below check.
    void Read(const GlobalDiagRecord& record) {
        adapter->SetRecord(record);
        clock.Tick += 201;
        clock.Seconds += 1;
        app.MainFrame()->Monitor().OnIdle();
        QApplication::processEvents();
    }

    // Row 9 of the global pane is the Tx counter, and its first 17 characters are the label and
    // the six-wide value.
    std::string TxRow() { return std::string(Frame().GlobView()->ShownRow(9).substr(0, 17)); }
    int Second() const { return static_cast<int>(clock.Seconds % 60); }
    CMainFrame& Frame() { return *app.MainFrame(); }
    // A hidden status label counts as empty, so the tests need no separate visibility check.
    QString Status() { return Frame().LogStatus()->isVisible() ? Frame().LogStatus()->text() : ""; }

    QTemporaryDir settingsDir;
    QTemporaryDir logDir;
    QString chosen;
    LoggingClock clock;
    RecordingPrompter prompter;
    // app is declared after prompter and clock, which it takes by reference, so they are built
    // before it and outlive it.
    CTessickApp app{prompter, clock};
    std::unique_ptr<FakeAdapter> adapter;
};

// A copy of the reading with only Tx replaced, enough to make it differ from the last one logged.
GlobalDiagRecord Changed(GlobalDiagRecord r, std::uint16_t tx) {
    r.Tx = tx;
    return r;
}

} // namespace

TEST_F(Logging, LogToCsvWritesChangedReadingsUntilStopLogging) {
    StartAt("127.0.17.2");
    chosen = logDir.filePath("press.csv");
    const std::string path = chosen.toStdString();
    EXPECT_TRUE(Frame().LogAction()->isEnabled());
    EXPECT_FALSE(Frame().StopLogAction()->isEnabled());
    EXPECT_EQ(Status(), "");

    Frame().LogAction()->trigger();
    EXPECT_FALSE(Frame().LogAction()->isEnabled());
    EXPECT_TRUE(Frame().StopLogAction()->isEnabled());
    // Starting a log shows the file name without its folder and a zero count; the tooltip keeps
    // the full path.
    EXPECT_EQ(Status(), "Logging to press.csv: 0 rows");
    EXPECT_EQ(Frame().LogStatus()->toolTip(), chosen);

    const GlobalDiagRecord first = FirstReading();
    Read(first);
    const int firstSecond = Second();
    EXPECT_EQ(Status(), "Logging to press.csv: 1 row");
    // The panes are drawn as they are without a log.
    ExpectScreen(*Frame().GlobView(), GlobAfterFirstReading);
    // An unchanged reading adds no row, so the count stays at "1 row"; only the next, changed
    // reading makes it "2 rows".
    Read(first);
    EXPECT_EQ(Status(), "Logging to press.csv: 1 row");
    const GlobalDiagRecord second = Changed(first, 8);
    Read(second);
    const int secondSecond = Second();
    EXPECT_EQ(Status(), "Logging to press.csv: 2 rows");

    Frame().StopLogAction()->trigger();
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Frame().LogAction()->isEnabled());
    EXPECT_FALSE(Frame().StopLogAction()->isEnabled());
    // A reading after Stop Logging is still polled but not written, as the read count of 4 and the
    // file contents below confirm.
    Read(Changed(first, 9));

    EXPECT_EQ(adapter->DiagReads(), 4);
    EXPECT_TRUE(prompter.Boxes.empty());
    // The file holds the header, the first row with no previous reading, and the second row
    // formatted against the first, and nothing from the repeated or post-stop readings.
    EXPECT_EQ(ReadAll(path), std::string(DiagLogHeader()) + Row(first, nullptr, firstSecond) +
                                 Row(second, &first, secondSecond));
}

TEST_F(Logging, AFileThatStopsTakingRowsEndsTheLogAndTheMonitorGoesOn) {
    StartAt("127.0.17.3");
    chosen = logDir.filePath("full.csv");
    Frame().LogAction()->trigger();
    Read(FirstReading());
    ASSERT_EQ(Status(), "Logging to full.csv: 1 row");
    const std::string before = ReadAll(chosen.toStdString());

    // The file takes a few bytes more, not a whole row, as a disk filling up.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ turns a write past the size limit into a failed write with EFBIG instead of
    // ending the test process; the limit and the handler are restored right after the one reading.
    auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = before.size() + 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The error box is answered Ok by the scripted prompter.
    prompter.Script({MsgAnswer::Ok});
    Read(Changed(FirstReading(), 8));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{{"Unable to write '" + chosen.toStdString() +
                                             "': File too large\nLogging has stopped.",
                                         "Log to CSV", MsgButtons::Ok, MsgIcon::Stop}}));
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Frame().LogAction()->isEnabled());
    EXPECT_FALSE(Frame().StopLogAction()->isEnabled());
    // The file must hold exactly what it held before the failed row, with no part of that row left
    // in it.
    EXPECT_EQ(ReadAll(chosen.toStdString()), before);

    // The reading that could not be logged was shown, and polling goes on.
    EXPECT_EQ(TxRow(), "Tx       :      8");
    Read(Changed(FirstReading(), 9));
    EXPECT_EQ(TxRow(), "Tx       :      9");
    // Three reads: the logged first one, the one that failed to log, and one after logging
    // stopped.
    EXPECT_EQ(adapter->DiagReads(), 3);
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(Logging, APlaceThatCannotHoldALogSaysWhyAndNothingIsLogged) {
    StartAt("127.0.17.4");
    // Cancelling the dialog does nothing at all.
    chosen.clear();
    Frame().LogAction()->trigger();
    EXPECT_TRUE(prompter.Boxes.empty());

    // A folder as the chosen path makes opening fail, and the message carries the system's reason.
    chosen = logDir.path();
    prompter.Script({MsgAnswer::Ok});
    Frame().LogAction()->trigger();
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{
                                  {"Unable to open '" + chosen.toStdString() + "': Is a directory",
                                   "Log to CSV", MsgButtons::Ok, MsgIcon::Stop}}));
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Frame().LogAction()->isEnabled());
    EXPECT_FALSE(Frame().StopLogAction()->isEnabled());
    Read(FirstReading());
    // With no log running, the pane still draws the first reading as usual.
    ExpectScreen(*Frame().GlobView(), GlobAfterFirstReading);
}

TEST_F(Logging, NewMenuItemsTakeNoMnemonicAlreadyInUse) {
    StartAt("127.0.17.5");
    QList<QChar> bar;
    for (QAction* menu : Frame().menuBar()->actions()) {
        // Menu-bar titles must have distinct mnemonic letters; since Mnemonic gives a null QChar
        // for text without '&', at most one title may lack one.
        EXPECT_FALSE(bar.contains(Mnemonic(menu->text()))) << menu->text().toStdString();
        bar << Mnemonic(menu->text());
        QList<QChar> items;
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator()) {
                continue;
            }
            // The same rule holds within each menu, with separators skipped.
            EXPECT_FALSE(items.contains(Mnemonic(item->text()))) << item->text().toStdString();
            items << Mnemonic(item->text());
            // Only File > Exit has a key, Ctrl+Q, which nothing else takes.
            if (item == Frame().ExitAction()) {
                EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
                continue;
            }
            // Every item other than Exit must have no shortcut.
            EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
        }
    }
}
