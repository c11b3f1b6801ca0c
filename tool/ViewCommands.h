#pragma once
// The View menu: the toolbar, the status bar and the block map shown or
// hidden, each item ticked while its part shows.

#include "CommandGroup.h"

class QDockWidget;
class QToolBar;

class ViewCommands : public CommandGroup {
  public:
    ViewCommands(CommandContext& context, QToolBar& toolBar, QDockWidget& blockMap)
        : context_(context), toolBar_(toolBar), blockMap_(blockMap) {}

    bool Run(unsigned commandId) override;

  private:
    CommandContext& context_;
    QToolBar& toolBar_;
    QDockWidget& blockMap_;
};
