// The main frame's command table: menus, toolbar, keys and prompts, and every
// command that works on the project without the module, through the real
// dialogs answered by the test.

#include "AboutDlg.h"
#include "Addressing.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "HelpWindow.h"
#include "IoView.h"
#include "ItemIds.h"
#include "MainFrame.h"
#include "RackEditing.h"
#include "TreeImages.h"
#include "support/ModelInvariants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QWhatsThis>
#include <QtTest>
#include <cstring>

namespace {
QStringList Entries(const QList<QAction*>& actions) {
    QStringList entries;
    for (QAction* action : actions) {
        if (action->isVisible()) {
            entries << (action->isSeparator() ? QString("-") : action->text());
        }
    }
    // Each visible action gives one entry: its text, or "-" for a separator. Hidden actions are
    // left out, so the expected lists show only what a user sees in the menu.
    return entries;
}

QMenu* MenuNamed(QMenuBar* bar, const QString& title) {
    // Matches the title exactly, mnemonic ampersand included, so callers pass "&File" and not
    // "File". Returns nullptr when no top-level entry has that text.
    for (QAction* action : bar->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

template <typename T> T* Child(QDialog& dialog, const char* name) {
    // Looks the child up by object name. On a miss it warns with the dialog's title and returns
    // nullptr, which is why most answers check for null and reject the dialog instead of going on.
    T* child = dialog.findChild<T*>(name);
    if (!child) {
        qWarning("dialog %s has no %s", qPrintable(dialog.windowTitle()), name);
    }
    return child;
}

// Chooses a list entry as the user does, so that the dialog hears of it.
void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt keeps for user interaction. Emitting
    // it by hand runs the dialog's handlers for a user's choice, such as updating the offsets
    // offered for a newly chosen block.
    emit combo->activated(index);
}

int Accept(QDialog& dialog) {
    // Calls the dialog's own accept slot by name, so any validation or storing it does runs just
    // as when OK is pressed. result() is then read as accept left it, and the answer hands that
    // value back as the dialog's outcome.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    return dialog.result();
}
} // namespace

// Each private slot is one test case. init and cleanup run around every one, so each case starts
// from a fresh Corvane instance and ends with the same model and prompt checks.
class CommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void menuBarAsItStands();
    void toolBarKeysAndPrompts();
    void viewTogglesTheBars();
    void lockIndicatorsFollowTheLockKeys();
    void mapCommandsAskAndRelabel();
    void mapAllFailureIsShown();
    void addRackFromTheRoot();
    void addPartialRackToTheClickedRack();
    void resizePartialRack();
    void deleteCommandsAskFirst();
    void clearMapCommands();
    void manualMapOfARack();
    void manualMapOfABtModule();
    void scannerPropertiesMarkOnlyRealChanges();
    void aboutBox();
    void helpTopicsAndContextHelp();
    void addressDialogCancelledChangesNothing();
    void commandsOnAVanishedItemDoNothing();
    void readRevInfoDoesNothing();
    void modulePropertiesMakeABtModule();
    void archiveTemplatesAndCheck();
    void exportAliasFile();
    void exportOfAnInstalledCorvaneStaysOutOfTheInstallation();

  private:
    // Valid only between init and cleanup, while corvane_ holds an instance.
    CorvaneUnderTest& C() { return *corvane_; }
    RioConfigModel& M() { return C().Doc().Model(); }
    void AddRack(unsigned rack, unsigned first, unsigned last);
    void AddBtModule(unsigned btIndex, unsigned btrLen, unsigned btwLen);
    // Sets the selection id directly instead of clicking the tree. Commands then act on that id
    // even when no tree item carries it, which commandsOnAVanishedItemDoNothing relies on.
    void Select(std::uint32_t kind, unsigned index) {
        C().Frame().SetSelectedItemId(MakeItemId(kind, index));
    }
    QString Label(QTreeWidgetItem* item) { return item ? item->text(0) : QString("<none>"); }
    std::unique_ptr<CorvaneUnderTest> corvane_;
};

void CommandsTest::init() {
    // A new instance per test case, so no document, selection or scripted answers carry over
    // between cases.
    corvane_ = std::make_unique<CorvaneUnderTest>();
}

void CommandsTest::cleanup() {
    // An empty Fault string is the pass condition. Any text the prompter recorded there becomes
    // the mismatch reported against the test that just ran.
    QCOMPARE(C().Prompter.Fault(), std::string());
    // Checked after every case, so each command under test must leave the model consistent, not
    // only produce the expected labels.
    QCOMPARE(CheckModelInvariants(M()), std::string());
    // The project is thrown away unasked.
    C().Doc().SetModifiedFlag(false);
    // Destroyed only after the modified flag is cleared, so no save prompt can come up while it is
    // torn down.
    corvane_.reset();
}

void CommandsTest::AddRack(unsigned rack, unsigned first, unsigned last) {
    // The namespace qualifier reaches the model function that this member shadows. An empty string
    // means the rack was added.
    QCOMPARE(::AddRack(M(), rack, first, last, C().Doc().Notify()), std::string());
    // The tree item for the new segment is keyed by rack and first group. Later lookups such as
    // PartialRackItem(SegIndex(8, 1)) rely on that key.
    C().Doc().Notify().InsertPartialRackItem(SegIndex(rack, first));
}

void CommandsTest::AddBtModule(unsigned btIndex, unsigned btrLen, unsigned btwLen) {
    // Writes the record straight into the model instead of going through a dialog. The lengths are
    // narrowed to uint8_t, so the values used here, at most 64, pass unchanged. UpdateModuleLabel
    // then refreshes that slot's tree text.
    BtModRec& rec = M().Cfg.BtMod[btIndex];
    std::strcpy(rec.Type, "BT-MODULE");
    rec.BtrLen = static_cast<std::uint8_t>(btrLen);
    rec.BtwLen = static_cast<std::uint8_t>(btwLen);
    rec.BtFlags = BtFlagPresent;
    C().Doc().Notify().UpdateModuleLabel(btIndex);
}

void CommandsTest::menuBarAsItStands() {
    QMenuBar* bar = C().Frame().menuBar();
    QCOMPARE(Entries(bar->actions()),
             (QStringList{"&File", "&Edit", "&Configure", "Ma&p", "Co&mmunication", "Mo&nitor",
                          "&Tools", "&View", "&Help"}));
    QCOMPARE(Entries(MenuNamed(bar, "&File")->actions()),
             (QStringList{"&Open", "&New", "&Save", "Save &As", "-", "Archive &Templates",
                          "Archive Template Chec&k", "-", "Export &Report...", "&Print Report...",
                          "Print Report to P&DF...", "-", "E&xit", "Recent File"}));
    // The recent-file entry is listed but stays disabled while no file has been opened in this
    // fresh instance.
    QVERIFY(!C().Frame().Action(Cmd::FileMru1)->isEnabled());
    QCOMPARE(Entries(MenuNamed(bar, "&Edit")->actions()), (QStringList{"&Undo", "&Redo"}));
    QCOMPARE(
        Entries(MenuNamed(bar, "&Configure")->actions()),
        (QStringList{"&AutoConfigure", "-", "&Upload Configuration", "&Download Configuration"}));
    QCOMPARE(Entries(MenuNamed(bar, "Ma&p")->actions()),
             (QStringList{"Auto &Map Any Unassigned", "&Re-Map All", "&Clear All Mappings", "-",
                          "&Find Address..."}));
    QCOMPARE(
        Entries(MenuNamed(bar, "Co&mmunication")->actions()),
        (QStringList{"Select TELVA IP Address", "-", "&Compare with Module", "&Scan and Compare",
                     "-", "&Verify after Download", "&Backup before Overwrite..."}));
    QCOMPARE(Entries(MenuNamed(bar, "Mo&nitor")->actions()),
             (QStringList{"Discrete &Inputs", "Discrete &Outputs", "&Diagnostic Counters"}));
    QCOMPARE(Entries(MenuNamed(bar, "&Tools")->actions()),
             (QStringList{"&Export Alias File...", "&Plant Status..."}));
    QCOMPARE(Entries(MenuNamed(bar, "&View")->actions()),
             (QStringList{"&Toolbar", "&Status Bar", "&Block Map"}));
    QCOMPARE(Entries(MenuNamed(bar, "&Help")->actions()),
             (QStringList{"&Help Topics", "-", "&About Corvane..."}));
    // Nothing is greyed for want of a handler; Undo and Redo are, with nothing to undo or redo.
    QVERIFY(!C().Frame().Action(Cmd::EditUndo)->isEnabled());
    QVERIFY(!C().Frame().Action(Cmd::EditRedo)->isEnabled());
    // Walks every top-level menu. Each visible action except separators, the recent-file entry,
    // Undo and Redo must be enabled. The action's data holds its command id, which both picks out
    // the exceptions and is printed on failure.
    for (QAction* menu : bar->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            const unsigned id = action->data().toUInt();
            if (action->isVisible() && !action->isSeparator() && id != Cmd::FileMru1 &&
                id != Cmd::EditUndo && id != Cmd::EditRedo) {
                QVERIFY2(action->isEnabled(),
                         qPrintable(action->text() + " " + action->data().toString()));
            }
        }
    }
}

void CommandsTest::toolBarKeysAndPrompts() {
    QList<unsigned> buttons;
    for (QAction* action : C().Frame().ToolBar()->actions()) {
        // Separators become 0, so the expected list below marks each gap in the toolbar with a 0.
        buttons << (action->isSeparator() ? 0u : action->data().toUInt());
    }
    QCOMPARE(buttons, (QList<unsigned>{Cmd::FileSave, 0, Cmd::UploadConfig, Cmd::DownloadConfig, 0,
                                       Cmd::AutoConfigure, Cmd::AutoMap, 0, Cmd::MonitorInputs,
                                       Cmd::MonitorOutputs, Cmd::MonitorDiag, 0, Cmd::ContextHelp,
                                       0, Cmd::EditUndo, Cmd::EditRedo}));
    for (QAction* action : C().Frame().ToolBar()->actions()) {
        // Every button must have an icon. A separator has none and is skipped.
        QVERIFY(action->isSeparator() || !action->icon().isNull());
    }

    QCOMPARE(C().Frame().Action(Cmd::FileNew)->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(C().Frame().Action(Cmd::FileOpen)->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(C().Frame().Action(Cmd::FileSave)->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(C().Frame().Action(Cmd::Help)->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(C().Frame().Action(Cmd::ContextHelp)->shortcut(),
             QKeySequence(Qt::SHIFT | Qt::Key_F1));

    QAction* upload = C().Frame().Action(Cmd::UploadConfig);
    QCOMPARE(upload->statusTip(), QString("Upload Configuration from TELVA-AB-RIO Module"));
    QCOMPARE(upload->toolTip(), QString("Upload Config From Module"));
    // Shows the action's status tip in the frame's status bar as hovering would, so the text must
    // arrive there unchanged.
    upload->showStatusText(C().Frame().ToolBar());
    QCOMPARE(C().Frame().statusBar()->currentMessage(),
             QString("Upload Configuration from TELVA-AB-RIO Module"));
    // With the temporary message cleared, the idle label still holds the F1 prompt.
    C().Frame().statusBar()->clearMessage();
    QCOMPARE(C().Frame().IdleLabel()->text(), QString("For Help, press F1"));
}

void CommandsTest::viewTogglesTheBars() {
    QAction* toolbar = C().Frame().Action(Cmd::ViewToolbar);
    QAction* statusbar = C().Frame().Action(Cmd::ViewStatusBar);
    QVERIFY(toolbar->isChecked() && statusbar->isChecked());
    // Each trigger toggles the bar and its check mark together. The second pair of triggers,
    // below, shows both come back.
    toolbar->trigger();
    QVERIFY(!C().Frame().ToolBar()->isVisible());
    QVERIFY(!toolbar->isChecked());
    statusbar->trigger();
    QVERIFY(!C().Frame().statusBar()->isVisible());
    QVERIFY(!statusbar->isChecked());
    toolbar->trigger();
    statusbar->trigger();
    QVERIFY(C().Frame().ToolBar()->isVisible() && toolbar->isChecked());
    QVERIFY(C().Frame().statusBar()->isVisible() && statusbar->isChecked());
}

// The status bar ends in CAP, NUM and SCRL, lit while the lock is on (on
// the offscreen platform followed from the keys pressed in the window).
void CommandsTest::lockIndicatorsFollowTheLockKeys() {
    CMainFrame& frame = C().Frame();
    // The key clicks below need a native window, so the frame is shown and the test waits until it
    // is exposed.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QStringList texts;
    // The labels come back in creation order: the idle prompt first, then the three lock
    // indicators. That order fixes the join order used by lit.
    QList<QLabel*> labels = frame.statusBar()->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        texts << label->text();
    }
    QCOMPARE(texts, QStringList({"For Help, press F1", "CAP", "NUM", "SCRL"}));
    // Skips the idle label and joins the indicators that are enabled, since enabled means lit. The
    // order follows the labels, not the key presses: Caps, Scroll and then Num give "CAP NUM
    // SCRL".
    auto lit = [&] {
        QStringList on;
        for (QLabel* label : labels.mid(1)) {
            if (label->isEnabled()) {
                on << label->text();
            }
        }
        return on.join(' ');
    };
    QCOMPARE(lit(), QString());
    QTest::keyClick(frame.windowHandle(), Qt::Key_CapsLock);
    QCOMPARE(lit(), QString("CAP"));
    QTest::keyClick(frame.windowHandle(), Qt::Key_ScrollLock);
    QTest::keyClick(frame.windowHandle(), Qt::Key_NumLock);
    QCOMPARE(lit(), QString("CAP NUM SCRL"));
    // A second Caps Lock press turns it off, leaving only the other two lit.
    QTest::keyClick(frame.windowHandle(), Qt::Key_CapsLock);
    QCOMPARE(lit(), QString("NUM SCRL"));
}

void CommandsTest::mapCommandsAskAndRelabel() {
    AddRack(2, 0, 1);
    AddRack(8, 1, 3);
    CIoView* view = C().Frame().View();
    // First fit puts rack 2 at offset 0 of block 0 for input and output. Rack index 8, labelled
    // "Rack 10", follows at offset 10.
    C().Frame().Action(Cmd::AutoMap)->trigger();
    QCOMPARE(Label(view->RackItem(2)), QString("Rack 02 - I0.Data[  0] - O0.Data[  0]"));
    QCOMPARE(Label(view->RackItem(8)), QString("Rack 10 - I0.Data[ 10] - O0.Data[ 10]"));

    // Answers are taken in order, one per prompt. No here must leave every mapping as it was.
    C().Prompter.Script({MsgAnswer::No});
    C().Frame().Action(Cmd::ClearAllMappings)->trigger();
    QCOMPARE(C().Prompter.Boxes.back().Text,
             std::string("ALL existing mappings will be cleared.\nAre you sure?"));
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Clear ALL Mappings"));
    QCOMPARE(C().Prompter.Boxes.back().Icon, MsgIcon::Warning);
    QCOMPARE(Label(view->RackItem(8)), QString("Rack 10 - I0.Data[ 10] - O0.Data[ 10]"));

    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().Action(Cmd::ClearAllMappings)->trigger();
    // Once confirmed, the mapping is gone and the label shows the x placeholders.
    QCOMPARE(Label(view->RackItem(8)), QString("Rack 10 - Ix.Data[xxx] - Ox.Data[xxx]"));

    // Re-map: rack 10 mapped by hand first goes back to first fit.
    C().Frame().Action(Cmd::AutoMap)->trigger();
    C().Prompter.Script({MsgAnswer::Yes});
    // Re-map clears and maps again in one step, so rack 2 is back at offset 0 of both blocks.
    C().Frame().Action(Cmd::RemapAll)->trigger();
    QCOMPARE(C().Prompter.Boxes.back().Text,
             std::string("ALL existing mappings will be cleared and all data will be re-mapped.\n"
                         "Are you sure?"));
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Remap All"));
    QCOMPARE(Label(view->RackItem(2)), QString("Rack 02 - I0.Data[  0] - O0.Data[  0]"));
    QVERIFY(C().Doc().IsModified());
}

void CommandsTest::mapAllFailureIsShown() {
    // Fills racks 0 to 7, groups 0 to 3, with 16 modules each at index rack * 16 + slot. That is
    // 128 modules of 64 input and 64 output words, 8192 words each way. AutoMap is expected to
    // fail on this and say so in one Stop box.
    for (unsigned rack = 0; rack < 8; ++rack) {
        AddRack(rack, 0, 3);
        for (unsigned slot = 0; slot < 16; ++slot) {
            AddBtModule(rack * 16 + slot, 64, 64);
        }
    }
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().Action(Cmd::AutoMap)->trigger();
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Map All"));
    QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Stop);
    QVERIFY(!C().Prompter.Boxes[0].Text.empty());
}

void CommandsTest::addRackFromTheRoot() {
    // Checks the defaults offered from the root: rack choice enabled and all three lists at index
    // 0. Anything else rejects the dialog, so the asserts below fail. It then picks rack index 8
    // with start index 1 and end index 3, which the tree shows as "Rack 10 I/O Grp 2->7".
    C().DialogAnswer = [](QDialog& dialog) {
        auto* rack = Child<QComboBox>(dialog, "Rack");
        auto* start = Child<QComboBox>(dialog, "StartGrp");
        auto* end = Child<QComboBox>(dialog, "EndGrp");
        if (!rack || !start || !end || !rack->isEnabled() || rack->currentIndex() != 0 ||
            start->currentIndex() != 0 || end->currentIndex() != 0) {
            return int(QDialog::Rejected);
        }
        rack->setCurrentIndex(8);
        start->setCurrentIndex(1);
        end->setCurrentIndex(3);
        return Accept(dialog);
    };
    Select(ItemKindRoot, 0);
    C().Frame().OnCommand(Cmd::AddRack);
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Add/Resize Rack"});
    CIoView* view = C().Frame().View();
    QCOMPARE(Label(view->PartialRackItem(SegIndex(8, 1))), QString("Rack 10 I/O Grp 2->7"));
    QCOMPARE(Label(view->RackItem(8)), QString("Rack 10 - Ix.Data[xxx] - Ox.Data[xxx]"));
    QVERIFY(C().Doc().IsModified());

    // The same range again overlaps.
    C().Prompter.Script({MsgAnswer::Ok});
    // The same answer runs again and picks the same range. The model refuses it, and the only
    // result is the error box, with still just one segment under rack 10.
    C().Frame().OnCommand(Cmd::AddRack);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string("AddRack: Rack Overlaps existing Rack"));
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Add Rack Error"));
    QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Stop);
    QCOMPARE(view->RackItem(8)->childCount(), 1);

    // Cancel changes nothing.
    C().DialogAnswer = nullptr;
    // With no answer set the dialog is turned down, and the root still holds only rack 10.
    C().Frame().OnCommand(Cmd::AddRack);
    QCOMPARE(view->RootItem()->childCount(), 1);
}

void CommandsTest::addPartialRackToTheClickedRack() {
    AddRack(8, 1, 1);
    C().DialogAnswer = [](QDialog& dialog) {
        // Opened on a rack, the rack choice is fixed to that rack and disabled, and the group
        // lists start at index 0.
        auto* rack = Child<QComboBox>(dialog, "Rack");
        auto* start = Child<QComboBox>(dialog, "StartGrp");
        auto* end = Child<QComboBox>(dialog, "EndGrp");
        if (!rack || rack->isEnabled() || rack->currentText() != "10" ||
            start->currentIndex() != 0 || end->currentIndex() != 0) {
            return int(QDialog::Rejected);
        }
        return Accept(dialog);
    };
    Select(ItemKindRack, 8);
    C().Frame().OnCommand(Cmd::AddPartialRack);
    CIoView* view = C().Frame().View();
    QCOMPARE(view->RackItem(8)->childCount(), 2);
    // The new segment at group 0 becomes the first child, ahead of the one at group 1 added
    // earlier. The selection stays on the rack.
    QCOMPARE(view->RackItem(8)->child(0), view->PartialRackItem(SegIndex(8, 0)));
    QCOMPARE(C().Frame().SelectedItemId(), MakeItemId(ItemKindRack, 8));

    // The next free module group is offered next.
    C().DialogAnswer = [](QDialog& dialog) {
        auto* start = Child<QComboBox>(dialog, "StartGrp");
        // After segments at group indices 0 and 1, start index 2 is the default offered.
        return start && start->currentIndex() == 2 ? Accept(dialog) : int(QDialog::Rejected);
    };
    C().Frame().OnCommand(Cmd::AddPartialRack);
    QCOMPARE(view->RackItem(8)->childCount(), 3);
}

void CommandsTest::resizePartialRack() {
    AddRack(3, 0, 3);
    // The module is placed at group 5, which the resize below leaves outside the segment.
    AddBtModule(BtIndex(3, 5, 0), 4, 4);
    C().DialogAnswer = [](QDialog& dialog) {
        auto* rack = Child<QComboBox>(dialog, "Rack");
        auto* end = Child<QComboBox>(dialog, "EndGrp");
        // Opened on the segment, the rack is fixed and the end list shows the current end, index
        // 3. It is shortened to index 1.
        if (!rack || rack->isEnabled() || end->currentIndex() != 3) {
            return int(QDialog::Rejected);
        }
        end->setCurrentIndex(1);
        return Accept(dialog);
    };
    Select(ItemKindPartialRack, SegIndex(3, 0));
    C().Prompter.Script({MsgAnswer::Yes});
    // The Yes answers the warning about modules that will be dropped by the resize.
    C().Frame().OnCommand(Cmd::ResizePartialRack);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Resize Rack Warning"));
    CIoView* view = C().Frame().View();
    // The segment keeps the label "Grp 0->3" with 8 slots, while the module at group 5 is removed
    // from both the tree and the model.
    QCOMPARE(Label(view->PartialRackItem(SegIndex(3, 0))), QString("Rack 03 I/O Grp 0->3"));
    QCOMPARE(view->PartialRackItem(SegIndex(3, 0))->childCount(), 8);
    QVERIFY(!view->ModuleItem(BtIndex(3, 5, 0)));
    QVERIFY(!IsBtPresent(M(), BtIndex(3, 5, 0)));
}

void CommandsTest::deleteCommandsAskFirst() {
    AddRack(1, 0, 1);
    AddRack(1, 2, 3);
    AddRack(4, 0, 0);
    AddBtModule(BtIndex(4, 1, 1), 2, 2);
    CIoView* view = C().Frame().View();

    Select(ItemKindModule, BtIndex(4, 1, 1));
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::DeleteBtModule);
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Delete BT Module"));
    // Deleting the BT module turns the slot back into a plain discrete slot instead of removing
    // its tree item.
    QCOMPARE(Label(view->ModuleItem(BtIndex(4, 1, 1))), QString("R04_G1_S1: Discrete"));

    Select(ItemKindPartialRack, SegIndex(1, 2));
    // The first delete is declined, so the segment must still be there. The second call takes Yes
    // and removes it.
    C().Prompter.Script({MsgAnswer::No, MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::DeletePartialRack);
    QVERIFY(view->PartialRackItem(SegIndex(1, 2)));
    C().Frame().OnCommand(Cmd::DeletePartialRack);
    QCOMPARE(C().Prompter.Boxes.back().Text,
             std::string("The Selected Rack and any BT Modules will be deleted.\nAre you sure?"));
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Delete Partial Rack"));
    QVERIFY(!view->PartialRackItem(SegIndex(1, 2)));
    // Rack 1 keeps its segment at group 0, so the rack item itself stays.
    QVERIFY(view->RackItem(1));

    Select(ItemKindRack, 4);
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::DeleteRack);
    QCOMPARE(C().Prompter.Boxes.back().Text,
             std::string("All Partial Racks at the Selected Rack and any BT Modules will be "
                         "deleted.\nAre you sure?"));
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Delete Rack"));
    QVERIFY(!view->RackItem(4));
    // After rack 4 is gone, only rack 1 remains under the root.
    QCOMPARE(view->RootItem()->childCount(), 1);
}

void CommandsTest::clearMapCommands() {
    AddRack(5, 0, 0);
    AddBtModule(BtIndex(5, 0, 0), 3, 3);
    C().Frame().OnCommand(Cmd::AutoMap);
    CIoView* view = C().Frame().View();
    // After AutoMap the module has a real address, so no placeholder appears in its label.
    QVERIFY(!Label(view->ModuleItem(BtIndex(5, 0, 0))).contains("Ix.Data"));

    Select(ItemKindModule, BtIndex(5, 0, 0));
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::ClearBtMap);
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Clear BT Module Map"));
    QCOMPARE(Label(view->ModuleItem(BtIndex(5, 0, 0))),
             QString("R05_G0_S0: BT-MODULE - Ix.Data[xxx] - Ox.Data[xxx]"));

    Select(ItemKindRack, 5);
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::ClearRackMap);
    QCOMPARE(C().Prompter.Boxes.back().Text,
             std::string("All mappings for this Rack will be cleared.\nAre you sure?"));
    // Clearing the rack's map puts the placeholders back on the rack label as well.
    QCOMPARE(Label(view->RackItem(5)), QString("Rack 05 - Ix.Data[xxx] - Ox.Data[xxx]"));
}

void CommandsTest::manualMapOfARack() {
    AddRack(8, 0, 0);
    C().DialogAnswer = [](QDialog& dialog) {
        auto* inBlock = Child<QComboBox>(dialog, "InpBlock");
        auto* inOffset = Child<QComboBox>(dialog, "InpOffset");
        auto* outBlock = Child<QComboBox>(dialog, "OutBlock");
        auto* outOffset = Child<QComboBox>(dialog, "OutOffset");
        if (!inBlock || !inOffset || !outBlock || !outOffset) {
            return int(QDialog::Rejected);
        }
        // Chooses input block 3 at offset 5 and output block 14 at offset 0. Choose emits
        // activated, so the dialog can refill its offset lists after each block choice.
        Choose(inBlock, 3);
        Choose(inOffset, 5);
        Choose(outBlock, 14);
        Choose(outOffset, 0);
        return Accept(dialog);
    };
    Select(ItemKindRack, 8);
    C().Frame().OnCommand(Cmd::MapRackManually);
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Map Rack 10 Manually"});
    QCOMPARE(Label(C().Frame().View()->RackItem(8)),
             QString("Rack 10 - I3.Data[  5] - O14.Data[  0]"));
    // The root lists the connections in use, "0 3 14", with the two blocks just chosen among them.
    // The name between the brackets is empty in a new project.
    QCOMPARE(C().Frame().View()->RootItem()->text(0),
             QString("RIO Config - [] -  57k Baud - Required Connections: 0 3 14"));
    QVERIFY(C().Doc().IsModified());
}

void CommandsTest::manualMapOfABtModule() {
    AddRack(7, 1, 1);
    // A BT module with 13 input and 4 output words at rack 7, group 3, slot 1.
    AddBtModule(BtIndex(7, 3, 1), 13, 4);
    C().DialogAnswer = [](QDialog& dialog) {
        Choose(Child<QComboBox>(dialog, "InpBlock"), 2);
        Choose(Child<QComboBox>(dialog, "InpOffset"), 15);
        Choose(Child<QComboBox>(dialog, "OutBlock"), 0);
        Choose(Child<QComboBox>(dialog, "OutOffset"), 0);
        return Accept(dialog);
    };
    Select(ItemKindModule, BtIndex(7, 3, 1));
    C().Frame().OnCommand(Cmd::MapBtManually);
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Map BT Module R07 G3 S1 Manually"});
    QCOMPARE(Label(C().Frame().View()->ModuleItem(BtIndex(7, 3, 1))),
             QString("R07_G3_S1: BT-MODULE - I2.Data[ 15] - O0.Data[  0]"));

    // A discrete slot has no BT mapping to edit.
    Select(ItemKindModule, BtIndex(7, 3, 0));
    C().Frame().OnCommand(Cmd::MapBtManually);
    // The dialog count is still 1, so no dialog was opened for the discrete slot.
    QCOMPARE(C().DialogsRun.size(), 1u);
}

void CommandsTest::scannerPropertiesMarkOnlyRealChanges() {
    QVERIFY(C().App().Module.Telva2);
    // OK with nothing changed must not mark the document as modified.
    C().DialogAnswer = [](QDialog& dialog) { return Accept(dialog); };
    C().Frame().OnCommand(Cmd::ScannerProps);
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"TELVA-AB-RIO Module Properties"});
    QVERIFY(!C().Doc().IsModified());

    C().DialogAnswer = [](QDialog& dialog) {
        Child<QCheckBox>(dialog, "Telva2")->setChecked(false);
        return Accept(dialog);
    };
    C().Frame().OnCommand(Cmd::ScannerProps);
    QVERIFY(C().Doc().IsModified());
    // The Telva2 setting lives in the application's module settings, not in the document, yet
    // changing it still marks the document modified.
    QVERIFY(!C().App().Module.Telva2);

    C().Doc().NewDocument();
    C().DialogAnswer = [](QDialog& dialog) {
        Child<QLineEdit>(dialog, "Name")->setText("Line3");
        // Baud index 2 shows as "230k" on the root, and the LED debug check sets its flag in the
        // configuration's CfgFlags.
        Child<QComboBox>(dialog, "Baud")->setCurrentIndex(2);
        Child<QCheckBox>(dialog, "LedDebugMode")->setChecked(true);
        return Accept(dialog);
    };
    C().Frame().OnCommand(Cmd::ScannerProps);
    QVERIFY(C().Doc().IsModified());
    QCOMPARE(C().Frame().View()->RootItem()->text(0),
             QString("RIO Config - [Line3] - 230k Baud - Required Connections: 0"));
    QCOMPARE(M().Cfg.CfgFlags & CfgFlagLedDebugMode, CfgFlagLedDebugMode);
}

void CommandsTest::aboutBox() {
    QStringList texts;
    // Gathers every label's text and returns Accepted without calling accept, so the box is only
    // read.
    C().DialogAnswer = [&texts](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        return int(QDialog::Accepted);
    };
    C().Frame().Action(Cmd::AppAbout)->trigger();
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"About Corvane"});
    QVERIFY(texts.contains("TELVA-AB-RIO Remote I/O Scanner Config Tool   Ver"));
    QVERIFY(texts.contains("4.3.2"));
    // A dialog built directly, outside the command, to check that the icon has a pixmap and that
    // the notice text has exactly one line break.
    CAboutDlg about;
    QVERIFY(!about.findChild<QLabel*>("icon")->pixmap().isNull());
    QCOMPARE(about.findChild<QLabel*>("notice")->text().count('\n'), 1);
}

void CommandsTest::helpTopicsAndContextHelp() {
    C().Frame().Action(Cmd::HelpTopics)->trigger();
    // The help window is a child of the frame and can be found without keeping a pointer.
    auto* help = C().Frame().findChild<CHelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString("Corvane Help"));
    QVERIFY(help->Browser()->toPlainText().contains("Corvane user guide"));
    help->close();
    // F1 after closing shows the same window again instead of creating a second one.
    C().Frame().OnCommand(Cmd::Help);
    QVERIFY(help->isVisible());
    QCOMPARE(C().Frame().findChildren<CHelpWindow*>().size(), 1);

    C().Frame().Action(Cmd::ContextHelp)->trigger();
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // Leaves What's This mode so that later input is not taken as help clicks.
    QWhatsThis::leaveWhatsThisMode();
    QCOMPARE(C().Frame().Action(Cmd::DownloadConfig)->whatsThis(),
             QString("Download Configuration to TELVA-AB-RIO Module"));
}

void CommandsTest::addressDialogCancelledChangesNothing() {
    // An address is set first, so that a cancelled dialog can be seen to leave it unchanged.
    C().App().Module.TelvaIp = 0x0A000001;
    // No answer is set, so the address dialog is turned down, as with the cancelled Add Rack.
    C().Frame().Action(Cmd::SelectTelvaIp)->trigger();
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"TelvaAbRioScan - TELVA IP Address"});
    QCOMPARE(C().App().Module.TelvaIp, 0x0A000001u);
    QCOMPARE(C().App().Module.ModuleDisplayName, std::string("NoName"));
    QCOMPARE(C().Caption(), QString("NoName - Untitled - Corvane"));
}

void CommandsTest::commandsOnAVanishedItemDoNothing() {
    AddRack(6, 0, 0);
    Select(ItemKindRack, 6);
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::DeleteRack);
    // The id still names the deleted rack; its commands find nothing to act on.
    const unsigned commands[] = {Cmd::DeleteRack, Cmd::ClearRackMap, Cmd::MapRackManually,
                                 Cmd::AddPartialRack};
    // None of these opens a dialog or a prompt for a rack that is gone.
    for (unsigned command : commands) {
        C().Frame().OnCommand(command);
    }
    Select(ItemKindPartialRack, SegIndex(6, 0));
    C().Frame().OnCommand(Cmd::DeletePartialRack);
    C().Frame().OnCommand(Cmd::ResizePartialRack);
    Select(ItemKindModule, BtIndex(6, 0, 0));
    const unsigned slotCommands[] = {Cmd::DeleteBtModule, Cmd::ClearBtMap, Cmd::MapBtManually,
                                     Cmd::ModuleProps};
    for (unsigned command : slotCommands) {
        C().Frame().OnCommand(command);
    }
    // The one box is the confirmation for the real delete above, and no dialog ran at all.
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QVERIFY(C().DialogsRun.empty());
}

void CommandsTest::readRevInfoDoesNothing() {
    C().Frame().OnCommand(Cmd::ReadRevInfo);
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(C().Prompter.Boxes.empty());
}

void CommandsTest::modulePropertiesMakeABtModule() {
    AddRack(1, 0, 0);
    const unsigned bt = BtIndex(1, 0, 1);
    C().DialogAnswer = [](QDialog& dialog) {
        // Two dialogs come through here. The parameter editor opened by the Configure button is
        // accepted as it stands. Only the properties dialog for slot R01_G0_S1 gets the
        // module-type change.
        if (dialog.windowTitle() != "I/O Module Properties - R01_G0_S1") {
            return Accept(dialog); // the parameter editor: OK as it stands
        }
        auto* type = Child<QComboBox>(dialog, "ModuleType");
        if (!type || type->currentText() != "Discrete") {
            return int(QDialog::Rejected);
        }
        // Picks TC8 by its text, not by index, so a change in the list order does not break this.
        Choose(type, type->findText("TC8"));
        Child<QPushButton>(dialog, "Configure")->click();
        return Accept(dialog);
    };
    // A double-click on the slot's label is the same command.
    CIoView* view = C().Frame().View();
    // The slot must be on screen for the double-click to land, so its rack and segment are
    // expanded and the view scrolled to it.
    view->RackItem(1)->setExpanded(true);
    view->PartialRackItem(SegIndex(1, 0))->setExpanded(true);
    view->scrollToItem(view->ModuleItem(bt));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->LabelRect(view->ModuleItem(bt)).center());
    QCOMPARE(C().DialogsRun.size(), 2u);
    QCOMPARE(C().DialogsRun[0], std::string("I/O Module Properties - R01_G0_S1"));
    QVERIFY(IsBtPresent(M(), bt));
    QCOMPARE(QString(M().Cfg.BtMod[bt].Type), QString("TC8"));
    QCOMPARE(Label(view->ModuleItem(bt)), QString("R01_G0_S1: TC8 - Ix.Data[xxx] - Ox.Data[xxx]"));
    // Turning the slot into a BT module also changes its tree image to the BT slot image.
    QCOMPARE(CIoView::ItemImage(view->ModuleItem(bt)), TreeImage::BtSlot);
    QVERIFY(C().Doc().IsModified());
}

void CommandsTest::archiveTemplatesAndCheck() {
    // Without a saved project, archiving stops at once with a message.
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().Action(Cmd::ArchiveTemplates)->trigger();
    QCOMPARE(C().Prompter.Boxes.back().Text,
             std::string("No active project has been loaded or saved"));
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Archive BT Templates"));

    AddRack(1, 0, 0);
    // The TC8 record is written straight into the model, so the archive has a template to write.
    BtModRec& rec = M().Cfg.BtMod[BtIndex(1, 0, 0)];
    std::strcpy(rec.Type, "TC8");
    rec.BtrLen = 10;
    rec.BtFlags = BtFlagPresent;
    QTemporaryDir folder;
    // The next file dialog takes this queued path as the user's answer, so Save As writes into the
    // temporary folder.
    C().Files.SaveAnswers << folder.filePath("line.TelvaAbRioScan");
    C().Frame().OnCommand(Cmd::FileSaveAs);
    // Two OKs: one for each of the two commands below.
    C().Prompter.Script({MsgAnswer::Ok, MsgAnswer::Ok});
    C().Frame().Action(Cmd::ArchiveTemplates)->trigger();
    C().Frame().Action(Cmd::ArchiveCheck)->trigger();
    QCOMPARE(C().Prompter.Boxes.size(), 3u);
    QCOMPARE(C().Prompter.Boxes[1].Caption, std::string("Check Archive"));
    // The template is written next to the project and named after the module type.
    QVERIFY(QFile::exists(folder.filePath("TC8.BtModTpl")));
    QCOMPARE(C().Prompter.Boxes[2].Text, std::string("BT Template Archive Check Successful"));
}

void CommandsTest::exportAliasFile() {
    AddRack(1, 0, 0);
    // Before anything is mapped, export stops with a warning and opens no dialog.
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().Action(Cmd::ExportAlias)->trigger();
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Check Scheduled Addresses"));
    QVERIFY(C().DialogsRun.empty());

    C().Frame().OnCommand(Cmd::AutoMap);
    QTemporaryDir folder;
    const QString file = folder.filePath("aliases.csv");
    C().Files.SaveAnswers << file;
    C().DialogAnswer = [](QDialog& dialog) {
        // The "..." button asks the file dialogs for the name.
        Child<QPushButton>(dialog, "Browse")->click();
        return Accept(dialog);
    };
    C().Frame().OnCommand(Cmd::ExportAlias);
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Export RSLogix5000 Aliases"});
    QVERIFY(QFile::exists(file));
    // The name chosen through Browse becomes the remembered export file.
    QCOMPARE(C().App().Settings.ExportFile, file);
}

// Installed, the program's folder is <prefix>/bin, which root may write: the
// dialog still opens with a file outside the installation, what an earlier
// run remembered there counts as nothing, and only OK stores a file.
void CommandsTest::exportOfAnInstalledCorvaneStaysOutOfTheInstallation() {
    // Separate folders for the install prefix, a fake home, the project and the settings, all
    // removed when the test ends.
    QTemporaryDir prefix, home, projects, settings;
    QVERIFY(QDir(prefix.path()).mkpath("bin"));
    QVERIFY(QDir(prefix.path()).mkpath("share/telva-ab-rio/Templates"));
    const QString bin = prefix.filePath("bin");
    // The first Corvane writes its settings as it ends: before the stored ones.
    corvane_.reset();
    // The stored export path points inside the installation's bin folder, standing for a name an
    // earlier run remembered there.
    UseSettingsFolder(settings.path());
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brenmoor", "TELVA-AB-RIO")
        .setValue("Corvane/Settings/ExportFile", bin + "/TelvaAbRioAlias.csv");
    const QByteArray ownHome = qgetenv("HOME");
    // HOME is redirected so the default offered for an unnamed project lands in a temporary
    // folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    corvane_ = std::make_unique<CorvaneUnderTest>(settings.path(), true, bin);
    AddRack(1, 0, 0);
    C().Frame().OnCommand(Cmd::AutoMap);

    QStringList offered;
    C().DialogAnswer = [&offered](QDialog& dialog) {
        // Records the name the dialog offers, then cancels.
        offered << Child<QLineEdit>(dialog, "FileName")->text();
        return int(QDialog::Rejected);
    };
    C().Frame().OnCommand(Cmd::ExportAlias);
    // Cancelling leaves the seeded path as it was, although it was not the name offered.
    const QString afterCancel = C().App().Settings.ExportFile;
    // Saving the project gives it a folder, and the next offer comes from there.
    C().Files.SaveAnswers << projects.filePath("line.TelvaAbRioScan");
    C().Frame().OnCommand(Cmd::FileSaveAs);
    C().DialogAnswer = [&offered](QDialog& dialog) {
        offered << Child<QLineEdit>(dialog, "FileName")->text();
        return Accept(dialog);
    };
    C().Frame().OnCommand(Cmd::ExportAlias);
    const QString remembered = C().App().Settings.ExportFile;
    // HOME is restored before the checks below, so a failing comparison that leaves the function
    // cannot leave it redirected for later tests.
    qputenv("HOME", ownHome);

    // Unnamed, the home folder; cancelled, nothing stored; named, the project's folder.
    QCOMPARE(offered, (QStringList{home.filePath("TelvaAbRioAlias.csv"),
                                   projects.filePath("TelvaAbRioAlias.csv")}));
    QCOMPARE(afterCancel, bin + "/TelvaAbRioAlias.csv");
    QVERIFY(QFile::exists(projects.filePath("TelvaAbRioAlias.csv")));
    // Nothing was written into the installation's bin folder.
    QCOMPARE(QDir(bin).entryList(QDir::Files), QStringList());
    QCOMPARE(remembered, projects.filePath("TelvaAbRioAlias.csv"));
}

QTEST_MAIN(CommandsTest)
#include "tst_Commands.moc"
