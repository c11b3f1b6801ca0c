#pragma once
// Tessick's main window: the module connection for the program's lifetime,
// the two panes in a splitter, menus, toolbar and status bar with the log's
// file and rows, and the idle timer that drives polling.

#include "DiagMonitor.h"
#include "ModuleConnection.h"
#include "MonitorWindow.h"
#include "WindowPlacement.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

class CBtView;
class CHelpWindow;
class CGlobView;
class LockKeyIndicators;
class QAction;
class QLabel;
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
    QAction* LogAction() const { return logAction_; }
    QAction* StopLogAction() const { return stopLogAction_; }
    QAction* ExitAction() const { return exitAction_; }
    QAction* HelpTopicsAction() const { return helpTopicsAction_; }
    QLabel* LogStatus() const { return logStatus_; }

    // Asks where the log goes; an empty name means the user cancelled. Tests
    // answer it instead of the file dialog.
    using LogFileChooser = std::function<QString(QWidget* parent)>;
    void SetLogFileChooser(LogFileChooser chooser) { chooseLogFile_ = std::move(chooser); }
    // Starts the log at path; false, after a box that says why, when it
    // cannot be written there.
    bool StartLogging(const QString& path);
    LockKeyIndicators* LockKeys() const { return lockKeys_; }

    // The last start-up step: title, static text, window shown, polling on.
    void StartPolling(const std::string& moduleName);
    WindowRect RestoredRect() const;

    void ShowGlobalDiag(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) override;
    void ShowBtActivity(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) override;
    void CloseMainWindow() override;
    void LogStateChanged() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ShowAbout();
    void ShowHelpTopics();
    void LogToCsv();

    ModuleConnection connection_;
    DiagMonitor monitor_;
    CGlobView* globView_ = nullptr;
    CBtView* btView_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    LockKeyIndicators* lockKeys_ = nullptr;
    QTimer idleTimer_;
    QLabel* logStatus_ = nullptr;
    LogFileChooser chooseLogFile_;

    QAction* logAction_ = nullptr;
    QAction* stopLogAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QAction* toolBarAction_ = nullptr;
    QAction* statusBarAction_ = nullptr;
    QAction* helpTopicsAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    CHelpWindow* helpWindow_ = nullptr; // made when first asked for
};
