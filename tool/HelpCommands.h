#pragma once
// The Help menu and keys: the guide's window (Help Topics, F1), What's This
// (Shift+F1) and the About box.

#include "CommandGroup.h"

class QWidget;

class HelpCommands : public CommandGroup {
  public:
    explicit HelpCommands(CommandContext& context) : context_(context) {}

    bool Run(unsigned commandId) override;

  private:
    void ShowHelpTopics();
    void ShowAbout();

    CommandContext& context_;
    QWidget* helpWindow_ = nullptr; // made on first use, owned by the window
};
