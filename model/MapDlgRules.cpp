/*
 * Applies the manual map dialog's rules to a CMapDlg. Its input and output sides each hold a block
 * and an offset, and -1 means no choice. MapDlgOpen first brings both sides to values the lists
 * can show. The choose functions then follow the user's picks. MapDlgOkEnabled allows OK only when
 * both sides have an offset, and MapDlgFinish drops the block of any side left without one.
 */
#include "MapDlgRules.h"

#include <cstdio>

std::string MapBlockEntryText(unsigned block) {
    char text[8];
    // Two digits with a leading zero, so block 7 reads "07".
    std::snprintf(text, sizeof text, "%02u", block);
    return text;
}

std::string MapOffsetEntryText(unsigned first, unsigned length) {
    char text[24];
    // The last word is first + length - 1, so first 10 with length 4 gives "10-13".
    std::snprintf(text, sizeof text, "%u-%u", first, first + length - 1);
    return text;
}

OffsetList MapDlgCandidates(const RioConfigModel& model, Dir dir, const CMapDlg& dlg) {
    if (dir == Dir::Input) {
        return FreeOffsetList(model, dir, dlg.InpBlk, dlg.InpLen);
    }
    return FreeOffsetList(model, dir, dlg.OutBlk, dlg.OutLen);
}

int MapDlgCandidateIndex(const OffsetList& candidates, int offset) {
    for (unsigned i = 0; i < candidates.Count; ++i) {
        if (candidates.Offsets[i] == offset) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {
int& BlockOf(CMapDlg& dlg, Dir dir) {
    return dir == Dir::Input ? dlg.InpBlk : dlg.OutBlk;
}
int& OffsetOf(CMapDlg& dlg, Dir dir) {
    return dir == Dir::Input ? dlg.InpOfs : dlg.OutOfs;
}

void OpenSide(const RioConfigModel& model, CMapDlg& dlg, Dir dir) {
    int& block = BlockOf(dlg, dir);
    // A block outside 0..BlockCount-1 becomes -1 before the candidates are built, because the
    // candidates are computed from this block.
    if (block < 0 || block >= static_cast<int>(BlockCount)) {
        block = -1;
    }
    OffsetList candidates = MapDlgCandidates(model, dir, dlg);
    int& offset = OffsetOf(dlg, dir);
    // An offset that the side's list does not offer becomes -1, so the list shows no selection.
    if (MapDlgCandidateIndex(candidates, offset) < 0) {
        offset = -1;
    }
}
} // namespace

void MapDlgOpen(const RioConfigModel& model, CMapDlg& dlg) {
    if (dlg.Title.empty()) {
        dlg.Title = MapDlgDefaultTitle;
    }
    OpenSide(model, dlg, Dir::Input);
    OpenSide(model, dlg, Dir::Output);
}

void MapDlgChooseBlock(CMapDlg& dlg, Dir dir, int block) {
    // Offsets belong to a block, so a new block always clears the side's offset, and the user
    // picks again from the new candidates.
    BlockOf(dlg, dir) = block;
    OffsetOf(dlg, dir) = -1;
}

void MapDlgChooseOffset(CMapDlg& dlg, Dir dir, const OffsetList& candidates, int index) {
    int& offset = OffsetOf(dlg, dir);
    if (index < 0 || index >= static_cast<int>(candidates.Count)) {
        offset = -1;
        return;
    }
    offset = candidates.Offsets[index];
}

bool MapDlgOkEnabled(const CMapDlg& dlg) {
    return dlg.InpOfs >= 0 && dlg.OutOfs >= 0;
}

void MapDlgFinish(CMapDlg& dlg) {
    if (dlg.InpOfs < 0) {
        dlg.InpBlk = -1;
    }
    if (dlg.OutOfs < 0) {
        dlg.OutBlk = -1;
    }
}
