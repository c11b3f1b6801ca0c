#pragma once
// What the Edit menu calls each command's undo step, and the texts of the
// Undo and Redo items built from it. Qt-free so that the texts can be
// checked without a window.

#include <string>

// The step's name: "Delete Rack", "Re-Map All", ... A command not named
// here is called by its menu text without mnemonic and dots.
std::string UndoStepLabel(unsigned commandId);

// "&Undo \"Delete Rack\"", or "&Undo" when there is nothing to undo (label "").
std::string UndoMenuText(const std::string& label);
std::string RedoMenuText(const std::string& label);
// The tool tips: "Undo \"Delete Rack\"", or "Undo".
std::string UndoToolTip(const std::string& label);
std::string RedoToolTip(const std::string& label);
