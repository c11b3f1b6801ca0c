// The document: title rules, the modified flag, New, Open, Save, Save As, the
// save question, the recent-file list, refused files and failed saves.

#include "Addressing.h"
#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "MainFrame.h"
#include "RackEditing.h"
#include "support/AsUnprivilegedUser.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// lstat reports on a symbolic link itself rather than its target, so S_ISLNK can show that a save
// kept the link; if the call fails, st stays zeroed and the mode returned is 0.
mode_t ModeOf(const QString& path) {
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode;
}

// The path is fixed at build time from TELVA_SOURCE_DIR; the tests below expect this project to
// open with four racks, and rack 2 to hold two partial racks.
const QString ExampleProject = TELVA_SOURCE_DIR "/examples/Press-Line-4.TelvaAbRioScan";

// A file that cannot be opened reads as an empty array, so callers cannot tell an empty file from
// a missing one by the result alone.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this void helper only, so the calling test records the failure
// but carries on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Racks 0 to count-1 each get groups 0 through 3; AddRack returns an empty string on success, and
// the helper sends InsertPartialRackItem for the rack's first segment itself so the tree gains the
// item.
void AddRacks(CorvaneUnderTest& corvane, unsigned count) {
    for (unsigned rack = 0; rack < count; ++rack) {
        QCOMPARE(AddRack(corvane.Doc().Model(), rack, 0, 3, corvane.Doc().Notify()), std::string());
        corvane.Doc().Notify().InsertPartialRackItem(SegIndex(rack, 0));
    }
}

// Files larger than the limit cannot be written while it holds: a full disk.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored so that writing past the limit makes the write fail with an error instead
    // of ending the process; only the soft limit is lowered, and the old limits are kept for the
    // destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Leaving the scope that holds the object restores the old limits, which ends the simulated
    // full disk.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};
} // namespace

class DocumentTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void markModifiedAppendsTheStarOnce();
    void titleFollowsTheModuleName();
    void saveAsWritesTheFileAndNamesTheDocument();
    void openShowsTheProjectCollapsed();
    void openingTheOpenFileReadsNothing();
    void saveQuestionBeforeOpenAndNew();
    void refusedFileGivesAnEmptyUntitledProject();
    void missingRecentFileIsReportedAndDropped();
    void hostileFileIsRefusedAndTheProjectKept_data();
    void hostileFileIsRefusedAndTheProjectKept();
    void emptyFileOpensAsAnEmptyProject();
    void failedSaveKeepsTheOldFile();
    void failedSaveAsLeavesNoFile();
    void saveOfAVanishedFileAsksForAName();
    void saveWritesThroughLinksAndKeepsTheMode();
    void saveWritesFifosAndDevicesInPlace();
    void saveToAFileTheUserMayNotWriteIsDenied();
    void closeAsksToSave();
    void saveRefusesAProjectItsFileCouldNotGiveBack();

  private:
    // Both members are made anew in init for every test function, so no state passes from one test
    // to the next.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<CorvaneUnderTest> corvane_;
    QString Path(const QString& name) const { return dir_->filePath(name); }
    CorvaneUnderTest& C() { return *corvane_; }
};

// The temporary directory is created first, so Path() is valid for the whole test.
void DocumentTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    corvane_ = std::make_unique<CorvaneUnderTest>();
}

// The prompter's fault is checked before teardown so that it is reported against the test that
// caused it; the document is destroyed before its directory is removed.
void DocumentTest::cleanup() {
    QCOMPARE(C().Prompter.Fault(), std::string());
    corvane_.reset();
    dir_.reset();
}

// Marking a document that is already modified must not add a second star to the caption.
void DocumentTest::markModifiedAppendsTheStarOnce() {
    C().Doc().MarkModified();
    QCOMPARE(C().Caption(), QString("NoName - Untitled * - Corvane"));
    QVERIFY(C().Doc().IsModified());
    C().Doc().MarkModified();
    QCOMPARE(C().Caption(), QString("NoName - Untitled * - Corvane"));

    // New asks first; after it, any edit through the core marks the document again.
    C().Prompter.Script({MsgAnswer::No});
    // New asks the save question once, and the scripted No discards the edit; the caption loses
    // its star.
    C().Frame().OnCommand(57600);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Caption(), QString("NoName - Untitled - Corvane"));
    // Adding the rack goes through Notify, which marks the document again, so the star returns.
    AddRacks(C(), 1);
    QCOMPARE(C().Caption(), QString("NoName - Untitled * - Corvane"));
}

void DocumentTest::titleFollowsTheModuleName() {
    // The module display name is the first part of the caption; setting the field does nothing
    // visible until RefreshTitle runs.
    C().App().Module.ModuleDisplayName = "Line3";
    C().Doc().RefreshTitle();
    QCOMPARE(C().Caption(), QString("Line3 - Untitled - Corvane"));

    // The queued answer is what the save dialog returns, so this Save As names the document
    // a.TelvaAbRioScan; the rack added afterwards brings the star back.
    C().Files.SaveAnswers << Path("a.TelvaAbRioScan");
    C().Frame().OnCommand(57604);
    AddRacks(C(), 1);
    QCOMPARE(C().Caption(), QString("Line3 - a.TelvaAbRioScan * - Corvane"));

    // An empty display name still leaves the separator, so the caption starts with " - ".
    C().App().Module.ModuleDisplayName = "";
    C().Doc().RefreshTitle();
    QCOMPARE(C().Caption(), QString(" - a.TelvaAbRioScan * - Corvane"));
    // NewDocument called directly resets the name to Untitled even though the document was
    // modified.
    C().Doc().NewDocument();
    QCOMPARE(C().Caption(), QString(" - Untitled - Corvane"));
}

void DocumentTest::saveAsWritesTheFileAndNamesTheDocument() {
    AddRacks(C(), 3);
    // TelvaName is a character array inside Cfg, so it is filled with strcpy.
    std::strcpy(C().Doc().Model().Cfg.TelvaName, "Line3");
    const QString path = Path("plant.TelvaAbRioScan");
    C().Files.SaveAnswers << path;
    C().Frame().OnCommand(57604);
    QCOMPARE(C().Files.Titles, QStringList{"Save As"});
    // For an unnamed document the dialog is offered the title Untitled as the suggested name.
    QCOMPARE(C().Files.LastSuggested, QString("Untitled"));
    QVERIFY(!C().Doc().IsModified());
    QCOMPARE(C().Doc().PathName(), path);
    QCOMPARE(C().Caption(), QString("NoName - plant.TelvaAbRioScan - Corvane"));
    // Every saved project begins with this header line, ended by CR LF.
    QVERIFY(ReadAll(path).startsWith("TELVA-AB-RIO-Scanner\r\n"));
    QCOMPARE(C().App().RecentFiles.Entries().front(), path.toStdString());
    // Action 57616 is the first recent-file entry; it must be shown and enabled, its text numbered
    // "&1 " and ending in the file name.
    QAction* first = C().Frame().Action(57616);
    QVERIFY(first->isVisible() && first->isEnabled());
    QVERIFY(first->text().startsWith("&1 "));
    QVERIFY(first->text().endsWith("plant.TelvaAbRioScan"));

    // What was saved reads back as the same project.
    CorvaneUnderTest other(C().SettingsDir());
    other.Files.OpenAnswers << path;
    other.Frame().OnCommand(57601);
    QCOMPARE(other.Files.Titles, QStringList{"Open"});
    // The bytes of Cfg are compared from its start up to the end of RackTbl; TelvaName is checked
    // by itself on the next line.
    QCOMPARE(std::memcmp(&other.Doc().Model().Cfg, &C().Doc().Model().Cfg,
                         sizeof(RioCfg::RackTbl) + offsetof(RioCfg, RackTbl)),
             0);
    QCOMPARE(QString(other.Doc().Model().Cfg.TelvaName), QString("Line3"));
    // The three saved racks come back as three children of the root.
    QCOMPARE(other.Frame().View()->RootItem()->childCount(), 3);
    QCOMPARE(other.Prompter.Fault(), std::string());
}

void DocumentTest::openShowsTheProjectCollapsed() {
    C().Files.OpenAnswers << ExampleProject;
    C().Frame().OnCommand(57601);
    QCOMPARE(C().Caption(), QString("NoName - Press-Line-4.TelvaAbRioScan - Corvane"));
    QVERIFY(!C().Doc().IsModified());
    CIoView* view = C().Frame().View();
    QTreeWidgetItem* root = view->RootItem();
    // After an open only the root is expanded: each rack is collapsed, yet already holds its
    // children.
    QVERIFY(root->isExpanded());
    QCOMPARE(root->childCount(), 4);
    for (int i = 0; i < root->childCount(); ++i) {
        QVERIFY(!root->child(i)->isExpanded());
        QVERIFY(root->child(i)->childCount() > 0);
    }
    QCOMPARE(view->RackItem(2)->childCount(), 2);
    // The root label shows the project name in brackets, the baud rate and the required
    // connections.
    QCOMPARE(root->text(0),
             QString("RIO Config - [Press Line 4] - 115k Baud - Required Connections: 0"));
    QCOMPARE(C().App().RecentFiles.Entries().front(), ExampleProject.toStdString());
}

void DocumentTest::openingTheOpenFileReadsNothing() {
    C().Files.OpenAnswers << ExampleProject;
    C().Frame().OnCommand(57601);
    // Rack 4 is added to the model behind the view's back, which leaves the document modified.
    QCOMPARE(AddRack(C().Doc().Model(), 4, 0, 0, C().Doc().Notify()), std::string());
    // Opening the path already open asks nothing and reads nothing, so the edit survives: rack 4's
    // group bits are still set.
    C().Files.OpenAnswers << ExampleProject;
    C().Frame().OnCommand(57601);
    QVERIFY(C().Prompter.Boxes.empty());
    QVERIFY(C().Doc().IsModified());
    QCOMPARE(C().Doc().Model().RackGrpMask[4], 0x03);
}

void DocumentTest::saveQuestionBeforeOpenAndNew() {
    AddRacks(C(), 1);
    C().Files.OpenAnswers << ExampleProject;
    // Cancel to the save question stops the open, leaving the modified project and its single rack
    // in place.
    C().Prompter.Script({MsgAnswer::Cancel});
    C().Frame().OnCommand(57601);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    // While the project has no file, the question names it by its caption title, star included.
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string("Save changes to NoName - Untitled *?"));
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Corvane"));
    QCOMPARE(C().Prompter.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Question);
    QVERIFY(C().Doc().IsModified());
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 1);

    // Yes saves first; a cancelled Save As cancels the open as well.
    C().Files.OpenAnswers << ExampleProject;
    // Yes leads to Save As, but no save answer is queued, so the dialog is cancelled, and with it
    // the open: the document keeps no name and stays modified.
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(57601);
    QVERIFY(C().Doc().IsModified());
    QVERIFY(C().Doc().PathName().isEmpty());

    const QString saved = Path("first.TelvaAbRioScan");
    C().Files.OpenAnswers << ExampleProject;
    // With a name queued, the Yes path saves to first.TelvaAbRioScan and then goes on to open the
    // example.
    C().Files.SaveAnswers << saved;
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(57601);
    QVERIFY(QFile::exists(saved));
    QCOMPARE(C().Doc().PathName(), ExampleProject);

    // The question names the file once the project has one.
    C().Doc().Notify().MarkModified();
    C().Prompter.Script({MsgAnswer::No});
    C().Frame().OnCommand(57600);
    QCOMPARE(C().Prompter.Boxes.back().Text,
             std::string("Save changes to Press-Line-4.TelvaAbRioScan?"));
    QCOMPARE(C().Caption(), QString("NoName - Untitled - Corvane"));
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 0);
}

void DocumentTest::refusedFileGivesAnEmptyUntitledProject() {
    const QString bad = Path("bad.TelvaAbRioScan");
    WriteAll(bad, "TELVA-AB-RIO-Adapter\r\nTelvaName, \"x\"\r\n");
    AddRacks(C(), 2);
    C().Files.SaveAnswers << Path("kept.TelvaAbRioScan");
    C().Frame().OnCommand(57604);

    C().Files.OpenAnswers << bad;
    // Two boxes come in turn, the parse error and then the warning, and each takes one scripted
    // Ok.
    C().Prompter.Script({MsgAnswer::Ok, MsgAnswer::Ok});
    C().Frame().OnCommand(57601);
    QCOMPARE(C().Prompter.Boxes.size(), 2u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Parse AB-RIO Config File"));
    QCOMPARE(
        C().Prompter.Boxes[0].Text,
        std::string("Error: File is a 'TELVA-AB-RIO-Adapter' configuration file - Line 1\r\n"));
    QCOMPARE(C().Prompter.Boxes[1].Text, std::string("Unexpected file format."));
    QCOMPARE(C().Prompter.Boxes[1].Caption, std::string("Corvane"));
    QCOMPARE(C().Prompter.Boxes[1].Icon, MsgIcon::Warning);
    // A refused open does not bring back the saved two-rack project: the document is empty,
    // untitled and unmodified, and rack 0's group bits are cleared.
    QCOMPARE(C().Caption(), QString("NoName - Untitled - Corvane"));
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(C().Doc().PathName().isEmpty());
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 0);
    QCOMPARE(C().Doc().Model().RackGrpMask[0], 0);
    // The refused file is not added to the recent list, so kept.TelvaAbRioScan stays first.
    QCOMPARE(C().App().RecentFiles.Entries().front(), Path("kept.TelvaAbRioScan").toStdString());
}

void DocumentTest::missingRecentFileIsReportedAndDropped() {
    const QString gone = Path("gone.TelvaAbRioScan");
    // The example is copied so that the copy can be deleted while the example itself stays.
    WriteAll(gone, ReadAll(ExampleProject));
    // The two queued answers go to the two Open commands in order, so gone.TelvaAbRioScan ends up
    // as the more recent entry.
    C().Files.OpenAnswers << gone << ExampleProject;
    C().Frame().OnCommand(57601);
    C().Frame().OnCommand(57601);
    QCOMPARE(C().App().RecentFiles.Entries().size(), 2u);
    QVERIFY(QFile::remove(gone));

    C().Prompter.Script({MsgAnswer::Ok});
    // Triggering an entry whose file has gone gives a warning, leaves the open project as it is
    // and drops the entry, hiding the second recent-file action.
    C().Frame().Action(57617)->trigger(); // the second entry: gone.TelvaAbRioScan
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string("gone.TelvaAbRioScan was not found."));
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Corvane"));
    QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Warning);
    QCOMPARE(C().Doc().PathName(), ExampleProject);
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 4);
    QCOMPARE(C().App().RecentFiles.Entries().size(), 1u);
    QVERIFY(!C().Frame().Action(57617)->isVisible());
}

// Each row names the kind of file to create, and the test body turns the kind into the file name.
void DocumentTest::hostileFileIsRefusedAndTheProjectKept_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "fifo";
    QTest::newRow("link to a device") << "zero";
    QTest::newRow("huge sparse file") << "sparse";
}

// Picked as the project, none of these may hang the window or read without
// end: the open fails at once and the open project stays as it was.
void DocumentTest::hostileFileIsRefusedAndTheProjectKept() {
    QFETCH(QString, kind);
    const QString hostile = Path(kind + ".TelvaAbRioScan");
    const QByteArray name = QFile::encodeName(hostile);
    // A FIFO with no writer would block a reader that opened it normally.
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    } else if (kind == "zero") {
        // A link to /dev/zero gives data that never ends.
        QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
    } else {
        QFile file(hostile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Resizing to 20 << 30 bytes, 20 GiB, makes a file of that length without writing its
        // data.
        QVERIFY(file.resize(qint64{20} << 30));
    }
    // The example is opened first so that there is a project that must be kept, and the hostile
    // file is taken by the second Open.
    C().Files.OpenAnswers << ExampleProject << hostile;
    C().Frame().OnCommand(57601);
    // The script is set after the first open, so its single Ok answers the read error box.
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(57601);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(
        C().Prompter.Boxes[0].Text,
        ("An unexpected error occurred while reading " + kind + ".TelvaAbRioScan.").toStdString());
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Corvane"));
    QCOMPARE(C().Doc().PathName(), ExampleProject);
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 4);
    // The hostile file does not join the recent list, which still holds only the example.
    QCOMPARE(C().App().RecentFiles.Entries().size(), 1u);
}

void DocumentTest::emptyFileOpensAsAnEmptyProject() {
    const QString empty = Path("empty.TelvaAbRioScan");
    WriteAll(empty, QByteArray());
    AddRacks(C(), 1);
    C().Files.OpenAnswers << empty;
    // No answers the save question raised by the added rack; the empty file then opens under its
    // own name as an unmodified project with no racks.
    C().Prompter.Script({MsgAnswer::No});
    C().Frame().OnCommand(57601);
    QCOMPARE(C().Caption(), QString("NoName - empty.TelvaAbRioScan - Corvane"));
    QVERIFY(!C().Doc().IsModified());
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 0);
}

void DocumentTest::failedSaveKeepsTheOldFile() {
    AddRacks(C(), 1);
    const QString path = Path("line.TelvaAbRioScan");
    C().Files.SaveAnswers << path;
    C().Frame().OnCommand(57604);
    const QByteArray old = ReadAll(path);
    QVERIFY(!old.isEmpty());

    // Racks 1 to 39 make the new contents longer than the first save, so with the size limit at
    // old.size() the write must fail before it ends.
    for (unsigned rack = 1; rack < 40; ++rack) {
        AddRack(C().Doc().Model(), rack, 0, 3, C().Doc().Notify());
    }
    C().Prompter.Script({MsgAnswer::Ok});
    {
        FileSizeLimit diskFull(static_cast<rlim_t>(old.size()));
        // This command saves in place under the existing name, with no dialog.
        C().Frame().OnCommand(57603);
    }
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QVERIFY(QString::fromStdString(C().Prompter.Boxes[0].Text)
                .startsWith("An unexpected error occurred while writing line.TelvaAbRioScan."));
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Corvane"));
    // The failed save left the old bytes whole, and the directory holds no file other than the
    // project.
    QCOMPARE(ReadAll(path), old);
    QVERIFY(C().Doc().IsModified());
    QCOMPARE(C().Caption(), QString("NoName - line.TelvaAbRioScan * - Corvane"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"line.TelvaAbRioScan"});

    // Once there is room again the save goes through.
    C().Frame().OnCommand(57603);
    QVERIFY(ReadAll(path).size() > old.size());
    QVERIFY(!C().Doc().IsModified());
}

void DocumentTest::failedSaveAsLeavesNoFile() {
    AddRacks(C(), 4);
    const QString path = Path("new.TelvaAbRioScan");
    C().Files.SaveAnswers << path;
    C().Prompter.Script({MsgAnswer::Ok});
    {
        // A 64-byte limit makes the first save of four racks fail.
        FileSizeLimit diskFull(64);
        C().Frame().OnCommand(57604);
    }
    // A failed Save As leaves no file of any name behind, takes no name for the document and adds
    // nothing to the recent list.
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(C().Doc().PathName().isEmpty());
    QVERIFY(C().Doc().IsModified());
    QVERIFY(C().App().RecentFiles.Entries().empty());
}

void DocumentTest::saveOfAVanishedFileAsksForAName() {
    const QString path = Path("vanish.TelvaAbRioScan");
    C().Files.SaveAnswers << path;
    C().Frame().OnCommand(57604);
    // The file is deleted after it was saved; saving in place then finds nothing and opens Save As
    // again, suggesting the old path.
    QVERIFY(QFile::remove(path));
    AddRacks(C(), 1);
    const QString other = Path("again.TelvaAbRioScan");
    C().Files.SaveAnswers << other;
    C().Frame().OnCommand(57603);
    QCOMPARE(C().Files.Titles, (QStringList{"Save As", "Save As"}));
    QCOMPARE(C().Files.LastSuggested, path);
    QCOMPARE(C().Doc().PathName(), other);

    // An existing file is saved in place without a dialog.
    C().Doc().Notify().MarkModified();
    C().Frame().OnCommand(57603);
    QCOMPARE(C().Files.Titles.size(), 2);
    QVERIFY(!C().Doc().IsModified());
}

void DocumentTest::saveWritesThroughLinksAndKeepsTheMode() {
    AddRacks(C(), 1);
    WriteAll(Path("real.TelvaAbRioScan"), "old");
    // The link's target is relative, so it resolves to real.TelvaAbRioScan in the same directory;
    // the save keeps the link and writes into its target.
    QVERIFY(QFile::link("real.TelvaAbRioScan", Path("link.TelvaAbRioScan")));
    C().Files.SaveAnswers << Path("link.TelvaAbRioScan");
    C().Frame().OnCommand(57604);
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(S_ISLNK(ModeOf(Path("link.TelvaAbRioScan"))));
    QVERIFY(ReadAll(Path("real.TelvaAbRioScan")).startsWith("TELVA-AB-RIO-Scanner\r\n"));

    // Only root can replace a read-only file; it stays read-only then.
    std::vector<mode_t> modes = {0600, 0640, 0755};
    if (::geteuid() == 0) {
        modes.push_back(0444);
    }
    for (mode_t mode : modes) {
        const QString path = Path("mode.TelvaAbRioScan");
        WriteAll(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
        // Marking the document modified gives each pass through the loop something to save.
        C().Doc().Notify().MarkModified();
        C().Files.SaveAnswers << path;
        C().Frame().OnCommand(57604);
        QVERIFY(!C().Doc().IsModified());
        QCOMPARE(ModeOf(path), S_IFREG | mode);
        QVERIFY(ReadAll(path).startsWith("TELVA-AB-RIO-Scanner\r\n"));
    }
    // No box appeared for any of the saves above.
    QCOMPARE(C().Prompter.Boxes.size(), 0u);
}

// A null device of our own stands in for /dev/null, which a save through a
// renamed file would replace.
void DocumentTest::saveWritesFifosAndDevicesInPlace() {
    AddRacks(C(), 1);
    const QString fifo = Path("pipe.TelvaAbRioScan");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A reader is opened first, without blocking, so that the save has a reader for its data; the
    // save then writes into the FIFO without replacing it.
    int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    C().Files.SaveAnswers << fifo;
    C().Frame().OnCommand(57604);
    QVERIFY(!C().Doc().IsModified());
    QByteArray got(8192, '\0');
    // At most 8192 bytes are read, which is enough to see the header line.
    ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    QVERIFY(n > 0);
    QVERIFY(got.left(n).startsWith("TELVA-AB-RIO-Scanner\r\n"));
    QVERIFY(S_ISFIFO(ModeOf(fifo)));

    const QString null = Path("null");
    // mknod fails without privilege, and then the device part is skipped; when it succeeds, the
    // node must still be a character device after the save.
    if (::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        C().Doc().Notify().MarkModified();
        C().Files.SaveAnswers << null;
        C().Frame().OnCommand(57604);
        QVERIFY(!C().Doc().IsModified());
        QVERIFY(S_ISCHR(ModeOf(null)));
    }
    QCOMPARE(C().Prompter.Boxes.size(), 0u);
}

void DocumentTest::saveToAFileTheUserMayNotWriteIsDenied() {
    AddRacks(C(), 1);
    // The directory is opened to everyone so that the denial comes from the file's own mode 0444,
    // not from the directory.
    QCOMPARE(::chmod(QFile::encodeName(dir_->path()).constData(), 0777), 0);
    const QString path = Path("locked.TelvaAbRioScan");
    WriteAll(path, "old");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    C().Files.SaveAnswers << path;
    C().Prompter.Script({MsgAnswer::Ok});
    {
        // The save runs as an unprivileged user only inside this scope, and the test requires that
        // switch to have taken effect.
        AsUnprivilegedUser nobody;
        QVERIFY(nobody.Active());
        C().Frame().OnCommand(57604);
    }
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text,
             std::string("Access to locked.TelvaAbRioScan was denied."));
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Corvane"));
    // The denied save leaves the file's contents as they were, the document modified and its name
    // unset.
    QCOMPARE(ReadAll(path), QByteArray("old"));
    QVERIFY(C().Doc().IsModified());
    QVERIFY(C().Doc().PathName().isEmpty());
}

void DocumentTest::closeAsksToSave() {
    AddRacks(C(), 1);
    // The command sent here asks the save question as closing does, and Cancel keeps the window
    // shown.
    C().Prompter.Script({MsgAnswer::Cancel});
    C().Frame().OnCommand(57665);
    QVERIFY(C().Frame().isVisible());
    C().Prompter.Script({MsgAnswer::No});
    // Closing the window with No to the question hides it; two boxes were shown in all.
    C().Frame().close();
    QVERIFY(!C().Frame().isVisible());
    QCOMPARE(C().Prompter.Boxes.size(), 2u);
}

void DocumentTest::saveRefusesAProjectItsFileCouldNotGiveBack() {
    AddRacks(C(), 2);
    RioConfigModel& model = C().Doc().Model();
    // The module sits in rack 1, group 2, slot 0.
    const unsigned bt = BtIndex(1, 2, 0);
    // A present block-transfer module with a read length gives the save a BtrTme field to write.
    std::strcpy(model.Cfg.BtMod[bt].Type, "TC8");
    model.Cfg.BtMod[bt].BtrLen = 10;
    model.Cfg.BtMod[bt].BtFlags = BtFlagPresent;
    const QString path = Path("line.TelvaAbRioScan");
    C().Files.SaveAnswers << path;
    C().Frame().OnCommand(57604);
    const QByteArray saved = ReadAll(path);
    QVERIFY(!saved.isEmpty());

    // An update time as a module may report it: the reader takes at most 16383.
    model.Cfg.BtMod[bt].BtrTme = 65535;
    C().Doc().MarkModified();
    const std::string refusal = "BT Module 01 2 0 BTR Update Time '65535' Invalid (0-16383): "
                                "correct it in the Module Properties before saving";
    for (unsigned command : {57603u, 57604u}) {
        C().Prompter.Script({MsgAnswer::Ok});
        C().Frame().OnCommand(command);
        QCOMPARE(C().Prompter.Boxes.back().Text, refusal);
        QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Corvane"));
        QCOMPARE(C().Prompter.Boxes.back().Icon, MsgIcon::Warning);
    }
    // Save As refuses before its dialog opens, so only the first Save As title is recorded, and
    // the file keeps the earlier contents.
    QCOMPARE(C().Files.Titles, QStringList{"Save As"}); // no file name asked for again
    QCOMPARE(ReadAll(path), saved);
    QVERIFY(C().Doc().IsModified());

    // Closing: Yes to saving meets the refusal, and the window stays.
    C().Prompter.Script({MsgAnswer::Yes, MsgAnswer::Ok});
    C().Frame().close();
    QVERIFY(C().Frame().isVisible());
    QCOMPARE(C().Prompter.Boxes.back().Text, refusal);

    // Mended, it saves.
    model.Cfg.BtMod[bt].BtrTme = 16383;
    C().Frame().OnCommand(57603);
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(ReadAll(path).contains("BtrTme=16383"));
}

QTEST_MAIN(DocumentTest)
#include "tst_Document.moc"
