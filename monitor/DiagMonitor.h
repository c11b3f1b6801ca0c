#pragma once
// The monitor's running state: reads the adapter's diagnostic record at most
// once per calendar second from idle time, hands each reading to the panes
// and, while a log is kept, to the log; clears the counters on request, and
// closes the window when the module is lost or the user gives up.

#include "AdapterDiag.h"
#include "AdapterDiagLogFile.h"
#include "ModuleConnection.h"
#include "MonitorWindow.h"
#include "PollClock.h"
#include "Prompter.h"

class DiagMonitor {
  public:
    DiagMonitor(ModuleConnection& connection, MonitorClock& clock, Prompter& prompter,
                MonitorWindow& window);

    // Runs between events: takes the module's close notification, then polls
    // when more than 200 ms have passed since the last check.
    void OnIdle();
    void PollDiagnostics();
    void ClearDiagnostics();

    // Every reading after this that changes anything becomes a row of the
    // CSV log at path. False when it cannot be written there; a box said why.
    bool StartLog(const std::string& path);
    void StopLog();
    const DiagLogFile& Log() const { return log_; }

    // Once the window is closing nothing more is read or shown.
    bool Closing() const { return closing_; }

    // PrevDiag starts as all 0xFF so that the first reading differs almost
    // everywhere and is drawn in full.
    GlobalDiagRecord PrevDiag;
    GlobalDiagRecord CurDiag;

  private:
    void CloseWindow();
    void LogReading();

    ModuleConnection& connection_;
    PollClock clock_;
    Prompter& prompter_;
    MonitorWindow& window_;
    DiagLogFile log_;
    // A message box runs its own event loop; idle work must not start a
    // second poll underneath it.
    bool busy_ = false;
    bool closing_ = false;
};
