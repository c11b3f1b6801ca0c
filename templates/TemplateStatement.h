#pragma once
// One statement of a BT module template file: its keyword, its checks and
// what it stores in the template being read.

#include "BtModTemplate.h"

#include <string>

// The cursor stands on the statement's keyword (blanks already skipped, the
// comment already cut off the line). Returns "" and leaves the cursor right
// after the statement, or returns the statement's message.
std::string ParseTemplateStatement(char*& cursor, BtModTemplate& tpl);
