// Undo and redo in the main frame: every editing command done, undone and
// redone through the keys, with the project, the tree (labels, images,
// expansion, selection, scroll) and the caption compared with the states
// before and after; the modified mark following the history; New and Open
// clearing it; a long random run undone to the opened project; and the
// module commands that change the project, against telva-sim on loopback
// (127.0.18.2 .. 127.0.18.9, 127.0.22.60 .. 127.0.22.69, 127.0.28.70).

#include "Addressing.h"
#include "BlockMapping.h"
#include "CfgPacking.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "ItemIds.h"
#include "MainFrame.h"
#include "ProjectFileReader.h"
#include "RackEditing.h"
#include "SimRunner.h"
#include "support/ModelInvariants.h"
#include "support/ModelStateCompare.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

namespace {
const char* const ExampleProject = TELVA_SOURCE_DIR "/examples/Press-Line-4.TelvaAbRioScan";
const char* const ExampleCaption = "NoName - Press-Line-4.TelvaAbRioScan - Corvane";

std::uint32_t TestAddress(unsigned last) {
    return (127u << 24) | (18u << 8) | last;
}
std::string TestAddressText(unsigned last) {
    return "127.0.18." + std::to_string(last);
}

std::uint32_t Root() {
    return MakeItemId(ItemKindRoot, 0);
}
std::uint32_t Rack(unsigned rack) {
    return MakeItemId(ItemKindRack, rack);
}
std::uint32_t Partial(unsigned rack, unsigned modGrp) {
    return MakeItemId(ItemKindPartialRack, SegIndex(rack, modGrp));
}
std::uint32_t Slot(unsigned rack, unsigned ioGroup, unsigned slot) {
    return MakeItemId(ItemKindModule, BtIndex(rack, ioGroup, slot));
}

template <typename T> T* Child(QDialog& dialog, const char* name) {
    T* child = dialog.findChild<T*>(name);
    if (!child) {
        qWarning("dialog %s has no %s", qPrintable(dialog.windowTitle()), name);
    }
    return child;
}

// Chooses a list entry as the user does, so that the dialog hears of it.
void Choose(QComboBox* combo, int index) {
    if (combo) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
}

int Accept(QDialog& dialog) {
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    return dialog.result();
}

// Every item in tree order: depth, label, image, and whether it is open or current.
QStringList TreeDump(const CIoView& view) {
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        QString line = QString(depth * 2, ' ') + item->text(0) +
                       QString(" [%1]").arg(CIoView::ItemImage(item));
        if (item->isExpanded()) {
            line += " open";
        }
        if (item == view.currentItem()) {
            line += " current";
        }
        lines << line;
        for (int i = 0; i < item->childCount(); ++i) {
            walk(item->child(i), depth + 1);
        }
    };
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        walk(view.topLevelItem(i), 0);
    }
    return lines;
}

// What the user sees of the project at one moment.
struct Shown {
    std::shared_ptr<RioConfigModel> Model;
    QStringList Tree;
    TreeViewState View;
    std::uint32_t Selected = 0;
    QString Caption;
    bool Telva2 = true;
    QImage Pixels; // the tree as drawn
};

QString Hex(std::uint32_t id) {
    return QString::number(id, 16);
}

// "" when both show the same, else what differs first.
QString Difference(const Shown& a, const Shown& b) {
    const std::string project = ModelStateDifference(*a.Model, *b.Model);
    if (!project.empty()) {
        return QString::fromStdString("project: " + project);
    }
    if (a.Tree != b.Tree) {
        for (int i = 0; i < std::max(a.Tree.size(), b.Tree.size()); ++i) {
            const QString left = i < a.Tree.size() ? a.Tree[i] : "<none>";
            const QString right = i < b.Tree.size() ? b.Tree[i] : "<none>";
            if (left != right) {
                return "tree line " + QString::number(i) + ": " + left + " | " + right;
            }
        }
    }
    if (a.View.TopItemId != b.View.TopItemId) {
        return "top item " + Hex(a.View.TopItemId) + " | " + Hex(b.View.TopItemId);
    }
    if (a.Selected != b.Selected) {
        return "SelectedItemId " + Hex(a.Selected) + " | " + Hex(b.Selected);
    }
    if (a.Caption != b.Caption) {
        return "caption " + a.Caption + " | " + b.Caption;
    }
    if (a.Telva2 != b.Telva2) {
        return "TELVA2";
    }
    if (a.Pixels != b.Pixels) {
        return "pixels";
    }
    return "";
}

using DialogAnswer = std::function<int(QDialog&)>;

// One editing command: the item clicked before it, the answers to its
// boxes and dialogs, and commands that prepare the project for it.
struct CommandCase {
    const char* Tag;
    std::uint32_t Item;
    unsigned Command;
    const char* Label;
    std::vector<MsgAnswer> Answers;
    DialogAnswer Dialog;
    std::vector<std::pair<std::uint32_t, unsigned>> Before; // (item, command), each answered Yes
};

const std::vector<CommandCase>& CommandCases() {
    static const std::vector<CommandCase> cases = {
        {"add rack",
         Root(),
         Cmd::AddRack,
         "Add Rack",
         {},
         [](QDialog& dialog) {
             Child<QComboBox>(dialog, "Rack")->setCurrentIndex(8);
             Child<QComboBox>(dialog, "StartGrp")->setCurrentIndex(1);
             Child<QComboBox>(dialog, "EndGrp")->setCurrentIndex(3);
             return Accept(dialog);
         },
         {}},
        {"add partial rack", Rack(2), Cmd::AddPartialRack, "Add Partial Rack", {}, Accept, {}},
        {"delete rack", Rack(0), Cmd::DeleteRack, "Delete Rack", {MsgAnswer::Yes}, nullptr, {}},
        {"resize partial rack",
         Partial(1, 0),
         Cmd::ResizePartialRack,
         "Resize Partial Rack",
         {MsgAnswer::Yes},
         [](QDialog& dialog) {
             Child<QComboBox>(dialog, "EndGrp")->setCurrentIndex(1);
             return Accept(dialog);
         },
         {}},
        {"delete partial rack",
         Partial(2, 0),
         Cmd::DeletePartialRack,
         "Delete Partial Rack",
         {MsgAnswer::Yes},
         nullptr,
         {}},
        {"map rack discretes",
         Rack(3),
         Cmd::MapRackManually,
         "Map Rack Discretes",
         {},
         [](QDialog& dialog) {
             Choose(Child<QComboBox>(dialog, "InpBlock"), 3);
             Choose(Child<QComboBox>(dialog, "InpOffset"), 5);
             Choose(Child<QComboBox>(dialog, "OutBlock"), 14);
             Choose(Child<QComboBox>(dialog, "OutOffset"), 0);
             return Accept(dialog);
         },
         {}},
        {"clear rack mappings",
         Rack(1),
         Cmd::ClearRackMap,
         "Clear Rack Mappings",
         {MsgAnswer::Yes},
         nullptr,
         {}},
        {"module properties",
         Slot(3, 4, 0),
         Cmd::ModuleProps,
         "Module Properties",
         {},
         [](QDialog& dialog) {
             if (!dialog.windowTitle().startsWith("I/O Module Properties")) {
                 return Accept(dialog); // the parameter editor as it stands
             }
             auto* type = Child<QComboBox>(dialog, "ModuleType");
             Choose(type, type->findText("TC8"));
             Child<QPushButton>(dialog, "Configure")->click();
             return Accept(dialog);
         },
         {}},
        {"map BT module data",
         Slot(0, 2, 0),
         Cmd::MapBtManually,
         "Map BT Module Data",
         {},
         [](QDialog& dialog) {
             Choose(Child<QComboBox>(dialog, "InpBlock"), 2);
             Choose(Child<QComboBox>(dialog, "InpOffset"), 15);
             Choose(Child<QComboBox>(dialog, "OutBlock"), 1);
             Choose(Child<QComboBox>(dialog, "OutOffset"), 0);
             return Accept(dialog);
         },
         {}},
        {"clear BT module mapping",
         Slot(0, 4, 0),
         Cmd::ClearBtMap,
         "Clear BT Module Mapping",
         {MsgAnswer::Yes},
         nullptr,
         {}},
        {"delete BT module",
         Slot(1, 0, 0),
         Cmd::DeleteBtModule,
         "Delete BT Module",
         {MsgAnswer::Yes},
         nullptr,
         {}},
        {"auto map",
         Root(),
         Cmd::AutoMap,
         "Auto Map",
         {},
         nullptr,
         {{Slot(3, 5, 0), Cmd::ClearBtMap}, {Rack(2), Cmd::ClearRackMap}}},
        {"re-map all",
         Root(),
         Cmd::RemapAll,
         "Re-Map All",
         {MsgAnswer::Yes},
         nullptr,
         {{Rack(0), Cmd::ClearRackMap}}},
        {"clear all mappings",
         Root(),
         Cmd::ClearAllMappings,
         "Clear All Mappings",
         {MsgAnswer::Yes},
         nullptr,
         {}},
        {"scanner properties",
         Root(),
         Cmd::ScannerProps,
         "TELVA-AB-RIO Properties",
         {},
         [](QDialog& dialog) {
             Child<QLineEdit>(dialog, "Name")->setText("Line 9");
             Child<QComboBox>(dialog, "Baud")->setCurrentIndex(2);
             Child<QCheckBox>(dialog, "Telva2")->setChecked(false);
             Child<QCheckBox>(dialog, "LedDebugMode")->setChecked(true);
             return Accept(dialog);
         },
         {}},
    };
    return cases;
}

// Fills a dialog's lists, boxes and name at random and presses OK; the
// dialog's own checks may still refuse it.
int RandomAnswer(QDialog& dialog, std::mt19937& random) {
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        if (combo->isEnabled() && combo->count() > 0 && pick(3) > 0) {
            Choose(combo, pick(combo->count()));
        }
    }
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (pick(4) == 0) {
            box->setChecked(!box->isChecked());
        }
    }
    if (auto* name = dialog.findChild<QLineEdit*>("Name")) {
        name->setText(QString("Line %1").arg(pick(4)));
    }
    return pick(8) == 0 ? int(QDialog::Rejected) : Accept(dialog);
}
} // namespace

class UndoTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void commandIsUndoneAndRedone_data();
    void commandIsUndoneAndRedone();
    void editMenuNamesTheSteps();
    void mnemonicsAndKeysAreEachUsedOnce();
    void modifiedMarkFollowsTheHistory();
    void newAndOpenClearTheHistory();
    void randomCommandsUndoneToTheOpenedProject();
    void moduleNameFromTheCheckIsAStepThatKeepsTheProjectClean();
    void uploadIsUndone();
    void autoConfigureIsUndoneToTheProjectBeforeIt();
    void autoConfigureThatFailsItsCheckIsOneStep();
    void downloadIsNoStep();
    void downloadSendsCfgForceWithoutWordsAndIsNoStep();

  private:
    CorvaneUnderTest& C() { return *corvane_; }
    CMainFrame& F() { return C().Frame(); }
    RioConfigModel& M() { return C().Doc().Model(); }
    CIoView& V() { return *F().View(); }
    void OpenExample(const QString& path = ExampleProject);
    void Click(std::uint32_t item);
    void Keys(const char* keys);
    Shown Now();
    std::unique_ptr<CorvaneUnderTest> corvane_;
};

void UndoTest::init() {
    corvane_ = std::make_unique<CorvaneUnderTest>();
    F().resize(460, 300);
    F().show();
    F().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
}

void UndoTest::cleanup() {
    QCOMPARE(C().Prompter.Fault(), std::string());
    QCOMPARE(CheckModelInvariants(M()), std::string());
    // The project is thrown away unasked.
    C().Doc().SetModifiedFlag(false);
    corvane_.reset();
}

void UndoTest::OpenExample(const QString& path) {
    C().Files.OpenAnswers << path;
    F().OnCommand(Cmd::FileOpen);
    QCOMPARE(V().RootItem()->childCount(), 4);
}

// As a click on the item's label: it becomes current and the popup commands act on it.
void UndoTest::Click(std::uint32_t item) {
    QTreeWidgetItem* widget = V().ItemForId(item);
    QVERIFY(widget);
    V().setCurrentItem(widget);
    F().SetSelectedItemId(item);
}

// Typed into the main window, as the user does; a progress dialog that has
// come and gone may have left no window active.
void UndoTest::Keys(const char* keys) {
    if (!F().isActiveWindow()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        F().activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return F().isActiveWindow(); }));
    }
    QTest::keySequence(&F(), QKeySequence(keys));
}

Shown UndoTest::Now() {
    Shown shown;
    shown.Model = std::make_shared<RioConfigModel>(M());
    shown.Tree = TreeDump(V());
    shown.View = V().ViewState();
    shown.Selected = F().SelectedItemId();
    shown.Caption = C().Caption();
    shown.Telva2 = C().App().Module.Telva2;
    // As the user sees it: after the deferred layout and the column's
    // resizing, which posts events of its own.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
    }
    shown.Pixels = V().viewport()->grab().toImage();
    return shown;
}

void UndoTest::commandIsUndoneAndRedone_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < CommandCases().size(); ++i) {
        QTest::newRow(CommandCases()[i].Tag) << int(i);
    }
}

void UndoTest::commandIsUndoneAndRedone() {
    QFETCH(int, row);
    const CommandCase& c = CommandCases()[static_cast<std::size_t>(row)];
    OpenExample();
    for (const auto& [item, command] : c.Before) {
        Click(item);
        C().Prompter.Script({MsgAnswer::Yes});
        F().OnCommand(command);
    }
    // Open racks and partial racks, scrolled down a little, the item clicked.
    for (unsigned rack = 0; rack < 4; ++rack) {
        V().RackItem(rack)->setExpanded(true);
    }
    V().PartialRackItem(SegIndex(1, 0))->setExpanded(true);
    V().PartialRackItem(SegIndex(3, 2))->setExpanded(true);
    Click(c.Item);
    V().scrollToItem(V().RackItem(1), QAbstractItemView::PositionAtTop);
    const Shown before = Now();
    QVERIFY(before.View.TopItemId == Rack(1));

    C().Prompter.Answers.assign(c.Answers.begin(), c.Answers.end());
    C().DialogAnswer = c.Dialog;
    F().OnCommand(c.Command);
    QCOMPARE(C().Prompter.Fault(), std::string());
    const Shown after = Now();
    QVERIFY(Difference(before, after).startsWith("project"));
    QCOMPARE(CheckModelInvariants(M()), std::string());
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"%1\"").arg(c.Label));
    QVERIFY(!F().Action(Cmd::EditRedo)->isEnabled());

    // Three ways down and up again: Ctrl+Z, then Ctrl+Y and Ctrl+Shift+Z.
    const char* redoKeys[] = {"Ctrl+Y", "Ctrl+Shift+Z"};
    for (const char* redo : redoKeys) {
        Keys("Ctrl+Z");
        QCOMPARE(Difference(Now(), before), QString());
        QCOMPARE(CheckModelInvariants(M()), std::string());
        QCOMPARE(F().Action(Cmd::EditRedo)->text(), QString("&Redo \"%1\"").arg(c.Label));
        QVERIFY(F().Action(Cmd::EditRedo)->isEnabled());
        Keys(redo);
        QCOMPARE(Difference(Now(), after), QString());
        QCOMPARE(CheckModelInvariants(M()), std::string());
        QVERIFY(!F().Action(Cmd::EditRedo)->isEnabled());
    }
}

void UndoTest::editMenuNamesTheSteps() {
    QAction* undo = F().Action(Cmd::EditUndo);
    QAction* redo = F().Action(Cmd::EditRedo);
    QCOMPARE(undo->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    QCOMPARE(redo->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    QCOMPARE(undo->statusTip(), QString("Undo the last action"));
    QCOMPARE(redo->statusTip(), QString("Redo the previously undone action"));
    QCOMPARE(undo->text(), QString("&Undo"));
    QCOMPARE(undo->toolTip(), QString("Undo"));
    QVERIFY(!undo->isEnabled());

    // The keys with nothing to undo or redo change nothing.
    Keys("Ctrl+Z");
    Keys("Ctrl+Y");
    QCOMPARE(C().Caption(), QString("NoName - Untitled - Corvane"));

    OpenExample();
    Click(Rack(3));
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::DeleteRack);
    Click(Root());
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::ClearAllMappings);
    QCOMPARE(undo->text(), QString("&Undo \"Clear All Mappings\""));
    QCOMPARE(undo->toolTip(), QString("Undo \"Clear All Mappings\""));
    undo->trigger();
    QCOMPARE(undo->text(), QString("&Undo \"Delete Rack\""));
    QCOMPARE(redo->text(), QString("&Redo \"Clear All Mappings\""));
    QCOMPARE(redo->toolTip(), QString("Redo \"Clear All Mappings\""));

    // A command refused or cancelled is no step: what undo names stays.
    C().Prompter.Script({MsgAnswer::No});
    F().OnCommand(Cmd::ClearAllMappings);
    C().DialogAnswer = nullptr;
    F().OnCommand(Cmd::AddRack);
    QCOMPARE(undo->text(), QString("&Undo \"Delete Rack\""));
    QCOMPARE(redo->text(), QString("&Redo \"Clear All Mappings\""));

    // A new step drops what was undone.
    C().DialogAnswer = [](QDialog& dialog) {
        Child<QComboBox>(dialog, "Rack")->setCurrentIndex(20);
        return Accept(dialog);
    };
    F().OnCommand(Cmd::AddRack);
    QCOMPARE(undo->text(), QString("&Undo \"Add Rack\""));
    QCOMPARE(redo->text(), QString("&Redo"));
    QVERIFY(!redo->isEnabled());
}

namespace {
// The letter after a single "&", lower case; 0 when there is none.
QChar Mnemonic(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return text[i + 1].toLower();
            }
            ++i;
        }
    }
    return QChar();
}

// "" or the first letter that two of the texts share.
QString SharedMnemonic(const QList<QAction*>& actions) {
    QHash<QChar, QString> seen;
    for (QAction* action : actions) {
        const QChar letter = Mnemonic(action->text());
        if (!action->isVisible() || action->isSeparator() || letter.isNull()) {
            continue;
        }
        if (seen.contains(letter)) {
            return seen[letter] + " | " + action->text();
        }
        seen.insert(letter, action->text());
    }
    return "";
}
} // namespace

// The menu bar's titles, each menu's items and every key of the window are
// each taken once, so every key keeps the command it had.
void UndoTest::mnemonicsAndKeysAreEachUsedOnce() {
    QMenuBar* bar = F().menuBar();
    QCOMPARE(SharedMnemonic(bar->actions()), QString());
    for (QAction* title : bar->actions()) {
        QCOMPARE(SharedMnemonic(title->menu()->actions()), QString());
    }
    QHash<QString, QString> keys;
    for (QAction* action : F().findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            QVERIFY2(!keys.contains(text),
                     qPrintable(text + ": " + keys.value(text) + " | " + action->text()));
            keys.insert(text, action->text());
        }
    }
    QCOMPARE(keys.value("Ctrl+Z"), QString("&Undo"));
    QCOMPARE(keys.value("Ctrl+Y"), QString("&Redo"));
    QCOMPARE(keys.value("Ctrl+Shift+Z"), QString("&Redo"));
    QCOMPARE(keys.value("Ctrl+S"), QString("&Save"));
}

void UndoTest::modifiedMarkFollowsTheHistory() {
    QTemporaryDir folder;
    const QString copy = folder.filePath("line.TelvaAbRioScan");
    QVERIFY(QFile::copy(ExampleProject, copy));
    OpenExample(copy);
    const QString clean = "NoName - line.TelvaAbRioScan - Corvane";
    const QString modified = "NoName - line.TelvaAbRioScan * - Corvane";
    QCOMPARE(C().Caption(), clean);

    Click(Rack(2));
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::ClearRackMap);
    QCOMPARE(C().Caption(), modified);
    Keys("Ctrl+Z");
    QCOMPARE(C().Caption(), clean);
    QVERIFY(!C().Doc().IsModified());
    Keys("Ctrl+Y");
    QCOMPARE(C().Caption(), modified);
    QVERIFY(C().Doc().IsModified());

    // Saved here: undo leaves the saved state, redo comes back to it.
    F().OnCommand(Cmd::FileSave);
    QCOMPARE(C().Caption(), clean);
    Keys("Ctrl+Z");
    QCOMPARE(C().Caption(), modified);
    Keys("Ctrl+Y");
    QCOMPARE(C().Caption(), clean);

    // Undone past the save and edited anew: the saved state cannot return.
    Keys("Ctrl+Z");
    Click(Rack(1));
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::ClearRackMap);
    Keys("Ctrl+Z");
    QCOMPARE(C().Caption(), modified);
    QVERIFY(C().Doc().IsModified());
    // The file still holds rack 02 unmapped, which the project now has mapped.
    C().Prompter.Script({MsgAnswer::No});
    F().close();
    QCOMPARE(C().Prompter.Boxes.back().Text, std::string("Save changes to line.TelvaAbRioScan?"));
}

void UndoTest::newAndOpenClearTheHistory() {
    OpenExample();
    Click(Rack(1));
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::DeleteRack);
    QVERIFY(F().Action(Cmd::EditUndo)->isEnabled());

    C().Prompter.Script({MsgAnswer::No}); // save changes? No
    F().OnCommand(Cmd::FileNew);
    QVERIFY(!F().Action(Cmd::EditUndo)->isEnabled());
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo"));
    Keys("Ctrl+Z");
    QCOMPARE(V().RootItem()->childCount(), 0);
    QCOMPARE(C().Caption(), QString("NoName - Untitled - Corvane"));

    C().DialogAnswer = Accept;
    F().OnCommand(Cmd::AddRack);
    QVERIFY(F().Action(Cmd::EditUndo)->isEnabled());
    C().Prompter.Script({MsgAnswer::No});
    OpenExample();
    QVERIFY(!F().Action(Cmd::EditUndo)->isEnabled());
    QVERIFY(!F().Action(Cmd::EditRedo)->isEnabled());
    QCOMPARE(C().Caption(), QString(ExampleCaption));
}

// 500 commands, undos and redos chosen at random (seeded) over the example,
// with the model's invariants checked after each; undoing everything then
// shows the project as it was opened, tree and caption included.
void UndoTest::randomCommandsUndoneToTheOpenedProject() {
    OpenExample();
    const Shown opened = Now();
    std::mt19937 random(18);
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    C().DialogAnswer = [&random](QDialog& dialog) { return RandomAnswer(dialog, random); };

    // The items of the kind a command acts on, as they stand.
    auto items = [this](std::uint32_t kind) {
        std::vector<std::uint32_t> found;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            if (ItemKind(CIoView::ItemId(item)) == kind) {
                found.push_back(CIoView::ItemId(item));
            }
            for (int i = 0; i < item->childCount(); ++i) {
                walk(item->child(i));
            }
        };
        walk(V().RootItem());
        return found;
    };
    const struct {
        std::uint32_t Kind;
        unsigned Command;
    } commands[] = {
        {ItemKindRoot, Cmd::AddRack},
        {ItemKindRack, Cmd::AddPartialRack},
        {ItemKindRack, Cmd::DeleteRack},
        {ItemKindPartialRack, Cmd::ResizePartialRack},
        {ItemKindPartialRack, Cmd::DeletePartialRack},
        {ItemKindRack, Cmd::MapRackManually},
        {ItemKindRack, Cmd::ClearRackMap},
        {ItemKindModule, Cmd::ModuleProps},
        {ItemKindModule, Cmd::MapBtManually},
        {ItemKindModule, Cmd::ClearBtMap},
        {ItemKindModule, Cmd::DeleteBtModule},
        {ItemKindRoot, Cmd::AutoMap},
        {ItemKindRoot, Cmd::RemapAll},
        {ItemKindRoot, Cmd::ClearAllMappings},
        {ItemKindRoot, Cmd::ScannerProps},
    };
    constexpr std::size_t CommandCount = sizeof commands / sizeof commands[0];
    unsigned steps = 0;
    for (int action = 0; action < 500; ++action) {
        const std::size_t choice = pick(CommandCount + 6);
        if (choice >= CommandCount + 2) {
            Keys("Ctrl+Z");
        } else if (choice >= CommandCount) {
            Keys(choice == CommandCount ? "Ctrl+Y" : "Ctrl+Shift+Z");
        } else {
            const std::vector<std::uint32_t> targets = items(commands[choice].Kind);
            if (targets.empty()) {
                continue;
            }
            Click(targets[pick(targets.size())]);
            if (pick(3) == 0) {
                V().currentItem()->setExpanded(true);
            }
            // Yes to every question, OK to every message, whatever comes.
            C().Prompter.Answers.assign(6, MsgAnswer::Yes);
            const std::size_t before = C().Doc().History().UndoCount();
            F().OnCommand(commands[choice].Command);
            C().Prompter.Answers.clear();
            steps += C().Doc().History().UndoCount() > before;
        }
        QVERIFY2(CheckModelInvariants(M()).empty(),
                 qPrintable(QString("action %1: %2")
                                .arg(action)
                                .arg(QString::fromStdString(CheckModelInvariants(M())))));
    }
    QVERIFY(steps > 100);
    QVERIFY(C().Doc().History().UndoCount() > 10);

    while (F().Action(Cmd::EditUndo)->isEnabled()) {
        Keys("Ctrl+Z");
    }
    // The tree is open and selected as before the first command, which may
    // differ from how the file opened; the rest is as opened.
    const Shown undone = Now();
    Shown expected = opened;
    expected.Tree = undone.Tree;
    expected.View.TopItemId = undone.View.TopItemId;
    expected.Selected = undone.Selected;
    expected.Pixels = undone.Pixels;
    QCOMPARE(Difference(undone, expected), QString());
    QStringList labels;
    for (const QString& line : undone.Tree) {
        labels << line.section(" [", 0, 0);
    }
    QStringList openedLabels;
    for (const QString& line : opened.Tree) {
        openedLabels << line.section(" [", 0, 0);
    }
    QCOMPARE(labels, openedLabels);
    QCOMPARE(C().Caption(), QString(ExampleCaption));
}

// The check names an unnamed project after the module: undoable, and the
// project stays as clean as the check left it.
void UndoTest::moduleNameFromTheCheckIsAStepThatKeepsTheProjectClean() {
    SimOptions options;
    options.Name = "Line3";
    SimRunner sim(TestAddressText(2), options);
    C().App().Module.TelvaIp = TestAddress(2);
    C().App().Module.Telva2 = false;
    const Shown before = Now();
    F().OnCommand(Cmd::MonitorDiag);
    QCOMPARE(C().Programs.Started.size(), 1u);
    QCOMPARE(QString(M().Cfg.TelvaName), QString("Line3"));
    QCOMPARE(C().Caption(), QString("Line3 - Untitled - Corvane"));
    QVERIFY(C().App().Module.Telva2); // learned from the module (generation 4)
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"Module Name\""));

    Keys("Ctrl+Z");
    QCOMPARE(QString(M().Cfg.TelvaName), QString());
    QCOMPARE(V().RootItem()->text(0),
             QString("RIO Config - [] -  57k Baud - Required Connections: 0"));
    QCOMPARE(C().Caption(), QString("Line3 - Untitled - Corvane"));
    QVERIFY(C().App().Module.Telva2); // undo does not unlearn it
    QCOMPARE(ModelStateDifference(M(), *before.Model), std::string());
    Keys("Ctrl+Y");
    QCOMPARE(QString(M().Cfg.TelvaName), QString("Line3"));
    QCOMPARE(C().Caption(), QString("Line3 - Untitled - Corvane"));
}

void UndoTest::uploadIsUndone() {
    // The module holds another project: rack 40 alone, named "Other".
    auto image = std::make_unique<RioConfigModel>();
    ClearModel(*image, nullptr);
    NullNotifications quiet;
    QCOMPARE(AddRack(*image, 040, 0, 3, quiet), std::string());
    QCOMPARE(MapAllUnassigned(*image, quiet), std::string());
    std::strcpy(image->Cfg.TelvaName, "Other");
    QCOMPARE(PackCfgData(*image), std::string());
    SimRunner sim(TestAddressText(3));
    std::memcpy(sim.Module().Image.data(), &image->Cfg, sizeof(RioCfg));
    StampImage(sim.Module().Image);

    OpenExample();
    V().RackItem(1)->setExpanded(true);
    Click(Rack(1));
    const Shown before = Now();
    C().App().Module.TelvaIp = TestAddress(3);
    F().Action(Cmd::UploadConfig)->trigger();
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
    QCOMPARE(V().RootItem()->childCount(), 1);
    QVERIFY(V().RackItem(040));
    const Shown after = Now();
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"Upload Configuration\""));

    Keys("Ctrl+Z");
    // The module's name stays in the title: the check learned it, nothing was edited.
    Shown expected = before;
    expected.Caption = "TELVA-SIM - Press-Line-4.TelvaAbRioScan - Corvane";
    QCOMPARE(Difference(Now(), expected), QString());
    Keys("Ctrl+Y");
    QCOMPARE(Difference(Now(), after), QString());
}

// The auto-configuration is one step from the project it replaced: undo
// brings that project back with its file name and its unsaved edit, one
// more undo the project as opened and saved.
void UndoTest::autoConfigureIsUndoneToTheProjectBeforeIt() {
    SimRunner sim(TestAddressText(4));
    sim.Module().NetworkRackTbl[SegIndex(2, 0)] = SegPresent | 3;
    sim.Module().NetworkBaud = 1;
    OpenExample();
    Click(Rack(1));
    const Shown opened = Now();
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::DeleteRack);
    const Shown edited = Now();
    C().App().Module.TelvaIp = TestAddress(4);

    C().Prompter.Script({MsgAnswer::No}); // save changes? No
    F().OnCommand(Cmd::AutoConfigure);
    QCOMPARE(V().RootItem()->childCount(), 1);
    QCOMPARE(C().Caption(), QString("TELVA-SIM - Untitled * - Corvane"));
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"AutoConfigure\""));
    const Shown scanned = Now();

    Keys("Ctrl+Z");
    Shown expected = edited;
    expected.Caption = "TELVA-SIM - Press-Line-4.TelvaAbRioScan * - Corvane";
    QCOMPARE(Difference(Now(), expected), QString());
    QCOMPARE(C().Doc().PathName(), QString(ExampleProject));
    Keys("Ctrl+Z");
    expected = opened;
    expected.Caption = "TELVA-SIM - Press-Line-4.TelvaAbRioScan - Corvane";
    QCOMPARE(Difference(Now(), expected), QString());
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(!F().Action(Cmd::EditUndo)->isEnabled());
    Keys("Ctrl+Y");
    Keys("Ctrl+Y");
    QCOMPARE(Difference(Now(), scanned), QString());
    QVERIFY(C().Doc().PathName().isEmpty());
    QCOMPARE(M().Cfg.BaudCode, 1);
}

// An auto-configuration whose address check fails leaves a new, empty
// project; that too is a step, undone to the project, its file name and
// its saved state (127.0.28.70: nothing listens there).
void UndoTest::autoConfigureThatFailsItsCheckIsOneStep() {
    OpenExample();
    Click(Rack(2));
    const Shown opened = Now();
    C().App().Module.TelvaIp = (127u << 24) | (28u << 8) | 70u;
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(Cmd::AutoConfigure);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("TELVA-IP Check"));
    QCOMPARE(V().RootItem()->childCount(), 0);
    QCOMPARE(C().Caption(), QString(" - Untitled - Corvane"));
    const Shown emptied = Now();
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"AutoConfigure\""));

    Keys("Ctrl+Z");
    Shown expected = opened;
    expected.Caption = " - Press-Line-4.TelvaAbRioScan - Corvane";
    expected.Telva2 = false; // the failed check learned it, and undo does not unlearn it
    QCOMPARE(Difference(Now(), expected), QString());
    QCOMPARE(C().Doc().PathName(), QString(ExampleProject));
    QVERIFY(!C().Doc().IsModified());
    Keys("Ctrl+Y");
    QCOMPARE(Difference(Now(), emptied), QString());
    QVERIFY(C().Doc().PathName().isEmpty());
    QVERIFY(!C().Doc().IsModified());
}

void UndoTest::downloadIsNoStep() {
    SimRunner sim(TestAddressText(5));
    OpenExample();
    Click(Rack(2));
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::ClearRackMap);
    F().OnCommand(Cmd::AutoMap);
    C().App().Module.TelvaIp = TestAddress(5);
    F().OnCommand(Cmd::DownloadConfig);
    QVERIFY2(C().Prompter.Boxes.size() == 1, C().Prompter.Fault().c_str());
    QCOMPARE(sim.Lines().back().substr(0, 6), std::string("0x0125"));
    // The project has its name: the download changed nothing the user edits.
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"Auto Map\""));
    QCOMPARE(C().Doc().History().UndoCount(), 2u);
}

// A Manual module of a template with CfgForce keeps the option without
// configuration words: the download sends it and changes nothing to undo.
void UndoTest::downloadSendsCfgForceWithoutWordsAndIsNoStep() {
    const std::string address = "127.0.22.60";
    SimRunner sim(address);
    OpenExample();
    const unsigned ao4 = BtIndex(0, 4, 0);
    Click(Slot(0, 4, 0));
    C().DialogAnswer = [](QDialog& dialog) {
        Child<QRadioButton>(dialog, "Manual")->click();
        return Accept(dialog);
    };
    F().OnCommand(Cmd::ModuleProps);
    QCOMPARE(M().Cfg.BtMod[ao4].CfgLen, std::uint8_t{0});
    QCOMPARE(M().Cfg.BtMod[ao4].BtFlags, BtFlagPresent | BtFlagCfgForce);
    F().OnCommand(Cmd::AutoMap);
    const std::size_t steps = C().Doc().History().UndoCount();
    const auto before = std::make_unique<RioConfigModel>(M());

    C().App().Module.TelvaIp = (127u << 24) | (22u << 8) | 60u;
    F().OnCommand(Cmd::DownloadConfig);
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
    QCOMPARE(sim.Lines().back().substr(0, 6), std::string("0x0125"));
    // BtFlags, the last four bytes of the module's 32-byte record: present and CfgForce.
    const std::size_t flags = ao4 * 32 + 28;
    QCOMPARE(std::vector<std::uint8_t>(sim.Module().Image.begin() + flags,
                                       sim.Module().Image.begin() + flags + 4),
             (std::vector<std::uint8_t>{0x0C, 0, 0, 0}));
    QCOMPARE(M().Cfg.BtMod[ao4].BtFlags, BtFlagPresent | BtFlagCfgForce);
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"Auto Map\""));
    QCOMPARE(C().Doc().History().UndoCount(), steps);
    QCOMPARE(ModelStateDifference(M(), *before), std::string());
}

QTEST_MAIN(UndoTest)
#include "tst_Undo.moc"
