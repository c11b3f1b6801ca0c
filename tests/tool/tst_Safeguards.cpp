// Corvane's Communication menu: Compare with Module and Scan and Compare
// with their differences dialog and Save Report, and the download's two
// safeguards, Verify after Download and Backup before Overwrite, against
// telva-sim on loopback (127.0.15.60 .. 127.0.15.89, 127.0.25.8). A scripted prompter
// answers every box; the dialogs are driven in place of the user.

#include "Addressing.h"
#include "BackupDialog.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "DifferencesDialog.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "MainFrame.h"
#include "ModuleOperationRunner.h"
#include "RackEditing.h"
#include "SimRunner.h"
#include "support/EditingCommands.h"
#include "support/ModelInvariants.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
const char* const ExampleProject = TELVA_SOURCE_DIR "/examples/Press-Line-4.TelvaAbRioScan";

// Builds 127.0.15.last in host order; for example, 60 gives 0x7F000000 | 0xF00 | 0x3C =
// 0x7F000F3C. It must agree with TestAddressText for the simulator and the download to meet.
std::uint32_t TestAddress(unsigned last) {
    return (127u << 24) | (15u << 8) | last;
}
std::string TestAddressText(unsigned last) {
    return "127.0.15." + std::to_string(last);
}

// ScanPolls 2 is why the scan test expects two ReadHeardDrops lines and LastPollShown() == 2.
SimOptions Scanner(std::vector<std::string> faults = {}) {
    SimOptions options;
    options.Name = "Line3";
    options.ScanPolls = 2;
    options.Faults = std::move(faults);
    return options;
}

// What a differences dialog showed: its title, summary and every row.
struct Shown {
    QString Title;
    QString Summary;
    QStringList Header;
    QStringList Rows; // group rows as their title, difference rows as "a | b | c | d"
};

// Finds the "Summary" label and the "Differences" tree by object name, and expects both to exist.
// The tree has two levels: each top-level item is a group and contributes its column-0 title, then
// each child contributes every column joined by " | ".
Shown Read(QDialog& dialog) {
    Shown shown;
    shown.Title = dialog.windowTitle();
    shown.Summary = dialog.findChild<QLabel*>("Summary")->text();
    auto* tree = dialog.findChild<QTreeWidget*>("Differences");
    for (int c = 0; c < tree->columnCount(); ++c) {
        shown.Header << tree->headerItem()->text(c);
    }
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        shown.Rows << group->text(0);
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem* row = group->child(r);
            QStringList cells;
            for (int c = 0; c < tree->columnCount(); ++c) {
                cells << row->text(c);
            }
            shown.Rows << cells.join(" | ");
        }
    }
    return shown;
}

std::string ReadWhole(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing button fails the test through QVERIFY and returns from Click only. The caller goes on
// to read the dialog's result.
void Click(QDialog& dialog, const char* button) {
    auto* push = dialog.findChild<QPushButton*>(button);
    QVERIFY(push);
    QTest::mouseClick(push, Qt::LeftButton);
}
} // namespace

// Each test slot runs on a fresh CorvaneUnderTest. Simulators are local to each test, on their own
// loopback address.
class SafeguardsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void communicationMenuKeepsEveryKeyAndStartsOff();
    void compareWithModuleShowsTheDifferencesAndChangesNothing();
    void compareWithAModuleHoldingTheProjectSaysSo();
    void saveReportWritesTextOrJson();
    void scanAndCompareRunsTheScanOnly();
    void verifyAfterDownloadIsASettingThatCatchesACorruptedChunk();
    void backupFolderIsTypedOrChosen_data();
    void backupFolderIsTypedOrChosen();
    void backupBeforeOverwriteSavesTheModulesConfiguration();
    void aBackupNoFileCanHoldAsksToDownloadWithoutOne();
    void backupMenuItemSwitchesOffAtOnceAndOnThroughItsDialog();

  private:
    CorvaneUnderTest& C() { return *corvane_; }
    // Shorthand for the open document's model, which the tests edit and snapshot directly.
    RioConfigModel& M() { return C().Doc().Model(); }
    void LoadExample();
    void DownloadTo(unsigned last);
    std::unique_ptr<CorvaneUnderTest> corvane_;
};

void SafeguardsTest::init() {
    corvane_ = std::make_unique<CorvaneUnderTest>();
}

// Besides the prompter and cursor checks, every test must leave a model that passes
// CheckModelInvariants and no operation progress still open.
void SafeguardsTest::cleanup() {
    QCOMPARE(C().Prompter.Fault(), std::string());
    QCOMPARE(CheckModelInvariants(M()), std::string());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!C().Frame().Operations().Progress());
    C().Doc().SetModifiedFlag(false);
    corvane_.reset();
}

// The example has four top-level rack items in the view, racks 00 to 03.
void SafeguardsTest::LoadExample() {
    C().Files.OpenAnswers << ExampleProject;
    C().Frame().OnCommand(Cmd::FileOpen);
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 4);
}

// Points the frame at the simulator's address and downloads. Any box that appears means the
// download did not go through cleanly.
void SafeguardsTest::DownloadTo(unsigned last) {
    C().App().Module.TelvaIp = TestAddress(last);
    C().Frame().OnCommand(Cmd::DownloadConfig);
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
}

// The new items take letters no other item of the Communication menu uses,
// and the menu bar's own letters stay as they were.
void SafeguardsTest::communicationMenuKeepsEveryKeyAndStartsOff() {
    QMenuBar* bar = C().Frame().menuBar();
    QStringList titles;
    QMenu* communication = nullptr;
    for (QAction* action : bar->actions()) {
        titles << action->text();
        if (action->text() == "Co&mmunication") {
            communication = action->menu();
        }
    }
    // The whole menu bar in order, so a new mnemonic that stole another title's letter would show
    // here.
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Configure", "Ma&p", "Co&mmunication",
                                  "Mo&nitor", "&Tools", "&View", "&Help"}));
    QVERIFY(communication);
    QStringList items;
    QSet<QChar> letters;
    for (QAction* action : communication->actions()) {
        // Separators are recorded as "-". Items without '&', such as separators and "Select TELVA
        // IP Address", are left out of the letter check.
        items << (action->isSeparator() ? "-" : action->text());
        const qsizetype amp = action->text().indexOf('&');
        if (amp >= 0) {
            const QChar letter = action->text().at(amp + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
            letters.insert(letter);
        }
    }
    QCOMPARE(items, (QStringList{"Select TELVA IP Address", "-", "&Compare with Module",
                                 "&Scan and Compare", "-", "&Verify after Download",
                                 "&Backup before Overwrite..."}));
    // Both safeguards start off, in the menu tick and in the application settings.
    QVERIFY(C().Frame().Action(Cmd::VerifyAfterDownload)->isCheckable());
    QVERIFY(!C().Frame().Action(Cmd::VerifyAfterDownload)->isChecked());
    QVERIFY(!C().Frame().Action(Cmd::BackupBeforeOverwrite)->isChecked());
    QVERIFY(!C().App().Settings.VerifyAfterDownload);
    QVERIFY(!C().App().Settings.BackupBeforeOverwrite);
    QCOMPARE(C().Frame().Action(Cmd::CompareWithModule)->statusTip(),
             QString("Compare the project with the configuration in the TELVA-AB-RIO Module"));
}

void SafeguardsTest::compareWithModuleShowsTheDifferencesAndChangesNothing() {
    SimRunner sim(TestAddressText(60), Scanner());
    LoadExample();
    // The module now holds the example. The log is cleared, so the final HasEditingCommand check
    // sees only what Compare sent.
    DownloadTo(60);
    sim.ClearLines();
    // The project opened now differs from the module in its baud and one mapping.
    QTemporaryDir folder;
    std::string text = ReadWhole(ExampleProject);
    text.replace(text.find("Baud, 115k"), 10, "Baud, 230k");
    text.replace(text.find("MapRackOut, 0o03, 0"), 19, "MapRackOut, 0o03, 1");
    const QString changed = folder.filePath("changed.TelvaAbRioScan");
    QFile file(changed);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    C().Files.OpenAnswers << changed;
    C().Frame().OnCommand(Cmd::FileOpen);
    // The model, modified flag and undo state are captured so the comparison can be shown to
    // change none of them.
    const auto project = std::make_unique<RioConfigModel>(M());
    const bool modified = C().Doc().IsModified();
    const bool couldUndo = C().Doc().History().CanUndo();

    std::vector<Shown> shown;
    // Records what each dialog showed and closes it with Rejected.
    C().DialogAnswer = [&shown](QDialog& dialog) {
        shown.push_back(Read(dialog));
        return int(QDialog::Rejected);
    };
    C().Frame().Action(Cmd::CompareWithModule)->trigger();

    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Compare with Module"});
    QCOMPARE(shown.size(), 1u);
    QCOMPARE(shown[0].Summary,
             QString("2 differences between the project and the configuration in the module at "
                     "127.0.15.60:"));
    QCOMPARE(shown[0].Header, (QStringList{"Item", "Difference", "Project", "Module"}));
    // Group titles come first, then their rows. The project side shows the edited 230k and O1, and
    // the module side shows the example's values.
    QCOMPARE(shown[0].Rows, (QStringList{"Module", "RIO Config | baud | 230k | 115k", "Mappings",
                                         "Rack 03 | output | O1.Data[ 30] | O0.Data[ 30]"}));
    QVERIFY(C().Prompter.Boxes.empty());
    QCOMPARE(std::memcmp(project.get(), &M(), sizeof(RioConfigModel)), 0);
    QCOMPARE(C().Doc().IsModified(), modified);
    QCOMPARE(C().Doc().History().CanUndo(), couldUndo);
    QVERIFY(!HasEditingCommand(sim.Lines()));
    // A zero address shows Compare left no connection open afterwards.
    QCOMPARE(C().Frame().Operations().Connection().ConnectedAddress(), 0u);
}

void SafeguardsTest::compareWithAModuleHoldingTheProjectSaysSo() {
    SimRunner sim(TestAddressText(61), Scanner());
    LoadExample();
    DownloadTo(61);
    std::vector<Shown> shown;
    C().DialogAnswer = [&shown](QDialog& dialog) {
        shown.push_back(Read(dialog));
        return int(QDialog::Rejected);
    };
    C().Frame().OnCommand(Cmd::CompareWithModule);
    QCOMPARE(shown.size(), 1u);
    // Equal configurations give this sentence and no rows at all.
    QCOMPARE(shown[0].Summary, QString("The module at 127.0.15.61 holds the project's "
                                       "configuration."));
    QVERIFY(shown[0].Rows.isEmpty());

    // Without a module the identity check says why, and no dialog opens.
    C().App().Module.TelvaIp = TestAddress(62);
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::CompareWithModule);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("TELVA-IP Check"));
    QCOMPARE(shown.size(), 1u);
}

void SafeguardsTest::saveReportWritesTextOrJson() {
    SimRunner sim(TestAddressText(63), Scanner());
    LoadExample();
    DownloadTo(63);
    // Only the project's baud changes. The expected report shows code 0 as 57k against the
    // module's 115k.
    M().Cfg.BaudCode = 0;
    QTemporaryDir folder;
    const QString text = folder.filePath("report.txt");
    const QString json = folder.filePath("report.json");
    // The two clicks consume the two answers in order. The expected contents show the .txt path
    // written as text and the .json path as a JSON array.
    C().Files.SaveAnswers << text << json;
    C().DialogAnswer = [](QDialog& dialog) {
        Click(dialog, "SaveReport");
        Click(dialog, "SaveReport");
        return int(QDialog::Rejected);
    };
    C().Frame().OnCommand(Cmd::CompareWithModule);
    // The save dialog suggests Differences.txt as the default name.
    QCOMPARE(C().Files.LastSuggested, QString("Differences.txt"));
    // The text report is the summary line, then "item: field project -> module" for each
    // difference.
    QCOMPARE(ReadWhole(text), std::string("1 difference between the project and the "
                                          "configuration in the module at 127.0.15.63:\n"
                                          "RIO Config: baud 57k -> 115k\n"));
    // In the JSON, "old" holds the project's value and "new" the module's, the same order as the
    // text report's arrow.
    QCOMPARE(ReadWhole(json), std::string(R"([
  {
    "group": "module",
    "kind": "changed",
    "item": "RIO Config",
    "field": "baud",
    "old": "57k",
    "new": "115k"
  }
]
)"));

    // A report that cannot be written says so.
    C().Files.SaveAnswers << folder.filePath("none/report.txt");
    C().DialogAnswer = [](QDialog& dialog) {
        Click(dialog, "SaveReport");
        return int(QDialog::Rejected);
    };
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::CompareWithModule);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Save Report"));
    // The message joins the path and the system's error text, here ENOENT.
    QCOMPARE(C().Prompter.Boxes[0].Text, "Unable to open '" +
                                             folder.filePath("none/report.txt").toStdString() +
                                             "': No such file or directory");
}

void SafeguardsTest::scanAndCompareRunsTheScanOnly() {
    SimRunner sim(TestAddressText(64), Scanner());
    // The heard-rack table is set before loading the project, so the network the module reports
    // differs from the example's racks.
    sim.Module().NetworkRackTbl[SegIndex(1, 0)] = SegPresent | 3;
    sim.Module().NetworkRackTbl[SegIndex(2, 0)] = SegPresent | 1;
    sim.Module().NetworkRackTbl[SegIndex(9, 0)] = SegPresent | 3;
    sim.Module().NetworkBaud = 1;
    LoadExample(); // racks 00, 01, 02 (0-3, 6-7), 03 (4-7) at 115k
    const auto project = std::make_unique<RioConfigModel>(M());
    C().App().Module.TelvaIp = TestAddress(64);
    std::vector<Shown> shown;
    C().DialogAnswer = [&shown](QDialog& dialog) {
        shown.push_back(Read(dialog));
        return int(QDialog::Rejected);
    };
    C().Frame().Action(Cmd::ScanAndCompare)->trigger();

    // The two polls configured in Scanner() were both shown.
    QCOMPARE(C().Frame().Operations().LastPollShown(), 2u);
    QCOMPARE(shown.size(), 1u);
    QCOMPARE(shown[0].Title, QString("Scan and Compare"));
    QCOMPARE(shown[0].Summary, QString("7 differences between the project's racks and the "
                                       "network the module at 127.0.15.64 hears:"));
    QCOMPARE(shown[0].Header, (QStringList{"Item", "Difference", "Project", "Heard"}));
    QCOMPARE(
        shown[0].Rows,
        (QStringList{"Racks", "Rack 00 | missing |  | ",
                     "Rack 00 | missing partial rack | I/O Grp 0->7 | ",
                     "Rack 02 | missing partial rack | I/O Grp 6->7 | ", "Rack 03 | missing |  | ",
                     "Rack 03 | missing partial rack | I/O Grp 4->7 | ", "Rack 11 | extra |  | ",
                     "Rack 11 | extra partial rack |  | I/O Grp 0->7"}));
    // The module saw only the identity read, one scan start and two heard-drop reads: nothing was
    // downloaded or edited.
    QCOMPARE(sim.Lines(),
             (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x0121 StartAutoScan",
                                       "0x0122 ReadHeardDrops", "0x0122 ReadHeardDrops"}));
    // The scan leaves the document's model, modified flag and undo history untouched.
    QCOMPARE(std::memcmp(project.get(), &M(), sizeof(RioConfigModel)), 0);
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(!C().Doc().History().CanUndo());
}

void SafeguardsTest::verifyAfterDownloadIsASettingThatCatchesACorruptedChunk() {
    // The "corrupt-chunk" fault is harmless while Verify is off: the first download still
    // completes without a box.
    SimRunner sim(TestAddressText(65), Scanner({"corrupt-chunk"}));
    LoadExample();
    DownloadTo(65); // off: the download is as it always was

    // Triggering the checkable action turns on both its tick and the stored setting.
    C().Frame().Action(Cmd::VerifyAfterDownload)->trigger();
    QVERIFY(C().Frame().Action(Cmd::VerifyAfterDownload)->isChecked());
    QVERIFY(C().App().Settings.VerifyAfterDownload);
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::DownloadConfig);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Verify Download"));
    // The message names the first differing field and its byte offset in the image, and uses the
    // Stop icon.
    QCOMPARE(C().Prompter.Boxes[0].Text,
             std::string("The configuration read back from the module differs from the one "
                         "downloaded, first at R00_G0_S0 Type (byte 0 of the image)."));
    QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Stop);

    // The setting outlives the run.
    const QString settings = C().SettingsDir();
    // A new instance on the same settings folder reads the tick back. OnCommand then switches it
    // off again.
    C().Shutdown();
    corvane_ = std::make_unique<CorvaneUnderTest>(settings);
    QVERIFY(C().Frame().Action(Cmd::VerifyAfterDownload)->isChecked());
    C().Frame().OnCommand(Cmd::VerifyAfterDownload);
    QVERIFY(!C().App().Settings.VerifyAfterDownload);
    QVERIFY(!C().Frame().Action(Cmd::VerifyAfterDownload)->isChecked());
}

// The folder typed into the real field, or chosen with "...": OK takes it
// only when the backup is off or the folder exists.
void SafeguardsTest::backupFolderIsTypedOrChosen_data() {
    // "typed" is entered into the folder field, with "TEMP" standing for the test's temporary
    // folder. "browse" clicks "..." to pick the queued folder answer. An empty "refusal" means OK
    // must accept.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("browse");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("nothing") << "" << false << "Please choose the folder the backups are saved in.";
    QTest::newRow("missing") << "/nonexistent/backups" << false
                             << "The folder '/nonexistent/backups' does not exist.";
    QTest::newRow("typed") << "TEMP" << false << "";
    QTest::newRow("chosen") << "" << true << "";
}

void SafeguardsTest::backupFolderIsTypedOrChosen() {
    QFETCH(QString, typed);
    QFETCH(bool, browse);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    // The temporary folder only exists at run time, so the placeholder is swapped here.
    typed.replace("TEMP", folder.path());
    // Queued on every row but taken only when "..." is clicked.
    C().Files.FolderAnswers << folder.path();
    bool accepted = false;
    C().DialogAnswer = [&](QDialog& dialog) {
        auto* enabled = dialog.findChild<QCheckBox*>("Enabled");
        auto* field = dialog.findChild<QLineEdit*>("Folder");
        if (!enabled || !field) {
            return int(QDialog::Rejected);
        }
        // The box is ticked first, because OK checks the folder only when the backup is on.
        enabled->setChecked(true);
        QTest::keyClicks(field, typed);
        if (browse) {
            Click(dialog, "Browse");
        }
        Click(dialog, "OK");
        // A refused OK shows its box and leaves the dialog open, so its result is not Accepted.
        accepted = dialog.result() == QDialog::Accepted;
        return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    // An Ok answer is scripted only for rows that expect a refusal box.
    if (!refusal.isEmpty()) {
        C().Prompter.Script({MsgAnswer::Ok});
    }
    C().Frame().OnCommand(Cmd::BackupBeforeOverwrite);
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Backup before Overwrite"});
    QCOMPARE(accepted, refusal.isEmpty());
    // The setting and the menu tick follow OK's acceptance. A refusal leaves both off.
    QCOMPARE(C().App().Settings.BackupBeforeOverwrite, refusal.isEmpty());
    QCOMPARE(C().Frame().Action(Cmd::BackupBeforeOverwrite)->isChecked(), refusal.isEmpty());
    if (refusal.isEmpty()) {
        QCOMPARE(C().App().Settings.BackupFolder, folder.path());
        QVERIFY(C().Prompter.Boxes.empty());
    } else {
        QCOMPARE(C().Prompter.Boxes.size(), 1u);
        QCOMPARE(QString::fromStdString(C().Prompter.Boxes[0].Text), refusal);
        QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Backup before Overwrite"));
        QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Exclamation);
    }
}

void SafeguardsTest::backupBeforeOverwriteSavesTheModulesConfiguration() {
    // The first download runs with the backup off, so no file is written yet. The module then
    // holds the example.
    SimRunner sim(TestAddressText(66), Scanner());
    LoadExample();
    DownloadTo(66);
    QTemporaryDir folder;
    C().App().Settings.BackupBeforeOverwrite = true;
    C().App().Settings.BackupFolder = folder.path();
    sim.ClearLines();

    // A new, different project replaces the example in the module.
    C().Frame().OnCommand(Cmd::FileNew);
    // AddRack reports success with an empty string.
    QCOMPARE(AddRack(M(), 5, 0, 3, C().Doc().Notify()), std::string());
    C().Frame().OnCommand(Cmd::AutoMap);
    // This second download overwrites the example, so the backup must hold the example as the
    // module stored it.
    DownloadTo(66);

    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // The file name joins the stored project name, the module's address and a date-and-time stamp,
    // with the project's extension.
    QVERIFY2(QRegularExpression("^Press-Line-4_127\\.0\\.15\\.66_\\d{4}-\\d\\d-\\d\\dT\\d{4}"
                                "\\.TelvaAbRioScan$")
                 .match(files[0])
                 .hasMatch(),
             qPrintable(files[0]));
    // The backup equals the example file byte for byte.
    QCOMPARE(ReadWhole(folder.filePath(files[0])), ReadWhole(ExampleProject));
    QCOMPARE(C().Frame().statusBar()->currentMessage(),
             "The module's configuration was saved to " + folder.filePath(files[0]));
    // The module's configuration is read (ReadRioCfg) right after the identity read and before the
    // download replaces it.
    QCOMPARE(sim.Lines().front(), std::string("0x0101 ReadModuleInfo"));
    QCOMPARE(sim.Lines()[1].substr(0, 17), std::string("0x0126 ReadRioCfg"));
    // After the backup, the module's image equals the new project's configuration.
    QCOMPARE(std::memcmp(sim.Module().Image.data(), &M().Cfg, sizeof(RioCfg)), 0);
}

// The module's stored name holds a quote (an unnamed project took the
// module's name): no backup can be made, and Corvane asks whether to
// download without one this time (127.0.25.8).
void SafeguardsTest::aBackupNoFileCanHoldAsksToDownloadWithoutOne() {
    SimOptions options = Scanner();
    // A name containing a double quote, which the expected question shows a backup file cannot
    // hold.
    options.Name = "Press \"4\"";
    SimRunner sim("127.0.25.8", options);
    C().Frame().OnCommand(Cmd::FileNew);
    QCOMPARE(AddRack(M(), 5, 0, 3, C().Doc().Notify()), std::string());
    C().Frame().OnCommand(Cmd::AutoMap);
    C().App().Module.TelvaIp = 0x7F001908u;
    // This first download, with the backup still off, stores the new project in the module.
    C().Frame().OnCommand(Cmd::DownloadConfig);
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
    QTemporaryDir folder;
    C().App().Settings.BackupBeforeOverwrite = true;
    C().App().Settings.BackupFolder = folder.path();
    sim.ClearLines();

    const std::string question =
        "The configuration stored in the module cannot be saved as a backup: TelvaName 'Press "
        "\"4\"' Invalid (no '\"' or line break).\nDownload without a backup this time?";
    // Answering No stops the download, so no editing command reaches the module.
    C().Prompter.Script({MsgAnswer::No});
    C().Frame().OnCommand(Cmd::DownloadConfig);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, question);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Backup Before Overwrite"));
    QCOMPARE(C().Prompter.Boxes[0].Buttons, MsgButtons::YesNo);
    QVERIFY(!HasEditingCommand(sim.Lines()));

    C().Prompter.Boxes.clear();
    // Yes downloads anyway. The one box is that same question, and no backup file is written.
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::DownloadConfig);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QVERIFY(HasEditingCommand(sim.Lines()));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Chosen from the menu while ticked, the item switches the backup off at
// once and keeps the folder, even one that is gone; unticked, it opens its
// dialog ticked with that folder, and OK asks for a folder that exists.
void SafeguardsTest::backupMenuItemSwitchesOffAtOnceAndOnThroughItsDialog() {
    QTemporaryDir parent;
    // The folder is never created, so it is missing when the instance restarts with the backup on.
    const QString folder = parent.filePath("backups");
    C().App().Settings.BackupBeforeOverwrite = true;
    C().App().Settings.BackupFolder = folder; // removed since the last run
    const QString settings = C().SettingsDir();
    C().Shutdown();
    corvane_ = std::make_unique<CorvaneUnderTest>(settings);
    QAction* item = C().Frame().Action(Cmd::BackupBeforeOverwrite);
    QVERIFY(item->isChecked());

    struct Opened {
        bool Ticked;
        QString Folder;
    };
    std::vector<Opened> opened;
    bool pressOk = true;
    C().DialogAnswer = [&](QDialog& dialog) {
        auto* enabled = dialog.findChild<QCheckBox*>("Enabled");
        auto* field = dialog.findChild<QLineEdit*>("Folder");
        if (!enabled || !field) {
            return int(QDialog::Rejected);
        }
        opened.push_back({enabled->isChecked(), field->text()});
        if (pressOk) {
            Click(dialog, "OK");
        }
        return dialog.result() == QDialog::Accepted ? int(QDialog::Accepted)
                                                    : int(QDialog::Rejected);
    };
    // While ticked, the item switches off without opening its dialog and keeps the remembered
    // folder.
    item->trigger();
    QVERIFY(opened.empty());
    QVERIFY(C().Prompter.Boxes.empty());
    QVERIFY(!C().App().Settings.BackupBeforeOverwrite);
    QCOMPARE(C().App().Settings.BackupFolder, folder);
    QVERIFY(!item->isChecked());

    // On again: the folder is asked for, and must exist.
    C().Prompter.Script({MsgAnswer::Ok});
    item->trigger();
    QCOMPARE(opened.size(), 1u);
    QVERIFY(opened[0].Ticked);
    QCOMPARE(opened[0].Folder, folder);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(QString::fromStdString(C().Prompter.Boxes[0].Text),
             "The folder '" + folder + "' does not exist.");
    QVERIFY(!C().App().Settings.BackupBeforeOverwrite);
    QVERIFY(!item->isChecked());

    // Once the folder exists, the same OK is accepted, and the setting and tick come back on.
    QVERIFY(QDir().mkdir(folder));
    item->trigger();
    QCOMPARE(opened.size(), 2u);
    QVERIFY(C().App().Settings.BackupBeforeOverwrite);
    QCOMPARE(C().App().Settings.BackupFolder, folder);
    QVERIFY(item->isChecked());

    // Cancelled, the dialog leaves it off.
    item->trigger();
    pressOk = false;
    item->trigger();
    QCOMPARE(opened.size(), 3u);
    QVERIFY(!C().App().Settings.BackupBeforeOverwrite);
    QVERIFY(!item->isChecked());
}

QTEST_MAIN(SafeguardsTest)
#include "tst_Safeguards.moc"
