#pragma once
// ModuleOperationRunner: the one place a module operation starts. It gathers
// what the operation works on - the document's project and notifications,
// the connection, the module state, the template buffer, the auto-scan's
// buffer - blocks the window's commands while the operation runs, and clears
// up after it: no wait cursor or progress left, and a close asked for
// meanwhile carried out. What the operation found goes into the project or
// the result it was given, on the window's thread.

#include "ModuleConnection.h"
#include "ModuleOperations.h"
#include "OperationHooks.h"

#include <QTimer>
#include <cstdint>
#include <functional>

class AppContext;
class CMyCorvaneDoc;
class QMainWindow;

class ModuleOperationRunner {
  public:
    ModuleOperationRunner(CMyCorvaneDoc& doc, AppContext& app, QMainWindow& window);

    // Runs the operation to its end and returns what it returned.
    bool Run(const std::function<bool(ModuleOperationContext&)>& operation);
    // Connects, checks the module's identity and disconnects; the check has
    // shown its own failure.
    bool CheckModule();

    // True while an operation runs.
    bool Busy() const { return busy_; }
    // A close request came while an operation ran; it is acted on when the
    // operation ends.
    bool CloseRequested() const { return closeRequested_; }
    void RequestClose() { closeRequested_ = true; }
    // A connection the module closed is noticed between commands.
    void PollCloseNotification() { connection_.PollCloseNotification(); }

    ModuleConnection& Connection() { return connection_; }
    ShellOperationHooks& Hooks() { return hooks_; }

  private:
    ModuleOperationContext Context(Prompter& prompter);
    void EndBusy();

    CMyCorvaneDoc& doc_;
    AppContext& app_;
    QMainWindow& window_;
    ModuleConnection connection_;
    ShellOperationHooks hooks_;
    std::uint8_t heardDrops_[HeardDropConfigBytes] = {};
    bool busy_ = false;
    bool closeRequested_ = false;
    QTimer closeCheck_;
};
