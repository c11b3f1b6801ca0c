#pragma once
// What the upper pane shows: the rack status table and the global counters,
// laid out on a text screen. The pane puts its labels once and afterwards only
// the values that differ from the previous reading.

#include "AdapterDiag.h"
#include "TextScreen.h"

void PutGlobStaticText(TextScreen& screen);
void PutGlobalDiag(TextScreen& screen, const GlobalDiagRecord& cur, const GlobalDiagRecord& prev);
