#pragma once
// CMainFrame: Corvane's main window. It builds the menus, the toolbar, the
// status bar and the block map's dock around the tree, shows the document's
// title, history and recent files, and routes every command - menu, toolbar,
// key or tree popup - to the group of commands that runs it, as one undo
// step. It holds no project state of its own.

#include "CommandGroup.h"
#include "DocumentWindow.h"
#include "IoView.h"

#include <QHash>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AnyChangeListener;
class CBlockMapView;
class CommunicationCommands;
class EditCommands;
class LockKeyIndicators;
class ModuleOperationRunner;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;

inline constexpr const char* IdleStatusText = "For Help, press F1";

class CMainFrame : public QMainWindow, public IoViewOwner, public DocumentWindow {
    Q_OBJECT
  public:
    CMainFrame(AppContext& app, CMyCorvaneDoc& doc);
    ~CMainFrame() override;

    CIoView* View() const { return view_; }
    // Where the module operations run: connection, progress, busy state.
    ModuleOperationRunner& Operations() { return *operations_; }

    std::uint32_t SelectedItemId() const { return context_.SelectedItemId; }
    void SetSelectedItemId(std::uint32_t id) override { context_.SelectedItemId = id; }
    void OnCommand(unsigned commandId) override;
    QWidget* MenuOwner() override { return this; }
    // Runs an operation as one undo step named after the command; a step
    // inside another is part of it.
    void RunAsStep(unsigned commandId, const std::function<void()>& operation);

    void DocumentStateChanged() override;
    TreeViewState TreeState() const override;
    void RestoreTreeState(const TreeViewState& state) override;

    // The menu-bar or toolbar action of a command (nullptr for popup-only commands).
    QAction* Action(unsigned commandId) const { return actions_.value(commandId, nullptr); }
    QToolBar* ToolBar() const { return toolBar_; }
    QDockWidget* BlockMapDock() const { return blockMapDock_; }
    CBlockMapView* BlockMap() const { return blockMap_; }
    QLabel* IdleLabel() const { return idleLabel_; }
    LockKeyIndicators* LockKeys() const { return lockKeys_; }

    // The window's rectangle as it is when neither maximized nor minimized.
    QRect RestoredRect() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QAction* CommandAction(unsigned commandId); // one action per command, made on first use
    QAction* AddCommand(QMenu* menu, unsigned commandId);
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateBlockMap();
    void CreateCommandGroups();
    void DispatchCommand(unsigned commandId);
    void UpdateCaption();
    void UpdateUndoActions();
    void UpdateRecentFileMenu();

    AppContext& app_;
    CMyCorvaneDoc& doc_;
    CommandContext context_;
    CIoView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* idleLabel_ = nullptr;
    LockKeyIndicators* lockKeys_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QList<QAction*> recentActions_;
    QHash<unsigned, QAction*> actions_;
    QDockWidget* blockMapDock_ = nullptr;
    CBlockMapView* blockMap_ = nullptr;
    std::unique_ptr<AnyChangeListener> blockMapListener_;
    std::unique_ptr<ModuleOperationRunner> operations_;
    std::unique_ptr<EditCommands> edit_;
    // Every other group, each offered a command in turn.
    std::vector<std::unique_ptr<CommandGroup>> groups_;
    CommunicationCommands* communication_ = nullptr;
};
