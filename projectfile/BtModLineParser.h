#pragma once
// The "BtMod" line of a project file: the module's location, then its named
// parameters; the module reaches the model only when the whole line is good.

#include "RioConfigModel.h"

#include <string>

// cursor stands right after the keyword, end on the line's terminating NUL.
// Returns "" or the error text.
std::string ParseBtModLine(RioConfigModel& model, char* cursor, const char* end);

// The lengths and times exactly as the writer gives them:
// "BtrLen=%2u, BtwLen=%2u, BtrTme=%5u, BtwTme=%5u", every value in range,
// then a comma, a blank or the line's end. Takes them into rec and moves the
// cursor past them; false, with nothing taken, for any other text, which the
// general parameter steps then read with their errors. end is the line's
// end (its terminating NUL): nothing past it is read.
bool ReadWriterLengthsAndTimes(char*& cursor, const char* end, BtModRec& rec);
