#pragma once
// The message boxes of one module's check, kept instead of shown: the
// checks run side by side, and their messages are shown afterwards, each
// with its module, in the plant's order. Questions get the answers of an
// unattended run: a template that does not load is ignored (aborted when
// strict), every other question is answered No.

#include "PlantStatus.h"
#include "Prompter.h"

#include <vector>

class PlantPrompter : public Prompter {
  public:
    PlantPrompter(std::vector<PlantMessage>& messages, bool strict)
        : messages_(messages), strict_(strict) {}

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;
    MsgAnswer AskAboutFile(const std::string& path, const std::string& text,
                           const std::string& caption, MsgButtons buttons, MsgIcon icon) override;

  private:
    std::vector<PlantMessage>& messages_;
    bool strict_;
};

// text without the line ends that message texts often close with.
std::string MessageLine(const std::string& text);
