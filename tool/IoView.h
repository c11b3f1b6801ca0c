#pragma once
// CIoView: the project shown as a tree (root, racks, partial racks, slots).
// A mirror of the model: the change notifications add, relabel and remove
// items; double-click and right-click on a label start commands, and so do
// Enter and the Menu key (or Shift+F10) on the current item.

#include "ChangeNotifications.h"
#include "RioConfigModel.h"
#include "TreeViewState.h"

#include <QTreeWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QStyledItemDelegate;
class LabelDelegate;

// What the view needs from the main frame.
class IoViewOwner {
  public:
    virtual ~IoViewOwner() = default;
    virtual void SetSelectedItemId(std::uint32_t id) = 0;
    virtual void OnCommand(unsigned commandId) = 0;
    virtual QWidget* MenuOwner() = 0;
};

class CIoView : public QTreeWidget, public ChangeNotifications {
    Q_OBJECT
  public:
    // Item data roles: the item id and the image index.
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;

    CIoView(RioConfigModel& model, IoViewOwner& owner, QWidget* parent = nullptr);
    ~CIoView() override;

    // The document's flag and title are none of the tree's business.
    void MarkModified() override {}
    void RefreshTitle() override {}
    void RebuildTree() override;
    void RefreshTreeLabels() override;
    void InsertPartialRackItem(unsigned segIndex) override;
    void UpdateRootLabel() override;
    void UpdateRackLabel(unsigned rack) override;
    void UpdatePartialRackLabel(unsigned segIndex) override;
    void UpdateModuleLabel(unsigned btIndex) override;
    void DeleteRackItem(unsigned rack) override;
    void DeletePartialRackItem(unsigned segIndex) override;
    void DeleteModuleItem(unsigned btIndex) override;

    // Which items are open, current and at the top; SelectedItemId is the owner's.
    TreeViewState ViewState() const;
    // After RebuildTree: opens, selects and scrolls as recorded; items that
    // no longer exist are passed over.
    void RestoreViewState(const TreeViewState& state);

    QTreeWidgetItem* RootItem() const { return root_; }
    QTreeWidgetItem* RackItem(unsigned rack) const;
    QTreeWidgetItem* PartialRackItem(unsigned segIndex) const;
    QTreeWidgetItem* ModuleItem(unsigned btIndex) const;
    QTreeWidgetItem* ItemForId(std::uint32_t itemId) const;
    // Makes the item the tree's current one, its parents open, in sight.
    void MakeCurrent(std::uint32_t itemId);
    static std::uint32_t ItemId(const QTreeWidgetItem* item);
    static int ItemImage(const QTreeWidgetItem* item);

    // The rectangle of the item's label text, in viewport coordinates.
    QRect LabelRect(const QTreeWidgetItem* item) const;

    // The context menu of an item; each action's data is its command id.
    std::unique_ptr<QMenu> ContextMenuFor(std::uint32_t itemId);

    // Shows a context menu and returns the chosen action (nullptr when none
    // was chosen); tests replace it.
    std::function<QAction*(QMenu&, const QPoint&)> PopupMenu;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTreeWidgetItem* LabelItemAt(const QPoint& viewportPos) const;
    // What a double-click on the item's label starts.
    void OpenItem(QTreeWidgetItem* item);
    void ShowItemMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    void ShowItemMenuAtItem(QTreeWidgetItem* item);
    QTreeWidgetItem* NewItem(std::uint32_t id, int image);
    void SetImage(QTreeWidgetItem* item, int image);
    void DeleteItem(QTreeWidgetItem* item);
    void ForgetHandles(QTreeWidgetItem* item);

    RioConfigModel& model_;
    IoViewOwner& owner_;
    LabelDelegate* delegate_;
    std::array<QIcon, 14> images_;
    QTreeWidgetItem* root_ = nullptr;
    std::array<QTreeWidgetItem*, RackCount> racks_{};
    std::array<QTreeWidgetItem*, SegCount> partialRacks_{};
    std::array<QTreeWidgetItem*, BtCount> slots_{};
};
