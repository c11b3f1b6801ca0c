#pragma once
// ModuleOperationRunner: the one place a module operation starts. The
// operation runs on a worker thread over copies of what it needs - the
// project, the module state and the auto-scan's buffer -
// and the connection, lent to it for the run, while the window stays alive:
// it paints, shows the wait cursor and a progress window with Cancel, takes
// no other command, and hears a close. What the operation found goes into
// the project on the window's thread when it has ended, within the undo
// step of the command that started it.

#include "ModuleConnection.h"
#include "ModuleOperations.h"
#include "OperationView.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

class AppContext;
class CMyCorvaneDoc;
class ModuleProgressWindow;
class OperationCancel;
class OperationJob;
class QEventLoop;
class QMainWindow;

inline constexpr const char* IdentityCheckCaption = "TELVA-IP Check";
inline constexpr const char* CloseDuringOperationText =
    "A module operation is running. Cancel it and close Corvane?";
// How long an operation runs before its progress window shows: a check
// answered at once does not flash a window.
inline constexpr int ProgressShowDelayMs = 300;

// What the project takes from an operation once it has ended.
enum class ProjectTakes {
    // Nothing: the operation only asks the module (compare, scan).
    Nothing,
    // The identity check's name for an unnamed project (the check, download).
    ModuleName,
    // The module's configuration, or the empty project a failure leaves (upload).
    ModuleConfiguration,
    // A new, untitled project (auto-configure); undoing it brings back the
    // project before it with its file and saved state.
    NewDocument,
};

class ModuleOperationRunner : private OperationView {
  public:
    using Operation = std::function<bool(ModuleOperationContext&)>;

    ModuleOperationRunner(CMyCorvaneDoc& doc, AppContext& app, QMainWindow& window);
    ~ModuleOperationRunner() override;

    // Runs the operation to its end and returns what it returned; false
    // too when it was cancelled, after the box that says so (captioned
    // caption, the progress window's title as well). The identity check's
    // name, TELVA2 and title are taken whatever the outcome.
    bool Run(const char* caption, ProjectTakes takes, const Operation& operation);
    // Connects, checks the module's identity and disconnects; the check has
    // shown its own failure.
    bool CheckModule();

    // True while an operation runs.
    bool Busy() const { return busy_; }
    // The user asked to cancel (the progress window's Cancel): taken at the
    // next request, or when End Rio Edits has answered during a download.
    void Cancel();
    // A close request while an operation runs: asks whether to cancel it
    // and close; on Yes the window closes once the operation has ended.
    void AskToClose();
    // A close was asked for and answered Yes; it is made when the operation ends.
    bool CloseRequested() const { return closeRequested_; }
    // The last operation ended by a cancel.
    bool Cancelled() const { return cancelled_; }
    // A connection the module closed is noticed between commands.
    void PollCloseNotification() { connection_.PollCloseNotification(); }

    ModuleConnection& Connection() { return connection_; }
    // The progress window of the running operation (shown after
    // ProgressShowDelayMs); nullptr between operations.
    ModuleProgressWindow* Progress() const { return progress_.get(); }
    // The highest auto-scan poll shown by the last operation.
    unsigned LastPollShown() const { return lastPoll_; }

  private:
    void ShowStep(const char* caption) override;
    void ShowPoll(unsigned poll) override;
    void ShowCancelAllowed(bool allowed) override;
    void ShowBackupSaved(const std::string& path) override;
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;
    void ShowProgressWhenDue();

    void WaitForWorker();
    void ApplyResult(const OperationJob& job, ProjectTakes takes);
    void EndBusy();

    CMyCorvaneDoc& doc_;
    AppContext& app_;
    QMainWindow& window_;
    ModuleConnection connection_;
    // Where the worker's calls to the window are delivered.
    QObject windowThread_;
    std::unique_ptr<OperationCancel> cancel_;
    std::unique_ptr<ModuleProgressWindow> progress_;
    QEventLoop* loop_ = nullptr;
    bool busy_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    bool closeRequested_ = false;
    bool askingToClose_ = false;
    bool progressDue_ = false; // the progress window's delay has passed
    bool boxOpen_ = false;     // a box of the operation is open; no progress shows then
    unsigned lastPoll_ = 0;
    QTimer closeCheck_;
};
