#pragma once
// One line of a project file into the model: the keyword decides, each field
// is checked in order, and the first failing check names the problem.

#include "RioConfigModel.h"

#include <string>

// cursor stands on the first non-blank character of the line (which it may
// change: a comment's ";" becomes the end of the line), end on the line's
// terminating NUL. Returns "" or the error text; on an error the model is as
// before the line.
std::string ParseConfigLine(RioConfigModel& model, char* cursor, const char* end);
