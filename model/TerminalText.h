#pragma once
// Text from a module or a file on its way to a terminal. Control characters
// (C0, DEL and C1) and bytes that are not UTF-8 are shown as "\xHH", so that
// such text can neither move the cursor, change colours or the window title,
// nor start a line of its own that looks like the program's output.

#include <string>
#include <string_view>

// A field: nothing is kept, not even a line end.
std::string TerminalSafe(std::string_view text);

// A whole text of lines (a file shown on the terminal, a message): LF,
// CR LF and TAB are kept, every other control character is shown escaped.
std::string TerminalSafeLines(std::string_view text);
