#pragma once
// The prompter of the running program: each question becomes a modal message box.

#include "Prompter.h"

class QtPrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;
};
