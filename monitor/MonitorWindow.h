#pragma once
// What the monitor's polling needs of its window: the two panes to be shown a
// new reading, and the window to close, which ends the program.

#include "AdapterDiag.h"

class MonitorWindow {
  public:
    virtual ~MonitorWindow() = default;
    // Each pane puts only what differs between cur and prev.
    virtual void ShowGlobalDiag(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) = 0;
    virtual void ShowBtActivity(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) = 0;
    virtual void CloseMainWindow() = 0;
    // The log started, stopped, or took a row.
    virtual void LogStateChanged() {}
};
