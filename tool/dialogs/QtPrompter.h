#pragma once
// The core's message boxes shown as Qt message boxes, owned by the main window
// or shown above whatever modal dialog is open at the time.

#include "Prompter.h"

class QWidget;

class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;

  private:
    QWidget* parent_;
};
