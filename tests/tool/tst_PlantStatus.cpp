// Corvane's Tools > Plant Status against telva-sim on loopback (127.0.30.60
// .. 127.0.30.69): the menu item, the list of every module with its state,
// Save Report, a double click that opens a scanner's project as File > Open
// does, and Cancel. The run changes neither the open document nor a module.

#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "MainFrame.h"
#include "PlantFile.h"
#include "PlantStatusDialog.h"
#include "SimRunner.h"
#include "support/EditingCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
const char* const ExampleProject = TELVA_SOURCE_DIR "/examples/Press-Line-4.TelvaAbRioScan";

// Builds the host-order value of 127.0.30.last with a zero second octet; for example, 60 gives
// 0x7F000000 | 0x1E00 | 0x3C = 0x7F001E3C. It must name the same address as TestAddressText,
// because the simulator listens on the text form and the download uses this number.
std::uint32_t TestAddress(unsigned last) {
    return (127u << 24) | (30u << 8) | last;
}
// Dotted form of TestAddress. The plant file and the simulators use it, so the expected rows show
// these same strings.
std::string TestAddressText(unsigned last) {
    return "127.0.30." + std::to_string(last);
}

// The type defaults to "scanner". Faults are passed on as given, for example {"stall"} for a
// module that keeps a check running until it times out.
SimOptions Module(const std::string& name, const std::string& type = "scanner",
                  std::vector<std::string> faults = {}) {
    SimOptions options;
    options.Name = name;
    options.Type = type;
    options.Faults = std::move(faults);
    return options;
}

// Binary mode keeps the bytes exactly as stored, so the report and the example can be searched and
// edited by byte offset.
std::string ReadWhole(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// QVERIFY inside a void helper returns from the helper only. A failed open marks the test failed,
// but the caller carries on without the file.
void WriteWhole(const QString& path, const std::string& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// Every row as "name | address | state | differences", and the state's colour.
QStringList Rows(const PlantStatusDialog& dialog) {
    QStringList rows;
    QTreeWidget* list = dialog.List();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c) {
            cells << list->topLevelItem(r)->text(c);
        }
        // Column 2 holds the state, and QColor::name() gives "#rrggbb". This lets the colour be
        // compared as part of each row string.
        rows << cells.join(" | ") + " | " + list->topLevelItem(r)->foreground(2).color().name();
    }
    return rows;
}

// Emits the signal directly on column 0 instead of simulating a mouse. The dialog's handler runs
// at once, inside the caller's frame.
void DoubleClick(PlantStatusDialog& dialog, int row) {
    QTreeWidget* list = dialog.List();
    emit list->itemDoubleClicked(list->topLevelItem(row), 0);
}
} // namespace

// Each test slot runs against a fresh CorvaneUnderTest made in init and destroyed in cleanup.
class PlantStatusTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void toolsMenuTakesAFreeLetterAndNoKey();
    void statusListsEveryModuleAndChangesNothing();
    void aWrongPlantFileIsNamedAndNothingRuns();
    void cancelLeavesTheModulesNotBegunUndone();

  private:
    CorvaneUnderTest& C() { return *corvane_; }
    std::unique_ptr<CorvaneUnderTest> corvane_;
};

// A new instance per test keeps queued file answers, the prompter script and the open document
// from leaking between tests.
void PlantStatusTest::init() {
    corvane_ = std::make_unique<CorvaneUnderTest>();
}

// Every test must end with no prompter fault and no override cursor left set. The modified flag is
// cleared before the instance is destroyed, so teardown sees an unmodified document.
void PlantStatusTest::cleanup() {
    QCOMPARE(C().Prompter.Fault(), std::string());
    QVERIFY(!QApplication::overrideCursor());
    C().Doc().SetModifiedFlag(false);
    corvane_.reset();
}

void PlantStatusTest::toolsMenuTakesAFreeLetterAndNoKey() {
    QMenu* tools = nullptr;
    for (QAction* action : C().Frame().menuBar()->actions()) {
        // The ternary keeps the last match. After the loop, tools is the &Tools menu, or null if
        // no such title exists.
        tools = action->text() == "&Tools" ? action->menu() : tools;
    }
    QVERIFY(tools);
    QStringList items;
    QSet<QChar> letters;
    for (QAction* action : tools->actions()) {
        items << action->text();
        // Every Tools item must carry an '&'. The letter after it, lower-cased, must not repeat
        // within the menu.
        const qsizetype amp = action->text().indexOf('&');
        QVERIFY(amp >= 0);
        const QChar letter = action->text().at(amp + 1).toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
        letters.insert(letter);
    }
    QCOMPARE(items, (QStringList{"&Export Alias File...", "&Plant Status..."}));
    // Plant Status has no keyboard shortcut, only its menu letter.
    QVERIFY(C().Frame().Action(Cmd::PlantStatus)->shortcut().isEmpty());
    QCOMPARE(C().Frame().Action(Cmd::PlantStatus)->statusTip(),
             QString("Check every module of a plant file against its project, without changing "
                     "any"));
}

void PlantStatusTest::statusListsEveryModuleAndChangesNothing() {
    // Simulators run at .60, .61 and .63 only. The plant file's "Gone" row at .62 has nothing
    // listening, which yields the "not checked" row.
    SimRunner same(TestAddressText(60), Module("Same"));
    SimRunner changed(TestAddressText(61), Module("Changed"));
    SimRunner adapter(TestAddressText(63), Module("Drive", "adapter"));
    // Both scanners hold the example.
    C().Files.OpenAnswers << ExampleProject;
    C().Frame().OnCommand(Cmd::FileOpen);
    // Both scanners receive the example project. The line logs are then cleared, so the later
    // HasEditingCommand checks see only what the status run sent.
    for (unsigned last : {60u, 61u}) {
        C().App().Module.TelvaIp = TestAddress(last);
        C().Frame().OnCommand(Cmd::DownloadConfig);
        QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
    }
    same.ClearLines();
    changed.ClearLines();

    QTemporaryDir folder;
    std::string text = ReadWhole(ExampleProject);
    // Each replace length equals the searched text ("Baud, 115k" is 10 characters, "MapRackOut,
    // 0o03, 0" is 19). Only the baud and the last field of that mapping change. These are the two
    // differences expected for "Changed".
    text.replace(text.find("Baud, 115k"), 10, "Baud, 230k");
    text.replace(text.find("MapRackOut, 0o03, 0"), 19, "MapRackOut, 0o03, 1");
    WriteWhole(folder.filePath("changed.TelvaAbRioScan"), text);
    // The header has four columns. "Same" points at the example by absolute path. "Changed" and
    // "Gone" use a bare file name, which the later PathName check shows is resolved against the
    // plant file's folder. "Drive" has no project and kind adapter.
    WriteWhole(folder.filePath("plant.csv"),
               std::string("name,address,project,kind\n") + "Same,127.0.30.60," + ExampleProject +
                   ",\nChanged,127.0.30.61,changed.TelvaAbRioScan,\n"
                   "Gone,127.0.30.62,changed.TelvaAbRioScan,\nDrive,127.0.30.63,,adapter\n");

    // The open document is the example, changed and not saved.
    C().Doc().SetModifiedFlag(true);
    // A full copy of the model, compared byte for byte inside the dialog callback and at the end.
    const auto before = std::make_unique<RioConfigModel>(C().Doc().Model());
    const QString report = folder.filePath("status.html");
    QStringList rows;
    QString summary;
    // Starts true so the check fails if the callback never runs or never reads the buttons.
    bool closeEnabledWhileRunning = true;
    bool unchanged = false;
    C().Files.OpenAnswers << folder.filePath("plant.csv");
    C().Files.SaveAnswers << report;
    // Runs in place of the dialog's event loop. Its return value becomes the dialog's result.
    C().DialogAnswer = [&](QDialog& shown) {
        auto& dialog = static_cast<PlantStatusDialog&>(shown);
        // Read before waiting: neither Close nor Save Report may be enabled while the run is in
        // progress.
        closeEnabledWhileRunning = dialog.findChild<QPushButton*>("Close")->isEnabled() ||
                                   dialog.SaveButton()->isEnabled();
        // If the run is still busy after 20 s, the dialog is rejected. Rows stay empty, and the
        // row comparison below fails.
        if (!QTest::qWaitFor([&dialog] { return !dialog.Running(); }, 20000)) {
            return int(QDialog::Rejected);
        }
        rows = Rows(dialog);
        // The status run must leave the document's model byte-identical and still marked modified.
        unchanged = std::memcmp(before.get(), &C().Doc().Model(), sizeof(RioConfigModel)) == 0 &&
                    C().Doc().IsModified();
        summary = dialog.findChild<QLabel*>("Summary")->text();
        // Save Report takes the queued SaveAnswers path, status.html.
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
        // An adapter has no project: nothing happens.
        DoubleClick(dialog, 3);
        // If the adapter's double click closed the dialog, the callback returns at once. The row-1
        // double click never happens, and the path check at the end fails.
        if (dialog.result() == QDialog::Accepted) {
            return int(QDialog::Accepted);
        }
        // Row 1 is "Changed". Its project changed.TelvaAbRioScan is opened as File > Open would,
        // which asks the scripted save question first.
        DoubleClick(dialog, 1);
        return dialog.result();
    };
    // The save question of File > Open, answered No.
    C().Prompter.Script({MsgAnswer::No});
    C().Frame().Action(Cmd::PlantStatus)->trigger();

    // Only the Plant Status dialog was run through DialogAnswer.
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Plant Status"});
    QVERIFY(!closeEnabledWhileRunning);
    QVERIFY(unchanged);
    // The expected states and colours are green #176317 for equal and ok, amber #9a5a00 for
    // different, and red #b00020 for not checked. The difference count is filled only for a
    // compared scanner, giving 0 for "Same" and 2 for "Changed".
    QCOMPARE(rows, (QStringList{"Same | 127.0.30.60 | equal | 0 | #176317",
                                "Changed | 127.0.30.61 | different | 2 | #9a5a00",
                                "Gone | 127.0.30.62 | not checked |  | #b00020",
                                "Drive | 127.0.30.63 | ok |  | #176317"}));
    // The summary counts the modules per state in the order the states are listed.
    QCOMPARE(summary, QString("4 modules: 1 equal, 1 different, 1 ok, 1 not checked"));
    const std::string html = ReadWhole(report);
    QVERIFY(html.starts_with("<!DOCTYPE html>\n"));
    // The report is HTML, so the arrow's '>' appears escaped as &gt; inside the list item for the
    // changed mapping.
    QVERIFY(html.find("<li>Rack 03: output O1.Data[ 30] -&gt; O0.Data[ 30]</li>") !=
            std::string::npos);
    // No module was sent an editing command. The non-empty log of "Same" shows it was still
    // contacted.
    QVERIFY(!HasEditingCommand(same.Lines()));
    QVERIFY(!HasEditingCommand(changed.Lines()));
    QVERIFY(!HasEditingCommand(adapter.Lines()));
    QVERIFY(!same.Lines().empty());

    // The question came before the chosen project replaced the document.
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text,
             std::string("Save changes to Press-Line-4.TelvaAbRioScan?"));
    QCOMPARE(C().Prompter.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    QCOMPARE(C().Doc().PathName(),
             QFileInfo(folder.filePath("changed.TelvaAbRioScan")).absoluteFilePath());
    // After the double click, the document holds the changed project, so its model no longer
    // matches the snapshot.
    QVERIFY(std::memcmp(before.get(), &C().Doc().Model(), sizeof(RioConfigModel)) != 0);
}

void PlantStatusTest::aWrongPlantFileIsNamedAndNothingRuns() {
    QTemporaryDir folder;
    // Row 2 (the header is row 1) has an address whose last octet exceeds 255. It also has no
    // project column while its kind defaults to a scanner, which yields two errors.
    WriteWhole(folder.filePath("plant.csv"), "name,address\nA,10.0.0.300\n");
    // QFile::encodeName gives the path in the local 8-bit encoding used in the message text.
    const std::string path = QFile::encodeName(folder.filePath("plant.csv")).toStdString();
    C().Files.OpenAnswers << folder.filePath("plant.csv");
    // The single Ok answers the one box that lists every error, joined by line breaks.
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::PlantStatus);
    // With a wrong plant file, no dialog is opened.
    QCOMPARE(C().DialogsRun, std::vector<std::string>{});
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Plant Status"));
    QCOMPARE(C().Prompter.Boxes[0].Text,
             path + ": row 2: address '10.0.0.300' is not an IPv4 address (A.B.C.D)\n" + path +
                 ": row 2: no column 'project': a scanner is compared with its project file");
    // Cancelled file dialog: nothing at all.
    C().Prompter.Boxes.clear();
    // The first call used the only queued open answer, so this call sees the file dialog
    // cancelled.
    C().Frame().OnCommand(Cmd::PlantStatus);
    QVERIFY(C().Prompter.Boxes.empty());
}

// One module at a time, the first stalled: Cancel leaves the others undone,
// and the window stays while the stalled one runs out its time.
void PlantStatusTest::cancelLeavesTheModulesNotBegunUndone() {
    // Only "Stalled" has a simulator, and its "stall" fault keeps the check running until its time
    // runs out. "Second" and "Third" have nothing listening.
    SimRunner stalled(TestAddressText(65), Module("Stalled", "scanner", {"stall"}));
    Plant plant;
    // All three rows are adapters, so the plant text needs no project column, unlike the wrong
    // plant file above.
    const std::vector<std::string> errors = ParsePlantText(
        "name,address,kind\nStalled,127.0.30.65,adapter\nSecond,127.0.30.66,adapter\n"
        "Third,127.0.30.67,adapter\n",
        "plant.csv", "", plant);
    QCOMPARE(errors, std::vector<std::string>{});
    PlantStatusSettings settings;
    // One job at a time means "Second" and "Third" cannot begin while "Stalled" is under way.
    settings.Jobs = 1;
    PlantStatusDialog dialog(plant, settings, nullptr);
    // The dialog is started directly, without the main frame or an event loop of its own.
    dialog.Start();
    QVERIFY(dialog.Running());
    QVERIFY(dialog.CancelButton()->isEnabled());
    // Cancel once the first module is under way.
    QVERIFY(QTest::qWaitFor([&stalled] { return !stalled.Lines().empty(); }, 5000));
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    // Cancel disables itself after one click, so it cannot be clicked twice.
    QVERIFY(!dialog.CancelButton()->isEnabled());
    // Closing the window while the first module still runs waits for it.
    dialog.reject();
    // reject() does not end the run while a module is still being checked.
    QVERIFY(dialog.Running());
    QVERIFY(QTest::qWaitFor([&dialog] { return !dialog.Running(); }, 20000));
    // The running module ends as "timed out". The two that never began are "cancelled", and all
    // three are shown in red.
    QCOMPARE(Rows(dialog), (QStringList{"Stalled | 127.0.30.65 | timed out |  | #b00020",
                                        "Second | 127.0.30.66 | cancelled |  | #b00020",
                                        "Third | 127.0.30.67 | cancelled |  | #b00020"}));
    // Progress counts every module, including the cancelled ones.
    QCOMPARE(dialog.Progress()->value(), 3);
    // Save Report becomes available once the run has ended, even after Cancel.
    QVERIFY(dialog.SaveButton()->isEnabled());
}

QTEST_MAIN(PlantStatusTest)
#include "tst_PlantStatus.moc"
