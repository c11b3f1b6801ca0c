#pragma once
// Tessick's main window: the module connection for the program's lifetime,
// the two panes in a splitter, menus, toolbar and status bar, and the idle
// timer that drives polling.

#include "DiagMonitor.h"
#include "ModuleConnection.h"
#include "MonitorWindow.h"
#include "WindowPlacement.h"

#include <QMainWindow>
#include <QTimer>

#include <string>

class CBtView;
class CGlobView;
class LockKeyIndicators;
class QAction;
class QSplitter;

class CMainFrame : public QMainWindow, public MonitorWindow {
    Q_OBJECT

  public:
    // Qt gives no idle signal that does not spin; a short timer stands for
    // idle time. Readings still come at most every 200 ms and once a second.
    static constexpr int IdleIntervalMs = 50;

    CMainFrame(Prompter& prompter, MonitorClock& clock, const WindowRect& restored);
    ~CMainFrame() override;

    ModuleConnection& Connection() { return connection_; }
    DiagMonitor& Monitor() { return monitor_; }
    CGlobView* GlobView() const { return globView_; }
    CBtView* BtView() const { return btView_; }
    QAction* ClearAction() const { return clearAction_; }
    QAction* AboutAction() const { return aboutAction_; }
    LockKeyIndicators* LockKeys() const { return lockKeys_; }

    // The last start-up step: title, static text, window shown, polling on.
    void StartPolling(const std::string& moduleName);
    WindowRect RestoredRect() const;

    void ShowGlobalDiag(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) override;
    void ShowBtActivity(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) override;
    void CloseMainWindow() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ShowAbout();
    void ShowHelpTopics();

    ModuleConnection connection_;
    DiagMonitor monitor_;
    CGlobView* globView_ = nullptr;
    CBtView* btView_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    LockKeyIndicators* lockKeys_ = nullptr;
    QTimer idleTimer_;

    QAction* clearAction_ = nullptr;
    QAction* toolBarAction_ = nullptr;
    QAction* statusBarAction_ = nullptr;
    QAction* helpTopicsAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
};
