#pragma once
// The boxes of a module operation running on its worker thread: each is
// shown on the window's thread by the operation's view, and the worker
// waits for the answer. Once the operation is cancelled no box is
// shown: the user asked to stop, and what failed because of it is no news.
// The answer is then the one that backs out, as Escape would give.

#include "Prompter.h"

class OperationCancel;
class OperationView;
class QObject;

class WorkerPrompter : public Prompter {
  public:
    // windowThread: an object of the window's thread, through which view is called.
    WorkerPrompter(QObject& windowThread, OperationView& view, OperationCancel& cancel)
        : windowThread_(windowThread), view_(view), cancel_(cancel) {}

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;

  private:
    QObject& windowThread_;
    OperationView& view_;
    OperationCancel& cancel_;
};

// The answer that backs out of a box with these buttons.
MsgAnswer BackingOutAnswer(MsgButtons buttons);
