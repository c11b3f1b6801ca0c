#pragma once
// The "BtMod" line of a project file: the module's location, then its named
// parameters; the module reaches the model only when the whole line is good.

#include "RioConfigModel.h"

#include <string>

// cursor stands right after the keyword, end on the line's terminating NUL.
// Returns "" or the error text.
std::string ParseBtModLine(RioConfigModel& model, char* cursor, const char* end);
