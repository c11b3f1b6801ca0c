#pragma once
// What the window shows of a module operation that runs on a worker
// thread. Called on the window's thread only.

#include "Prompter.h"

#include <string>

class OperationView {
  public:
    virtual ~OperationView() = default;
    // The step the operation came to, by the caption its failure would have.
    virtual void ShowStep(const char* caption) = 0;
    // The auto-scan's poll, counted from 1; 0: no scan polls now.
    virtual void ShowPoll(unsigned poll) = 0;
    // Whether a cancel can be taken now.
    virtual void ShowCancelAllowed(bool allowed) = 0;
    // The module's configuration was saved to path before a download.
    virtual void ShowBackupSaved(const std::string& path) = 0;
    // A box of the operation, answered by the user.
    virtual MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) = 0;
};
