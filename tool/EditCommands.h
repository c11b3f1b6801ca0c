#pragma once
// The Edit menu: Undo and Redo of the document's history, and every other
// command run as one undo step named after it.

#include "CommandGroup.h"

class EditCommands : public CommandGroup {
  public:
    explicit EditCommands(CommandContext& context) : context_(context) {}

    bool Run(unsigned commandId) override;
    // Runs an operation as one undo step named after the command; a step
    // inside another is part of it.
    void RunAsStep(unsigned commandId, const std::function<void()>& operation);

  private:
    CommandContext& context_;
    int stepDepth_ = 0;
};
