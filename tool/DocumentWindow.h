#pragma once
// What the document needs of the window that shows it: to be told when the
// document's own state changed, and the tree's state, which every undo step
// keeps beside the project. The project's changes reach the window as the
// change notifications.

#include "TreeViewState.h"

class DocumentWindow {
  public:
    virtual ~DocumentWindow() = default;
    // The title (with the modified mark), the undo history or the recent
    // files changed.
    virtual void DocumentStateChanged() = 0;
    // The tree's open, current and top items, and the item last clicked.
    virtual TreeViewState TreeState() const = 0;
    // After the tree was built anew for an undone or redone step.
    virtual void RestoreTreeState(const TreeViewState& state) = 0;
};
