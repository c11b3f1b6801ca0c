#pragma once
// The core's questions and messages as Qt message boxes, for both programs.
// A box belongs above the modal dialog open at the time, else above the
// window it was given, else above the active window. Texts are project
// text: ISO 8859-1, each byte its own character; lines may end in CR LF.

#include "Prompter.h"

#include <QString>
#include <string>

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

// The text as a box shows it: each byte its own character, CR LF as one
// line end, no blank lines or spaces around it.
QString BoxText(const std::string& text);
