#pragma once
// The simulator's lines on its two streams: notes on stderr, the activity log
// on stdout. Notes carry option values and file texts (a name, an address, a
// scenario line), so on a terminal their control characters are shown
// escaped, as corvane-cli shows them; files and pipes get the bytes as they are.

#include <string>

// "telva-sim: TEXT" on stderr.
void SimNote(const std::string& text);

// One line of the activity log on stdout, flushed at once.
void SimLogLine(const std::string& line);
