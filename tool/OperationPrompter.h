#pragma once
// The message boxes of a module operation. The operation has blocked the
// window, so events of the window system may be waiting; they are delivered
// before a box opens, while the main window can still take them. A close
// request made during a blocking connect would otherwise reach the window
// only while the modal box blocks it, and be dropped.

#include "Prompter.h"

class OperationPrompter : public Prompter {
  public:
    explicit OperationPrompter(Prompter& boxes) : boxes_(boxes) {}

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;

  private:
    Prompter& boxes_;
};
