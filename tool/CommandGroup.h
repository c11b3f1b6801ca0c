#pragma once
// Corvane's commands come in groups, as its menus hold them, each group a
// class of its own with the few things it works on. The main frame routes
// every command to the group that runs it and holds no project state.

#include <cstdint>
#include <functional>

class AppContext;
class CMyCorvaneDoc;
class QAction;
class QMainWindow;

// What every group works with: the document, the application (message
// boxes, dialogs, settings, module state), the window the dialogs belong to,
// and the tree item the popup commands act on.
struct CommandContext {
    CMyCorvaneDoc& Doc;
    AppContext& App;
    QMainWindow& Window;
    std::uint32_t SelectedItemId = 0; // the tree item last clicked
    // The menu-bar or toolbar action of a command, for the ticks that follow
    // a setting; nullptr for popup-only commands.
    std::function<QAction*(unsigned)> Action;
};

class CommandGroup {
  public:
    virtual ~CommandGroup() = default;
    // Runs the command when it is one of the group's; false when it is not.
    virtual bool Run(unsigned commandId) = 0;
};
