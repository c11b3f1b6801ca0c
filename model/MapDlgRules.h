#pragma once
// How the manual map dialog behaves: the entries of its four lists, what
// choosing a block or an offset does to its values, and when OK is allowed.
// The widget only shows what these say.

#include "BlockMapping.h"
#include "CMapDlg.h"

#include <string>

inline constexpr const char* MapDlgDefaultTitle = "Manual Map Assignment";

// "00".."14".
std::string MapBlockEntryText(unsigned block);
// "%u-%u": the first and last word of a range of that length.
std::string MapOffsetEntryText(unsigned first, unsigned length);

// The start offsets offered for the side's current block: every place where
// the side's length is free; none without a block.
OffsetList MapDlgCandidates(const RioConfigModel& model, Dir dir, const CMapDlg& dlg);
// The list position of offset among the candidates, or -1.
int MapDlgCandidateIndex(const OffsetList& candidates, int offset);

// Opening: an offset that is not offered on its side is no choice.
void MapDlgOpen(const RioConfigModel& model, CMapDlg& dlg);
// Another block clears that side's offset.
void MapDlgChooseBlock(CMapDlg& dlg, Dir dir, int block);
// The offset at a list position; -1 for no selection.
void MapDlgChooseOffset(CMapDlg& dlg, Dir dir, const OffsetList& candidates, int index);
bool MapDlgOkEnabled(const CMapDlg& dlg);
// OK: a side without an offset has no block either.
void MapDlgFinish(CMapDlg& dlg);
