/*
 * Toggles the toolbar, the status bar and the block map. Each View action's check is then set from
 * the widget's state after the toggle.
 */
#include "ViewCommands.h"

#include "CommandIds.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

bool ViewCommands::Run(unsigned commandId) {
    switch (commandId) {
    case Cmd::ViewToolbar:
        toolBar_.setVisible(!toolBar_.isVisible());
        context_.Action(Cmd::ViewToolbar)->setChecked(toolBar_.isVisible());
        return true;
    case Cmd::ViewStatusBar: {
        QStatusBar* statusBar = context_.Window.statusBar();
        statusBar->setVisible(!statusBar->isVisible());
        context_.Action(Cmd::ViewStatusBar)->setChecked(statusBar->isVisible());
        return true;
    }
    case Cmd::ViewBlockMap:
        // isHidden is the dock's own hidden flag, unlike isVisible, which is also false while an
        // ancestor is hidden. The toggle follows that flag.
        blockMap_.setVisible(blockMap_.isHidden());
        context_.Action(Cmd::ViewBlockMap)->setChecked(!blockMap_.isHidden());
        return true;
    default:
        return false;
    }
}
