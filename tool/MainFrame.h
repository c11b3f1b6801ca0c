#pragma once
// CMainFrame: Corvane's main window; it shows the document's project. Every
// command - menu, toolbar, key or tree popup - arrives at OnCommand and is
// dispatched from there to its operation; each runs as one undo step, which
// the document's history keeps when the project changed.

#include "BlockMapping.h"
#include "CFindAddressDlg.h"
#include "CModCfgDlg.h"
#include "DifferencesDialog.h"
#include "DocumentWindow.h"
#include "IoView.h"
#include "ModuleConnection.h"
#include "ModuleOperations.h"
#include "OperationHooks.h"
#include "ShellNotifications.h"

#include <QHash>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AppContext;
class CBlockMapView;
class CMyCorvaneDoc;
class LockKeyIndicators;
class Prompter;
class QLabel;
class QDialog;
class QDockWidget;
class QMenu;
class QToolBar;

inline constexpr const char* IdleStatusText = "For Help, press F1";

class CMainFrame : public QMainWindow, public IoViewOwner, public DocumentWindow {
    Q_OBJECT
  public:
    CMainFrame(AppContext& app, CMyCorvaneDoc& doc);
    ~CMainFrame() override;

    CIoView* View() const { return view_; }
    Prompter& MessageBoxes();
    ModuleConnection& Connection() { return connection_; }
    ShellOperationHooks& Hooks() { return hooks_; }
    // True while a module operation runs.
    bool Busy() const { return busy_; }
    // A close request came while an operation ran; it is acted on when the
    // operation ends.
    bool CloseRequested() const { return closeRequested_; }

    std::uint32_t SelectedItemId() const { return selectedItemId_; }
    void SetSelectedItemId(std::uint32_t id) override { selectedItemId_ = id; }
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
    // The I/O report as an HTML page, named as the alias export names words.
    std::string ReportHtml();
    QLabel* IdleLabel() const { return idleLabel_; }
    LockKeyIndicators* LockKeys() const { return lockKeys_; }

    void UpdateCaption();
    void UpdateRecentFileMenu();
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
    void DispatchCommand(unsigned commandId);
    void UpdateUndoActions();
    int RunDialog(QDialog& dialog);
    bool IsRackSelected() const;
    bool IsPartialRackSelected() const;
    bool IsSlotSelected() const;

    void OpenFile();
    void OpenRecentFile(unsigned index);
    void SelectModuleAddress();
    void EditScannerProperties();
    void AddRackFromRoot();
    void AddPartialRack();
    void ResizePartialRack();
    MapDialogRunner MapRunner();
    void MapRackManually();
    void MapBtModManually();
    // Runs one module operation with everything it works on, then clears up.
    void RunModuleOperation(void (*operation)(ModuleOperationContext&));
    ModuleOperationContext OperationContext(Prompter& prompter);
    void EndBusy();
    bool IpCheckThenDisconnect();
    void LaunchMonitor(unsigned commandId);
    // The questions asked of the module; they change neither it nor the project.
    void CompareWithModule();
    void ScanAndCompare();
    void ShowDifferences(const DifferencesView& view);
    void SaveDifferencesReport(QWidget* parent, const DifferencesView& view);
    // The download's safeguards, kept in the settings.
    void ToggleVerifyAfterDownload();
    void EditBackupSettings();
    void UpdateSafeguardActions();
    std::string ProjectPath() const;
    void EditModuleProperties();
    ParmEditorRunner ParmEditorFor(QWidget* parent);
    void ExportAliases();
    AliasNaming ReportNaming() const;
    void ExportReport();
    void PrintReport();
    void PrintReportToPdf();
    void FindAddress();
    void ShowAbout();
    void ShowHelpTopics();

    AppContext& app_;
    CMyCorvaneDoc& doc_;
    ModuleConnection connection_;
    std::uint8_t heardDrops_[HeardDropConfigBytes] = {};
    ShellOperationHooks hooks_{*this, doc_};
    bool busy_ = false;
    bool closeRequested_ = false;
    std::uint32_t selectedItemId_ = 0;
    int stepDepth_ = 0;
    CIoView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* idleLabel_ = nullptr;
    LockKeyIndicators* lockKeys_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QList<QAction*> recentActions_;
    QHash<unsigned, QAction*> actions_;
    QWidget* helpWindow_ = nullptr;
    QDockWidget* blockMapDock_ = nullptr;
    CBlockMapView* blockMap_ = nullptr;
    std::unique_ptr<AnyChangeListener> blockMapListener_;
    CFindAddressDlg findAddress_; // the last address looked up, offered again
};
