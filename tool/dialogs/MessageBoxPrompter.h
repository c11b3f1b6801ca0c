#pragma once
// The core's message boxes shown as Qt message boxes, above whatever modal
// dialog is open at the time.

#include "Prompter.h"

class QWidget;

class MessageBoxPrompter : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;

  private:
    QWidget* parent_;
};
