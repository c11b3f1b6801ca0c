#pragma once
// What the lower pane shows: block-transfer activity of every rack, I/O group
// and slot. Labels are put once; afterwards only the racks whose bits differ
// from the previous reading are put again.

#include "AdapterDiag.h"
#include "TextScreen.h"

void PutBtStaticText(TextScreen& screen);
void PutBtActivity(TextScreen& screen, const GlobalDiagRecord& cur, const GlobalDiagRecord& prev);
