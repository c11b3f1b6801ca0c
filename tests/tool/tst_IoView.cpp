// The project tree: items, order, ids, labels and images; the context menus;
// the hit-test of right-click and double-click on the label; the handle
// tables staying equal to the tree.

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "CommandIds.h"
#include "IoView.h"
#include "ItemIds.h"
#include "RackEditing.h"
#include "TreeImages.h"
#include "support/ModelInvariants.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QtTest>
#include <cstring>

namespace {
// The owner records the last id selected and every command the view sends; Selected begins at a
// sentinel so the tests can see whether SetSelectedItemId was ever called.
class FakeOwner : public IoViewOwner {
  public:
    void SetSelectedItemId(std::uint32_t id) override { Selected = id; }
    void OnCommand(unsigned commandId) override { Commands.push_back(commandId); }
    QWidget* MenuOwner() override { return nullptr; }
    std::uint32_t Selected = 0xDEADBEEF;
    std::vector<unsigned> Commands;
};

// Forwards the core's tree notifications to the view under test.
class ViewNotifications : public NullNotifications {
  public:
    explicit ViewNotifications(CIoView& view) : view_(view) {}
    void RebuildTree() override { view_.RebuildTree(); }
    void RefreshTreeLabels() override { view_.RefreshTreeLabels(); }
    void InsertPartialRackItem(unsigned s) override { view_.InsertPartialRackItem(s); }
    void UpdateRootLabel() override { view_.UpdateRootLabel(); }
    void UpdateRackLabel(unsigned r) override { view_.UpdateRackLabel(r); }
    void UpdatePartialRackLabel(unsigned s) override { view_.UpdatePartialRackLabel(s); }
    void UpdateModuleLabel(unsigned b) override { view_.UpdateModuleLabel(b); }
    void DeleteRackItem(unsigned r) override { view_.DeleteRackItem(r); }
    void DeletePartialRackItem(unsigned s) override { view_.DeletePartialRackItem(s); }
    void DeleteModuleItem(unsigned b) override { view_.DeleteModuleItem(b); }

  private:
    CIoView& view_;
};

// Id comes from the action's data and Text keeps the & mnemonics; the defaulted == lets whole
// QLists of entries be compared.
struct MenuEntry {
    unsigned Id;
    QString Text;
    bool Enabled;
    bool operator==(const MenuEntry&) const = default;
};
} // namespace

class IoViewTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void emptyProjectShowsTheRootOnly();
    void itemsIdsOrderAndImages();
    void partialRackImagesFollowTheGroupMask();
    void btModuleMappedOnOneSide();
    void rootLabelListsConnectionsAndUnknownBaud();
    void refreshRelabelsWithoutAddingItems();
    void labelThatGrowsIsDrawnAsAfterARebuild();
    void rebuildShowsOnlyTheRootExpanded();
    void deletingAParentForgetsItsChildren();
    void contextMenusByKind();
    void addRackIsGreyedForAFullRack();
    void rightClickOnlyOnTheLabel();
    void chosenPopupCommandGoesToTheFrame();
    void doubleClickByKind();
    void keysOpenWhatTheMouseOpens();
    void otherKeysAreTheTreesOwn();
    void fourteenDistinctImages();

  private:
    void AddRack(unsigned rack, unsigned first, unsigned last);
    QPoint LabelPoint(QTreeWidgetItem* item);
    QPoint IconPoint(QTreeWidgetItem* item);
    void RightClick(const QPoint& viewportPos);
    QList<MenuEntry> MenuOf(std::uint32_t itemId);

    std::unique_ptr<RioConfigModel> model_;
    std::unique_ptr<FakeOwner> owner_;
    std::unique_ptr<CIoView> view_;
    std::unique_ptr<ViewNotifications> notify_;
    // The entries of the last popup the hook was asked to show, cleared before each right-click.
    QList<MenuEntry> shownMenu_;
    // The global positions at which popups were asked for, one per request.
    QList<QPoint> shownAt_;
    // The command id that the popup hook returns as chosen; 0 makes it return no action.
    unsigned choose_ = 0;
};

// The model, then the owner, then the view on both, then the notifications that point at the view:
// each holds references to what was made before it.
void IoViewTest::init() {
    shownAt_.clear();
    model_ = MakeEmptyModel();
    owner_ = std::make_unique<FakeOwner>();
    view_ = std::make_unique<CIoView>(*model_, *owner_);
    notify_ = std::make_unique<ViewNotifications>(*view_);
    view_->resize(600, 700);
    // PopupMenu replaces showing the menu on screen: the hook records each action and returns the
    // one whose data equals choose_, as if the user had picked it.
    view_->PopupMenu = [this](QMenu& menu, const QPoint& globalPos) -> QAction* {
        shownAt_.append(globalPos);
        shownMenu_.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            shownMenu_.append({action->data().toUInt(), action->text(), action->isEnabled()});
            if (action->data().toUInt() == choose_) {
                chosen = action;
            }
        }
        return chosen;
    };
    view_->RebuildTree();
    view_->show();
    // The view must be on screen before the tests hit-test with visualItemRect and LabelRect.
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
}

void IoViewTest::cleanup() {
    view_.reset();
    notify_.reset();
    shownMenu_.clear();
    choose_ = 0;
}

void IoViewTest::AddRack(unsigned rack, unsigned first, unsigned last) {
    // The qualified call reaches the free AddRack that this member hides; afterwards the view gets
    // the new partial rack's item.
    QCOMPARE(::AddRack(*model_, rack, first, last, *notify_), std::string());
    view_->InsertPartialRackItem(SegIndex(rack, first));
}

QPoint IoViewTest::LabelPoint(QTreeWidgetItem* item) {
    // Scrolling first keeps the point inside the viewport; the centre of LabelRect lies on the
    // text.
    view_->scrollToItem(item);
    return view_->LabelRect(item).center();
}

QPoint IoViewTest::IconPoint(QTreeWidgetItem* item) {
    view_->scrollToItem(item);
    // Four pixels in from the left of the item's cell and halfway down, left of the label.
    QRect cell = view_->visualItemRect(item);
    return QPoint(cell.left() + 4, cell.center().y());
}

void IoViewTest::RightClick(const QPoint& viewportPos) {
    shownMenu_.clear();
    // A mouse-reason context-menu event carries both the viewport and the global position and is
    // delivered at once; clearing shownMenu_ first lets an empty list mean that no popup was asked
    // for.
    QContextMenuEvent event(QContextMenuEvent::Mouse, viewportPos,
                            view_->viewport()->mapToGlobal(viewportPos));
    QApplication::sendEvent(view_->viewport(), &event);
}

QList<MenuEntry> IoViewTest::MenuOf(std::uint32_t itemId) {
    QList<MenuEntry> entries;
    // The menu is built straight from an item id, without showing it, so that menu contents can be
    // checked apart from hit-testing.
    std::unique_ptr<QMenu> menu = view_->ContextMenuFor(itemId);
    for (QAction* action : menu->actions()) {
        entries.append({action->data().toUInt(), action->text(), action->isEnabled()});
    }
    return entries;
}

void IoViewTest::emptyProjectShowsTheRootOnly() {
    QCOMPARE(view_->topLevelItemCount(), 1);
    QTreeWidgetItem* root = view_->RootItem();
    // In an empty project the name in brackets is empty, the default baud is padded as " 57k", and
    // only connection 0 is listed.
    QCOMPARE(root->text(0), QString("RIO Config - [] -  57k Baud - Required Connections: 0"));
    QCOMPARE(CIoView::ItemId(root), MakeItemId(ItemKindRoot, 0));
    QCOMPARE(CIoView::ItemImage(root), TreeImage::Root);
    QCOMPARE(root->childCount(), 0);
    QVERIFY(root->isExpanded());
}

void IoViewTest::itemsIdsOrderAndImages() {
    // Racks and partial racks are added out of order; the tree must sort racks by number and
    // partial racks by their first group.
    AddRack(5, 0, 3);
    AddRack(3, 2, 3);
    AddRack(3, 0, 0);
    AddRack(4, 1, 1);
    QTreeWidgetItem* root = view_->RootItem();
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(root->child(0), view_->RackItem(3));
    QCOMPARE(root->child(1), view_->RackItem(4));
    QCOMPARE(root->child(2), view_->RackItem(5));

    QTreeWidgetItem* rack3 = view_->RackItem(3);
    QCOMPARE(rack3->text(0), QString("Rack 03 - Ix.Data[xxx] - Ox.Data[xxx]"));
    QCOMPARE(CIoView::ItemId(rack3), MakeItemId(ItemKindRack, 3));
    QCOMPARE(CIoView::ItemImage(rack3), TreeImage::Rack);
    QCOMPARE(rack3->childCount(), 2);
    QCOMPARE(rack3->child(0), view_->PartialRackItem(SegIndex(3, 0)));
    QCOMPARE(rack3->child(1), view_->PartialRackItem(SegIndex(3, 2)));
    // Module group g covers I/O groups 2g and 2g+1, so groups 0 to 0 read 0->1 and groups 2 to 3
    // read 4->7.
    QCOMPARE(rack3->child(0)->text(0), QString("Rack 03 I/O Grp 0->1"));
    QCOMPARE(rack3->child(1)->text(0), QString("Rack 03 I/O Grp 4->7"));
    QCOMPARE(CIoView::ItemId(rack3->child(1)), MakeItemId(ItemKindPartialRack, SegIndex(3, 2)));

    // Two slots per I/O group, in BtIndex order, all discrete.
    QTreeWidgetItem* upper = rack3->child(1);
    // Groups 4 to 7 with two slots each make 8 modules; child i is BtIndex(3, 4, 0) + i, so child
    // 3 is group 5, slot 1.
    QCOMPARE(upper->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const unsigned bt = BtIndex(3, 4, 0) + static_cast<unsigned>(i);
        QCOMPARE(upper->child(i), view_->ModuleItem(bt));
        QCOMPARE(CIoView::ItemId(upper->child(i)), MakeItemId(ItemKindModule, bt));
        QCOMPARE(CIoView::ItemImage(upper->child(i)), TreeImage::DiscreteSlot);
    }
    QCOMPARE(upper->child(3)->text(0), QString("R03_G5_S1: Discrete"));

    // Rack 5 covers all eight I/O groups, which makes 16 slots.
    QCOMPARE(view_->RackItem(5)->child(0)->childCount(), 16);
    QCOMPARE(view_->RackItem(4)->child(0)->text(0), QString("Rack 04 I/O Grp 2->3"));
    // An empty string means that the model's tables agree with each other.
    QCOMPARE(CheckModelInvariants(*model_), std::string());
}

void IoViewTest::partialRackImagesFollowTheGroupMask() {
    struct Case {
        unsigned First, Last;
        int Image;
    };
    // Each case goes into a rack of its own, racks 0 to 9, and its partial rack must take the
    // image the table gives for its group range.
    const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {0, 1, 3}, {2, 2, 4}, {1, 2, 5},
                          {0, 2, 6}, {3, 3, 7}, {2, 3, 8}, {1, 3, 9}, {0, 3, 10}};
    unsigned rack = 0;
    for (const Case& c : cases) {
        AddRack(rack, c.First, c.Last);
        QCOMPARE(CIoView::ItemImage(view_->PartialRackItem(SegIndex(rack, c.First))), c.Image);
        ++rack;
    }
    // The image shows the covered module groups as filled parts of a bar.
    const QImage image = DrawTreeImage(5).toImage(); // module groups 1 and 2
    const QColor empty = image.pixelColor(1, 7);
    QCOMPARE(empty, QColor(Qt::white));
    QVERIFY(image.pixelColor(5, 7) != empty);
    QVERIFY(image.pixelColor(9, 7) != empty);
    QCOMPARE(image.pixelColor(13, 7), empty);
}

void IoViewTest::btModuleMappedOnOneSide() {
    AddRack(7, 1, 1);
    // Rack 7's groups 1 to 1 cover I/O groups 2 and 3, so group 3, slot 1 exists.
    const unsigned bt = BtIndex(7, 3, 1);
    BtModRec& rec = model_->Cfg.BtMod[bt];
    std::strcpy(rec.Type, "1771-IFE");
    rec.BtrLen = 13;
    rec.BtwLen = 4;
    rec.BtFlags = BtFlagPresent;
    // The marked input range and the map entry must agree, or CheckModelInvariants fails.
    MarkRange(*model_, Dir::Input, 15, 2, 15);
    model_->Cfg.BtMapTbl[bt].InpBlk = 2;
    model_->Cfg.BtMapTbl[bt].InpOfs = 15;
    view_->UpdateModuleLabel(bt);
    QTreeWidgetItem* item = view_->ModuleItem(bt);
    // Only the input side is mapped, so the output part shows xxx; the offset is padded to three
    // places.
    QCOMPARE(item->text(0), QString("R07_G3_S1: 1771-IFE - I2.Data[ 15] - Ox.Data[xxx]"));
    QCOMPARE(CIoView::ItemImage(item), TreeImage::BtSlot);
    QCOMPARE(CheckModelInvariants(*model_), std::string());

    // With the present flag cleared and both sides back to NotMapped, the slot is labelled and
    // drawn as discrete again.
    rec.BtFlags = 0;
    model_->Cfg.BtMapTbl[bt] = MapEntry{NotMapped, 0, NotMapped, 0};
    view_->UpdateModuleLabel(bt);
    QCOMPARE(item->text(0), QString("R07_G3_S1: Discrete"));
    QCOMPARE(CIoView::ItemImage(item), TreeImage::DiscreteSlot);
}

void IoViewTest::rootLabelListsConnectionsAndUnknownBaud() {
    std::strcpy(model_->Cfg.TelvaName, "Line3");
    model_->Cfg.BaudCode = 3;
    MarkRange(*model_, Dir::Input, 10, 3, 0);
    MarkRange(*model_, Dir::Output, 10, 14, 0);
    view_->UpdateRootLabel();
    QCOMPARE(view_->RootItem()->text(0),
             QString("RIO Config - [Line3] - ???? Baud - Required Connections: 0 3 14"));
}

void IoViewTest::refreshRelabelsWithoutAddingItems() {
    AddRack(8, 1, 3);
    AddRack(2, 0, 0);
    // The eight-bit rack is labelled Rack 10, so rack numbers are written in octal.
    QCOMPARE(MapAllUnassigned(*model_, *notify_), std::string());
    // Nothing has told the tree yet: the labels are stale until the refresh.
    QCOMPARE(view_->RackItem(8)->text(0), QString("Rack 10 - Ix.Data[xxx] - Ox.Data[xxx]"));
    const int before = view_->RootItem()->childCount();
    // A refresh relabels the existing items but adds none.
    view_->RefreshTreeLabels();
    QCOMPARE(view_->RootItem()->childCount(), before);
    QCOMPARE(view_->RackItem(2)->text(0), QString("Rack 02 - I0.Data[  0] - O0.Data[  0]"));
    QCOMPARE(view_->RackItem(8)->text(0), QString("Rack 10 - I0.Data[ 10] - O0.Data[ 10]"));
    // Groups 1 to 3 cover I/O groups 2 to 7.
    QCOMPARE(view_->PartialRackItem(SegIndex(8, 1))->text(0), QString("Rack 10 I/O Grp 2->7"));
}

// A label grown by an edit (the root's list of connections here) is drawn
// whole, as a tree built anew draws it, not cut short at the old width.
void IoViewTest::labelThatGrowsIsDrawnAsAfterARebuild() {
    // A small view forces scrolling and gives column 0 its narrow width before the edit.
    view_->resize(300, 120);
    for (unsigned rack = 1; rack < 9; ++rack) {
        AddRack(rack, 0, 0);
    }
    view_->RackItem(8)->setExpanded(true);
    view_->PartialRackItem(SegIndex(8, 0))->setExpanded(true);
    view_->scrollToItem(view_->ModuleItem(BtIndex(8, 1, 1)));
    view_->setCurrentItem(view_->RackItem(8));
    // Laid out and drawn before the edit.
    view_->viewport()->repaint();
    QApplication::processEvents();
    const int narrow = view_->header()->sectionSize(0);
    for (unsigned block : {3u, 9u, 12u, 13u, 14u}) {
        // The maps and use tables are written directly, so UpdateRootLabel is the only thing that
        // tells the view; the list shows each used block in ascending order.
        model_->Cfg.BtMapTbl[block].InpBlk = static_cast<std::uint8_t>(block);
        model_->Cfg.BtMapTbl[block].InpOfs = 0;
        model_->InpUsed[block][0] = 1;
    }
    view_->UpdateRootLabel();
    QCOMPARE(view_->RootItem()->text(0),
             QString("RIO Config - [] -  57k Baud - Required Connections: 0 3 9 12 13 14"));
    QApplication::processEvents();
    // The column must have widened to fit the longer label.
    QVERIFY(view_->header()->sectionSize(0) > narrow);
    const QImage edited = view_->viewport()->grab().toImage();
    // A rebuild collapses everything except the root, so the same expansions, scroll position and
    // current item are set again before the images are compared pixel for pixel.
    view_->RebuildTree();
    view_->RackItem(8)->setExpanded(true);
    view_->PartialRackItem(SegIndex(8, 0))->setExpanded(true);
    view_->scrollToItem(view_->ModuleItem(BtIndex(8, 1, 1)));
    view_->setCurrentItem(view_->RackItem(8));
    QApplication::processEvents();
    QCOMPARE(view_->viewport()->grab().toImage(), edited);
}

void IoViewTest::rebuildShowsOnlyTheRootExpanded() {
    AddRack(1, 0, 1);
    AddRack(2, 2, 2);
    // The rack expanded here must come back collapsed after the rebuild.
    view_->RackItem(1)->setExpanded(true);
    view_->RebuildTree();
    QVERIFY(view_->RootItem()->isExpanded());
    QCOMPARE(view_->RootItem()->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* rack = view_->RootItem()->child(i);
        QVERIFY(!rack->isExpanded());
        QVERIFY(rack->childCount() > 0);
    }
}

void IoViewTest::deletingAParentForgetsItsChildren() {
    AddRack(6, 0, 1);
    AddRack(6, 2, 3);
    QVERIFY(view_->ModuleItem(BtIndex(6, 0, 0)));
    // The rack goes first here: its children's handles must not outlive it.
    view_->DeleteRackItem(6);
    QVERIFY(!view_->RackItem(6));
    QVERIFY(!view_->PartialRackItem(SegIndex(6, 0)));
    QVERIFY(!view_->PartialRackItem(SegIndex(6, 2)));
    QVERIFY(!view_->ModuleItem(BtIndex(6, 0, 0)));
    QVERIFY(!view_->ModuleItem(BtIndex(6, 7, 1)));
    view_->DeletePartialRackItem(SegIndex(6, 0));
    view_->DeleteModuleItem(BtIndex(6, 0, 0));
    view_->UpdateModuleLabel(BtIndex(6, 0, 0));
    QCOMPARE(view_->RootItem()->childCount(), 0);

    // Through the core's own deletion order as well.
    AddRack(9, 0, 1);
    // Deleting the only partial rack of rack 9 through the core also removes the rack, through the
    // notifications that notify_ passes to the view.
    DeletePartialRack(*model_, SegIndex(9, 0), *notify_);
    QCOMPARE(view_->RootItem()->childCount(), 0);
    QVERIFY(!view_->RackItem(9));
    QVERIFY(!view_->ModuleItem(BtIndex(9, 0, 0)));
}

void IoViewTest::contextMenusByKind() {
    AddRack(1, 0, 0);
    // Slot 0 gets a block-transfer module, while slot 1 (bt + 1) stays discrete, and a discrete
    // slot's menu offers only Properties.
    const unsigned bt = BtIndex(1, 0, 0);
    std::strcpy(model_->Cfg.BtMod[bt].Type, "BT-MODULE");
    model_->Cfg.BtMod[bt].BtFlags = BtFlagPresent;
    view_->UpdateModuleLabel(bt);

    // The root and a rack both show "&Add Rack...", but under different command ids.
    const QList<MenuEntry> root = {{Cmd::ScannerProps, "TELVA-AB-RIO &Properties...", true},
                                   {Cmd::AddRack, "&Add Rack...", true},
                                   {Cmd::DownloadConfig, "&Download to Module", true},
                                   {Cmd::MonitorDiag, "&Monitor Diagnostics", true}};
    const QList<MenuEntry> rack = {
        {Cmd::MonitorInputs, "Monitor Discrete &Inputs", true},
        {Cmd::MonitorOutputs, "Monitor Discrete &Outputs", true},
        {Cmd::AddPartialRack, "&Add Rack...", true},
        {Cmd::DeleteRack, "&Delete Rack(s)", true},
        {Cmd::MapRackManually, "Rack Map Discretes - Assign &Manually...", true},
        {Cmd::ClearRackMap, "Rack Map Discretes - &Clear", true}};
    const QList<MenuEntry> rackMg = {{Cmd::ResizePartialRack, "&Resize Partial Rack", true},
                                     {Cmd::DeletePartialRack, "&Delete Partial Rack", true}};
    const QList<MenuEntry> moduleBt = {
        {Cmd::ModuleProps, "Module &Properties...", true},
        {Cmd::MonitorBtModule, "&Monitor BT Module", true},
        {Cmd::MapBtManually, "BT Module Clx Map - &Assign Manually...", true},
        {Cmd::ClearBtMap, "BT Module Clx Map - &Clear", true},
        {Cmd::DeleteBtModule, "&Delete BT Module", true}};
    const QList<MenuEntry> moduleDisc = {{Cmd::ModuleProps, "Module &Properties...", true}};

    QCOMPARE(MenuOf(MakeItemId(ItemKindRoot, 0)), root);
    QCOMPARE(MenuOf(MakeItemId(ItemKindRack, 1)), rack);
    QCOMPARE(MenuOf(MakeItemId(ItemKindPartialRack, SegIndex(1, 0))), rackMg);
    QCOMPARE(MenuOf(MakeItemId(ItemKindModule, bt)), moduleBt);
    QCOMPARE(MenuOf(MakeItemId(ItemKindModule, bt + 1)), moduleDisc);
}

void IoViewTest::addRackIsGreyedForAFullRack() {
    // Rack 3 covers groups 0 to 1 only, while rack 4's two partial racks cover all four groups, so
    // rack 4 is full.
    AddRack(3, 0, 1);
    AddRack(4, 0, 1);
    AddRack(4, 2, 3);
    // The lambda yields false when the entry is missing, so a missing entry also fails the first
    // check.
    auto addRackEnabled = [this](unsigned rack) {
        for (const MenuEntry& entry : MenuOf(MakeItemId(ItemKindRack, rack))) {
            if (entry.Id == Cmd::AddPartialRack) {
                return entry.Enabled;
            }
        }
        return false;
    };
    QVERIFY(addRackEnabled(3));
    QVERIFY(!addRackEnabled(4));

    // A greyed item cannot be chosen.
    choose_ = Cmd::AddPartialRack;
    RightClick(LabelPoint(view_->RackItem(4)));
    QVERIFY(!shownMenu_.isEmpty());
    QVERIFY(owner_->Commands.empty());
}

void IoViewTest::rightClickOnlyOnTheLabel() {
    AddRack(2, 0, 0);
    QTreeWidgetItem* rack = view_->RackItem(2);

    // A right-click on the icon, or below every row, shows no menu and selects nothing.
    RightClick(IconPoint(rack));
    QVERIFY(shownMenu_.isEmpty());
    QCOMPARE(owner_->Selected, 0xDEADBEEFu);

    RightClick(QPoint(view_->viewport()->width() - 5, view_->viewport()->height() - 5));
    QVERIFY(shownMenu_.isEmpty());
    QCOMPARE(owner_->Selected, 0xDEADBEEFu);

    // Right of the text, still in the row: not the label.
    QRect label = view_->LabelRect(rack);
    // Forty pixels right of the text is still inside the row but outside LabelRect.
    RightClick(QPoint(label.right() + 40, label.center().y()));
    QVERIFY(shownMenu_.isEmpty());
    QCOMPARE(owner_->Selected, 0xDEADBEEFu);

    // A right-click on the label selects the rack and makes it current, then shows its six-entry
    // menu; since choose_ is 0, no command runs.
    RightClick(LabelPoint(rack));
    QCOMPARE(owner_->Selected, MakeItemId(ItemKindRack, 2));
    QCOMPARE(shownMenu_.size(), 6);
    QCOMPARE(view_->currentItem(), rack);
    QVERIFY(owner_->Commands.empty());
}

void IoViewTest::chosenPopupCommandGoesToTheFrame() {
    AddRack(2, 0, 0);
    choose_ = Cmd::DeleteRack;
    // The data id of the chosen action is what reaches the owner's OnCommand.
    RightClick(LabelPoint(view_->RackItem(2)));
    QCOMPARE(owner_->Commands, std::vector<unsigned>{Cmd::DeleteRack});
}

void IoViewTest::doubleClickByKind() {
    AddRack(1, 0, 0);
    view_->RootItem()->setExpanded(true);
    QTreeWidgetItem* rack = view_->RackItem(1);
    QVERIFY(!rack->isExpanded());

    // A double-click on a rack label selects the rack but neither expands it nor starts a command.
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, LabelPoint(rack));
    QVERIFY(!rack->isExpanded());
    QVERIFY(owner_->Commands.empty());
    QCOMPARE(owner_->Selected, MakeItemId(ItemKindRack, 1));

    rack->setExpanded(true);
    QTreeWidgetItem* partial = view_->PartialRackItem(SegIndex(1, 0));
    partial->setExpanded(true);
    // Partial rack, module and root each send their own command; the expansion of the partial rack
    // and the root is left as it was.
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, LabelPoint(partial));
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {},
                       LabelPoint(view_->ModuleItem(BtIndex(1, 1, 1))));
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, LabelPoint(view_->RootItem()));
    const std::vector<unsigned> expected = {Cmd::ResizePartialRack, Cmd::ModuleProps,
                                            Cmd::ScannerProps};
    QCOMPARE(owner_->Commands, expected);
    QCOMPARE(owner_->Selected, MakeItemId(ItemKindRoot, 0));
    QVERIFY(partial->isExpanded());
    QVERIFY(view_->RootItem()->isExpanded());

    // Beside the label the tree does its own thing and no command starts.
    owner_->Commands.clear();
    owner_->Selected = 0;
    // A double-click on the icon leaves the tree's default behaviour in place: no command, no
    // selection.
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, IconPoint(rack));
    QVERIFY(owner_->Commands.empty());
    QCOMPARE(owner_->Selected, 0u);
}

void IoViewTest::fourteenDistinctImages() {
    QList<QImage> images;
    // Every image must be 16 by 16 with a white top-left pixel, and must differ from every image
    // drawn before it.
    for (int i = 0; i < TreeImage::Count; ++i) {
        QImage image = DrawTreeImage(i).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        for (const QImage& other : images) {
            QVERIFY2(other != image, qPrintable(QString("image %1 repeats another").arg(i)));
        }
        images.append(image);
    }
}

// The Menu key and Shift+F10 open the current item's popup at the item,
// and a command chosen there runs; Enter opens what a double-click opens.
void IoViewTest::keysOpenWhatTheMouseOpens() {
    AddRack(1, 0, 0);
    const unsigned bt = BtIndex(1, 0, 1);
    std::strcpy(model_->Cfg.BtMod[bt].Type, "BT-MODULE");
    model_->Cfg.BtMod[bt].BtFlags = BtFlagPresent;
    view_->UpdateModuleLabel(bt);
    view_->expandAll();

    // A non-zero firstMenuEntry means that a popup is expected, and names the command that must
    // head it.
    struct Case {
        QTreeWidgetItem* item;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        unsigned firstMenuEntry; // 0: no menu
        unsigned command;        // the command chosen or opened, 0: none
    } cases[] = {
        {view_->RootItem(), Qt::Key_Menu, Qt::NoModifier, Cmd::ScannerProps, 0},
        {view_->RackItem(1), Qt::Key_Menu, Qt::NoModifier, Cmd::MonitorInputs, Cmd::DeleteRack},
        {view_->PartialRackItem(SegIndex(1, 0)), Qt::Key_F10, Qt::ShiftModifier,
         Cmd::ResizePartialRack, Cmd::DeletePartialRack},
        {view_->ModuleItem(bt), Qt::Key_F10, Qt::ShiftModifier, Cmd::ModuleProps,
         Cmd::MonitorBtModule},
        {view_->ModuleItem(BtIndex(1, 0, 0)), Qt::Key_Menu, Qt::NoModifier, Cmd::ModuleProps, 0},
        {view_->RootItem(), Qt::Key_Return, Qt::NoModifier, 0, Cmd::ScannerProps},
        {view_->RackItem(1), Qt::Key_Return, Qt::NoModifier, 0, 0},
        {view_->PartialRackItem(SegIndex(1, 0)), Qt::Key_Enter, Qt::KeypadModifier, 0,
         Cmd::ResizePartialRack},
        {view_->ModuleItem(bt), Qt::Key_Return, Qt::NoModifier, 0, Cmd::ModuleProps},
    };
    for (const Case& c : cases) {
        const std::uint32_t id = CIoView::ItemId(c.item);
        // The message names the item id and the key in hex, to tell a failing case apart.
        const QByteArray what =
            QString("item %1, key %2").arg(id, 8, 16).arg(c.key, 0, 16).toLatin1();
        view_->setCurrentItem(c.item);
        const bool wasExpanded = c.item->isExpanded();
        owner_->Commands.clear();
        owner_->Selected = 0;
        shownAt_.clear();
        shownMenu_.clear();
        // The hook chooses the case's command only when a menu is expected; for Enter the command
        // is the one the key itself should run.
        choose_ = c.firstMenuEntry != 0 ? c.command : 0;

        QTest::keyClick(view_.get(), c.key, c.modifiers);
        // Every key in the table selects the current item's id.
        QVERIFY2(owner_->Selected == id, what.constData());
        if (c.firstMenuEntry != 0) {
            QVERIFY2(shownAt_.size() == 1, what.constData());
            QVERIFY2(shownMenu_.front().Id == c.firstMenuEntry, what.constData());
            QVERIFY2(shownMenu_ == MenuOf(id), what.constData());
            // At the item: where its label ends below.
            const QPoint at = view_->viewport()->mapFromGlobal(shownAt_.front());
            const QRect label = view_->LabelRect(c.item);
            QVERIFY2(at == label.bottomLeft(), what.constData());
        } else {
            QVERIFY2(shownAt_.isEmpty(), what.constData());
        }
        const std::vector<unsigned> expected =
            c.command ? std::vector<unsigned>{c.command} : std::vector<unsigned>{};
        QVERIFY2(owner_->Commands == expected, what.constData());
        // Neither the menu keys nor Enter may change the item's expansion or the current item.
        QVERIFY2(c.item->isExpanded() == wasExpanded, what.constData());
        QVERIFY2(view_->currentItem() == c.item, what.constData());
    }
}

// Arrows move and expand as the tree always did, touching no command and
// not the item the popup commands act on.
void IoViewTest::otherKeysAreTheTreesOwn() {
    AddRack(1, 0, 0);
    view_->setCurrentItem(view_->RootItem());
    // Selected is set to a value the arrows, plain F10 and Ctrl+Return must all leave unchanged;
    // Right expands the rack and Left collapses it.
    owner_->Selected = 0x1234;
    QTest::keyClick(view_.get(), Qt::Key_Down);
    QCOMPARE(view_->currentItem(), view_->RackItem(1));
    QTest::keyClick(view_.get(), Qt::Key_Right);
    QVERIFY(view_->RackItem(1)->isExpanded());
    QTest::keyClick(view_.get(), Qt::Key_Left);
    QVERIFY(!view_->RackItem(1)->isExpanded());
    QTest::keyClick(view_.get(), Qt::Key_F10);
    QTest::keyClick(view_.get(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(owner_->Commands.empty());
    QVERIFY(shownAt_.isEmpty());
    QCOMPARE(owner_->Selected, 0x1234u);
}

QTEST_MAIN(IoViewTest)
#include "tst_IoView.moc"
