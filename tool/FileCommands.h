#pragma once
// The File menu's project commands: New, Open, the recent files, Save, Save
// As and Exit. The document asks whether to save and for a file name.

#include "CommandGroup.h"

class FileCommands : public CommandGroup {
  public:
    explicit FileCommands(CommandContext& context) : context_(context) {}

    bool Run(unsigned commandId) override;

  private:
    void New();
    void Open();
    void OpenRecent(unsigned index);

    CommandContext& context_;
};
