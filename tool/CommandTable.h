#pragma once
// The string table of Corvane's commands: menu texts and prompts (status-bar
// text before "\n", tool tip after it). Qt-free so that the texts can be
// checked without a window.

#include <string>

struct CommandText {
    unsigned Id;
    const char* MenuText; // "" for commands that only have a key or a button
    const char* Prompt;   // "" when the command has none
};

// The command's entry, or nullptr for an id that is not in the table.
const CommandText* FindCommand(unsigned id);

// The part of the prompt shown in the status bar, and the tool tip.
std::string StatusTip(unsigned id);
std::string ToolTip(unsigned id);
