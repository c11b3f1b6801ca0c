/*
 * Shows the model as a tree of root, racks, partial racks and slots, each item holding its item id
 * and image index in data roles. The handle tables root_, racks_, partialRacks_ and slots_ let the
 * change notifications reach an item by its model index. RebuildTree and InsertPartialRackItem
 * fill them, and DeleteItem clears every handle under a removed item, so a table never points at a
 * deleted one. Double-clicks and right-clicks on a label, and Enter, the Menu key or Shift+F10 on
 * the current item, go through OpenItem or ShowItemMenu, which give the owner the item id before
 * sending it a command.
 */
#include "IoView.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "CommandIds.h"
#include "ItemIds.h"
#include "TreeImages.h"
#include "TreeLabels.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

// Exposes the delegate's option set-up so that the view can find the label's rectangle.
class LabelDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::initStyleOption;
    using QStyledItemDelegate::QStyledItemDelegate;
};

namespace {
// One popup entry: the command id stored as the action's data and the menu text, in which '&'
// marks the mnemonic.
struct PopupItem {
    unsigned Id;
    const char* Text;
};
const PopupItem RootPopup[] = {{Cmd::ScannerProps, "TELVA-AB-RIO &Properties..."},
                               {Cmd::AddRack, "&Add Rack..."},
                               {Cmd::DownloadConfig, "&Download to Module"},
                               {Cmd::MonitorDiag, "&Monitor Diagnostics"}};
const PopupItem RackPopup[] = {{Cmd::MonitorInputs, "Monitor Discrete &Inputs"},
                               {Cmd::MonitorOutputs, "Monitor Discrete &Outputs"},
                               {Cmd::AddPartialRack, "&Add Rack..."},
                               {Cmd::DeleteRack, "&Delete Rack(s)"},
                               {Cmd::MapRackManually, "Rack Map Discretes - Assign &Manually..."},
                               {Cmd::ClearRackMap, "Rack Map Discretes - &Clear"}};
const PopupItem RackMgPopup[] = {{Cmd::ResizePartialRack, "&Resize Partial Rack"},
                                 {Cmd::DeletePartialRack, "&Delete Partial Rack"}};
const PopupItem ModuleBtPopup[] = {{Cmd::ModuleProps, "Module &Properties..."},
                                   {Cmd::MonitorBtModule, "&Monitor BT Module"},
                                   {Cmd::MapBtManually, "BT Module Clx Map - &Assign Manually..."},
                                   {Cmd::ClearBtMap, "BT Module Clx Map - &Clear"},
                                   {Cmd::DeleteBtModule, "&Delete BT Module"}};
const PopupItem ModuleDiscPopup[] = {{Cmd::ModuleProps, "Module &Properties..."}};

// Takes the array by reference so each popup table passes with its own length; ShowItemMenu reads
// the id back from the action's data to send the command.
template <std::size_t N> void AddItems(QMenu& menu, const PopupItem (&items)[N]) {
    for (const PopupItem& item : items) {
        QAction* action = menu.addAction(QString::fromUtf8(item.Text));
        action->setData(item.Id);
    }
}

// Converts a label built by the model's label functions; fromStdString reads the bytes as UTF-8.
QString Text(const std::string& label) {
    return QString::fromStdString(label);
}
} // namespace

// The delegate is a child of the view, so Qt deletes it with the view; the icons are drawn once
// here and shared by every item through SetImage.
CIoView::CIoView(RioConfigModel& model, IoViewOwner& owner, QWidget* parent)
    : QTreeWidget(parent), model_(model), owner_(owner), delegate_(new LabelDelegate(this)) {
    setItemDelegate(delegate_);
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIconSize(QSize(TreeImage::Size, TreeImage::Size));
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Long labels scroll sideways rather than being cut short.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Fills one icon for each TreeImage index from 0 to Count-1, and each of those must fit in
    // images_'s 14 entries.
    for (int i = 0; i < TreeImage::Count; ++i) {
        images_[static_cast<std::size_t>(i)] = QIcon(DrawTreeImage(i));
    }
    // The default runs the menu modally with exec and returns the chosen action, or nullptr when
    // the user dismisses it; tests assign their own function after construction.
    PopupMenu = [](QMenu& menu, const QPoint& globalPos) { return menu.exec(globalPos); };
}

CIoView::~CIoView() = default;

// An index past the table, such as rack == RackCount, gives nullptr instead of reading outside the
// array.
QTreeWidgetItem* CIoView::RackItem(unsigned rack) const {
    return rack < RackCount ? racks_[rack] : nullptr;
}
QTreeWidgetItem* CIoView::PartialRackItem(unsigned segIndex) const {
    return segIndex < SegCount ? partialRacks_[segIndex] : nullptr;
}
QTreeWidgetItem* CIoView::ModuleItem(unsigned btIndex) const {
    return btIndex < BtCount ? slots_[btIndex] : nullptr;
}

// Dispatches on the kind in the id's top byte and hands the index bits to the bounded getters. An
// id of 0 has kind 0 and so gives nullptr, as does any item not in the tree.
QTreeWidgetItem* CIoView::ItemForId(std::uint32_t itemId) const {
    switch (ItemKind(itemId)) {
    case ItemKindRoot:
        return root_;
    case ItemKindRack:
        return RackItem(ItemRack(itemId));
    case ItemKindPartialRack:
        return PartialRackItem(ItemSegIndex(itemId));
    case ItemKindModule:
        return ModuleItem(ItemBtIndex(itemId));
    default:
        return nullptr;
    }
}

// Unknown ids do nothing; every ancestor is opened first, because a row under a collapsed parent
// has nowhere to be scrolled to.
void CIoView::MakeCurrent(std::uint32_t itemId) {
    QTreeWidgetItem* item = ItemForId(itemId);
    if (!item) {
        return;
    }
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) {
        parent->setExpanded(true);
    }
    setCurrentItem(item);
    scrollToItem(item);
}

// Missing items count as collapsed. CurrentItemId is 0 when nothing is current, and TopItemId
// comes from the row at the viewport's top-left corner, which is 0 for an empty tree.
TreeViewState CIoView::ViewState() const {
    TreeViewState state;
    state.RootExpanded = root_ && root_->isExpanded();
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        state.RackExpanded[rack] = racks_[rack] && racks_[rack]->isExpanded();
    }
    for (unsigned s = 0; s < SegCount; ++s) {
        state.PartialRackExpanded[s] = partialRacks_[s] && partialRacks_[s]->isExpanded();
    }
    state.CurrentItemId = ItemId(currentItem());
    state.TopItemId = ItemId(itemAt(QPoint(0, 0)));
    return state;
}

// Each table entry still null after the rebuild is passed over. An unknown current id makes
// setCurrentItem(nullptr) and then clears the selection, so no old row stays highlighted; an
// unknown top id leaves the scroll position alone.
void CIoView::RestoreViewState(const TreeViewState& state) {
    if (root_) {
        root_->setExpanded(state.RootExpanded);
    }
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        if (racks_[rack]) {
            racks_[rack]->setExpanded(state.RackExpanded[rack]);
        }
    }
    for (unsigned s = 0; s < SegCount; ++s) {
        if (partialRacks_[s]) {
            partialRacks_[s]->setExpanded(state.PartialRackExpanded[s]);
        }
    }
    QTreeWidgetItem* current = ItemForId(state.CurrentItemId);
    setCurrentItem(current);
    if (!current) {
        clearSelection();
    }
    if (QTreeWidgetItem* top = ItemForId(state.TopItemId)) {
        scrollToItem(top, QAbstractItemView::PositionAtTop);
    }
}

// Null gives 0, which ItemForId maps back to nullptr, so an absent item round-trips.
std::uint32_t CIoView::ItemId(const QTreeWidgetItem* item) {
    return item ? item->data(0, IdRole).toUInt() : 0;
}

int CIoView::ItemImage(const QTreeWidgetItem* item) {
    return item ? item->data(0, ImageRole).toInt() : -1;
}

// The flags leave out editing and dragging; the caller inserts the item and records its handle.
QTreeWidgetItem* CIoView::NewItem(std::uint32_t id, int image) {
    auto* item = new QTreeWidgetItem();
    item->setData(0, IdRole, id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    SetImage(item, image);
    return item;
}

// Skips the icon update when the image is unchanged. The isValid test matters because an item
// without ImageRole reads as 0 through toInt, so a new item asked for image 0 would otherwise get
// no icon. The image must be a valid index into images_.
void CIoView::SetImage(QTreeWidgetItem* item, int image) {
    if (ItemImage(item) == image && item->data(0, ImageRole).isValid()) {
        return;
    }
    item->setData(0, ImageRole, image);
    item->setIcon(0, images_[static_cast<std::size_t>(image)]);
}

// clear() deletes every item, so the handles are nulled first. The root comes first, then each
// present segment in SegIndex order, each of which makes its rack item when it is the first
// segment of that rack.
void CIoView::RebuildTree() {
    // Forget the handles before the items go, so none ever points at a deleted item.
    racks_.fill(nullptr);
    partialRacks_.fill(nullptr);
    slots_.fill(nullptr);
    root_ = nullptr;
    clear();

    root_ = NewItem(MakeItemId(ItemKindRoot, 0), TreeImage::Root);
    addTopLevelItem(root_);
    UpdateRootLabel();
    for (unsigned s = 0; s < SegCount; ++s) {
        if (model_.Cfg.RackTbl[s] & SegPresent) {
            InsertPartialRackItem(s);
        }
    }
    root_->setExpanded(true);
}

void CIoView::RefreshTreeLabels() {
    // With a layout pending, each changed label only marks the tree for it;
    // otherwise every change searches the shown rows for its own, which
    // over a large, open tree costs more than the one layout that follows.
    scheduleDelayedItemsLayout();
    UpdateRootLabel();
    // RackCount can be no rack's index, so the first present segment always relabels its rack;
    // after that a rack is relabelled only when the segment's rack differs from the one before,
    // once for each run of segments of that rack.
    unsigned previousRack = RackCount;
    for (unsigned s = 0; s < SegCount; ++s) {
        if (!(model_.Cfg.RackTbl[s] & SegPresent)) {
            continue;
        }
        unsigned rack = SegRack(s);
        if (rack != previousRack) {
            UpdateRackLabel(rack);
            previousRack = rack;
        }
        UpdatePartialRackLabel(s);
        // Module group range of the segment: from SegModGrp(s) to the end group held in RackTbl;
        // each group spans slot numbers group*2 and group*2+1, and the loop walks every BtIndex
        // between the first entry of the first and the last entry of the last.
        unsigned last = model_.Cfg.RackTbl[s] & EndModGrpMask;
        for (unsigned bt = BtIndex(rack, SegModGrp(s) * 2, 0); bt <= BtIndex(rack, last * 2 + 1, 1);
             ++bt) {
            UpdateModuleLabel(bt);
        }
    }
}

// Does nothing before RebuildTree has made the root or for an index past SegCount. Inserting a
// segment that already has an item deletes the old item and its slots, so the tree never holds
// two.
void CIoView::InsertPartialRackItem(unsigned segIndex) {
    if (!root_ || segIndex >= SegCount) {
        return;
    }
    const unsigned rack = SegRack(segIndex);
    if (partialRacks_[segIndex]) {
        DeleteItem(partialRacks_[segIndex]); // inserted again: replace, never duplicate
    }
    if (!racks_[rack]) {
        int position = 0;
        // Looks down from rack-1 to 0 for the nearest existing rack and goes right after it,
        // keeping racks in number order: with racks 1 and 4 shown, rack 3 lands just after rack 1.
        for (unsigned r = rack; r-- > 0;) {
            if (racks_[r]) {
                position = root_->indexOfChild(racks_[r]) + 1;
                break;
            }
        }
        racks_[rack] = NewItem(MakeItemId(ItemKindRack, rack), TreeImage::Rack);
        root_->insertChild(position, racks_[rack]);
        UpdateRackLabel(rack);
    }
    QTreeWidgetItem* rackItem = racks_[rack];
    int position = 0;
    // Same order inside the rack: it scans the rack's lower segments from segIndex-1 down to
    // rack*4. For segIndex 6 in rack 1 it checks 5 then 4, and with neither present the item goes
    // first.
    for (unsigned s = segIndex; s-- > rack * 4;) {
        if (partialRacks_[s]) {
            position = rackItem->indexOfChild(partialRacks_[s]) + 1;
            break;
        }
    }
    QTreeWidgetItem* partial = NewItem(MakeItemId(ItemKindPartialRack, segIndex),
                                       PartialRackImage(model_.SegGrpMask[segIndex]));
    partialRacks_[segIndex] = partial;
    rackItem->insertChild(position, partial);
    UpdatePartialRackLabel(segIndex);

    const unsigned first = SegModGrp(segIndex);
    const unsigned last = model_.Cfg.RackTbl[segIndex] & EndModGrpMask;
    // An end group below the first leaves the partial rack with no slot items.
    if (last < first) {
        return;
    }
    // A slot that already has an item, possibly under another partial rack, loses it first, so
    // each BtIndex has exactly one item.
    for (unsigned bt = BtIndex(rack, first * 2, 0); bt <= BtIndex(rack, last * 2 + 1, 1); ++bt) {
        if (slots_[bt]) {
            DeleteItem(slots_[bt]);
        }
        slots_[bt] = NewItem(MakeItemId(ItemKindModule, bt), TreeImage::DiscreteSlot);
        partial->addChild(slots_[bt]);
        UpdateModuleLabel(bt);
    }
}

// ComputeBlocksInUse runs on the model before RootLabel formats the text from it.
void CIoView::UpdateRootLabel() {
    if (!root_) {
        return;
    }
    ComputeBlocksInUse(model_);
    root_->setText(0, Text(RootLabel(model_)));
}

void CIoView::UpdateRackLabel(unsigned rack) {
    if (QTreeWidgetItem* item = RackItem(rack)) {
        item->setText(0, Text(RackLabel(model_, rack)));
    }
}

void CIoView::UpdatePartialRackLabel(unsigned segIndex) {
    if (QTreeWidgetItem* item = PartialRackItem(segIndex)) {
        item->setText(0, Text(PartialRackLabel(model_, segIndex)));
    }
}

void CIoView::UpdateModuleLabel(unsigned btIndex) {
    if (QTreeWidgetItem* item = ModuleItem(btIndex)) {
        item->setText(0, Text(SlotLabel(model_, btIndex)));
        // The icon follows the model on every relabel: BT slot when a BT module is present,
        // discrete slot otherwise.
        SetImage(item, IsBtPresent(model_, btIndex) ? TreeImage::BtSlot : TreeImage::DiscreteSlot);
    }
}

// Each delete ignores an index that has no item.
void CIoView::DeleteRackItem(unsigned rack) {
    if (QTreeWidgetItem* item = RackItem(rack)) {
        DeleteItem(item);
    }
}

void CIoView::DeletePartialRackItem(unsigned segIndex) {
    if (QTreeWidgetItem* item = PartialRackItem(segIndex)) {
        DeleteItem(item);
    }
}

void CIoView::DeleteModuleItem(unsigned btIndex) {
    if (QTreeWidgetItem* item = ModuleItem(btIndex)) {
        DeleteItem(item);
    }
}

// Removing an item removes its children too; their handles go with them so
// that the tables always equal the tree, whatever order the callers use.
void CIoView::DeleteItem(QTreeWidgetItem* item) {
    ForgetHandles(item);
    delete item;
}

// Children are handled before their parent, depth first. A table entry is cleared only if it still
// points at this very item, so deleting an old item never wipes the handle of a newer item that
// took its index.
void CIoView::ForgetHandles(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
        ForgetHandles(item->child(i));
    }
    const std::uint32_t id = ItemId(item);
    switch (ItemKind(id)) {
    case ItemKindRoot:
        root_ = nullptr;
        break;
    case ItemKindRack:
        if (ItemRack(id) < RackCount && racks_[ItemRack(id)] == item) {
            racks_[ItemRack(id)] = nullptr;
        }
        break;
    case ItemKindPartialRack:
        if (ItemSegIndex(id) < SegCount && partialRacks_[ItemSegIndex(id)] == item) {
            partialRacks_[ItemSegIndex(id)] = nullptr;
        }
        break;
    case ItemKindModule:
        if (ItemBtIndex(id) < BtCount && slots_[ItemBtIndex(id)] == item) {
            slots_[ItemBtIndex(id)] = nullptr;
        }
        break;
    default:
        break;
    }
}

// Builds the style option the delegate paints with, asks the style for the text rectangle, then
// narrows it to the text's width plus the focus margin on both sides. A click in the empty space
// to the right of a short label then misses it. An item not in the view gives an empty rectangle.
QRect CIoView::LabelRect(const QTreeWidgetItem* item) const {
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid()) {
        return {};
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    delegate_->initStyleOption(&option, index);
    QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    const int width = option.fontMetrics.horizontalAdvance(option.text) + 2 * margin;
    text.setWidth(std::min(text.width(), width));
    return text;
}

QTreeWidgetItem* CIoView::LabelItemAt(const QPoint& viewportPos) const {
    QTreeWidgetItem* item = itemAt(viewportPos);
    // Clicks on the indent, the branch mark or the icon count as no label hit.
    if (!item || !LabelRect(item).contains(viewportPos)) {
        return nullptr;
    }
    return item;
}

// Only a left-button double-click on a label opens the item; any other passes to the tree, which
// expands or collapses as usual.
void CIoView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item =
        event->button() == Qt::LeftButton ? LabelItemAt(event->position().toPoint()) : nullptr;
    if (!item) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Handled here, so a double-click on a label never expands or collapses the item.
    event->accept();
    OpenItem(item);
}

// The keyboard reaches what the mouse does: the Menu key and Shift+F10 open
// the current item's popup at the item, Enter opens what a double-click
// opens. Every other key is the tree's own.
void CIoView::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* item = currentItem();
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Without a current item even these keys go to the tree.
    if (!item || !(menuKey || shiftF10 || enter)) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (enter) {
        OpenItem(item);
        return;
    }
    ShowItemMenuAtItem(item);
}

void CIoView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // Keyboard and other non-mouse requests use the current item; a mouse request needs a hit on a
    // label. The event is accepted either way, so it never passes to the parent even when no menu
    // opens.
    if (event->reason() != QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem* item = currentItem()) {
            ShowItemMenuAtItem(item);
        }
        return;
    }
    if (QTreeWidgetItem* item = LabelItemAt(event->pos())) {
        ShowItemMenu(item, event->globalPos());
    }
}

// Rack items take the default case: they become current and selected but start no command.
void CIoView::OpenItem(QTreeWidgetItem* item) {
    setCurrentItem(item);
    const std::uint32_t id = ItemId(item);
    owner_.SetSelectedItemId(id);
    switch (ItemKind(id)) {
    case ItemKindRoot:
        owner_.OnCommand(Cmd::ScannerProps);
        break;
    case ItemKindPartialRack:
        owner_.OnCommand(Cmd::ResizePartialRack);
        break;
    case ItemKindModule:
        owner_.OnCommand(Cmd::ModuleProps);
        break;
    default:
        break;
    }
}

// Below the item's label, where a right-click on it would have opened it.
void CIoView::ShowItemMenuAtItem(QTreeWidgetItem* item) {
    // Scrolling first ensures the label rectangle belongs to a visible row before it is mapped to
    // screen coordinates.
    scrollToItem(item);
    const QRect label = LabelRect(item);
    ShowItemMenu(item, viewport()->mapToGlobal(label.bottomLeft()));
}

void CIoView::ShowItemMenu(QTreeWidgetItem* item, const QPoint& globalPos) {
    setCurrentItem(item);
    const std::uint32_t id = ItemId(item);
    // The owner learns the item id before the menu opens, so whatever command is chosen acts on
    // this item.
    owner_.SetSelectedItemId(id);
    std::unique_ptr<QMenu> menu = ContextMenuFor(id);
    if (!menu) {
        return;
    }
    // The chosen command runs once the menu has closed.
    QAction* chosen = PopupMenu(*menu, globalPos);
    // Runs only an enabled action that belongs to this menu. A replaced PopupMenu may return any
    // action, and a disabled entry such as Add Rack on a full rack must start nothing.
    if (chosen && chosen->isEnabled() && menu->actions().contains(chosen)) {
        owner_.OnCommand(chosen->data().toUInt());
    }
}

// The menu's parent is the owner's MenuOwner widget, and the unique_ptr deletes it after the
// choice.
std::unique_ptr<QMenu> CIoView::ContextMenuFor(std::uint32_t itemId) {
    auto menu = std::make_unique<QMenu>(owner_.MenuOwner());
    switch (ItemKind(itemId)) {
    case ItemKindRoot:
        AddItems(*menu, RootPopup);
        break;
    case ItemKindRack:
        AddItems(*menu, RackPopup);
        // When the rack's group mask in RackGrpMask reads 0xFF, Add Rack stays listed but
        // disabled; a rack index past RackCount skips the test.
        if (ItemRack(itemId) < RackCount && model_.RackGrpMask[ItemRack(itemId)] == 0xFF) {
            for (QAction* action : menu->actions()) {
                if (action->data().toUInt() == Cmd::AddPartialRack) {
                    action->setEnabled(false);
                }
            }
        }
        break;
    case ItemKindPartialRack:
        AddItems(*menu, RackMgPopup);
        break;
    case ItemKindModule:
        if (IsBtPresent(model_, ItemBtIndex(itemId))) {
            AddItems(*menu, ModuleBtPopup);
        } else {
            AddItems(*menu, ModuleDiscPopup);
        }
        break;
    default:
        // An unknown kind gives no menu, so ShowItemMenu returns without showing one.
        return nullptr;
    }
    return menu;
}
