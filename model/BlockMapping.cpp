/*
 * Keeps the word-occupancy tables InpUsed and OutUsed in step with the map entries of racks and BT
 * modules, which hold a block and offset per direction or NotMapped. Placing an entry marks its
 * words and unmapping frees them with the same length; first fit, the manual dialog and bulk
 * mapping all go through the range primitives. RebuildDerivedTables recreates the occupancy and
 * group masks from an image. CheckAllMapped relies on the RackGrpMask that this rebuild sets.
 */
#include "BlockMapping.h"

#include "Addressing.h"
#include "BtLocationText.h"
#include "ChangeNotifications.h"
#include "FirstFitPlacer.h"
#include "Prompter.h"

#include <cstdio>
#include <cstring>

namespace {

// Out-of-range requests are dropped silently. Words are set or cleared without looking at their
// old state, so freeing must use the place and length the range was marked with, or a neighbouring
// map's words are cleared too.
void SetRange(RioConfigModel& model, Dir dir, unsigned length, unsigned block, unsigned offset,
              bool used) {
    if (!IsRangeValid(dir, length, block, offset)) {
        return;
    }
    for (unsigned w = offset; w < offset + length; ++w) {
        if (dir == Dir::Input) {
            model.InpUsed[block][w] = used ? 1 : 0;
        } else {
            model.OutUsed[block][w] = used ? 1 : 0;
        }
    }
}

// There is no bounds check here: callers pass a word inside the block, as IsRangeFree does after
// validating its range.
bool IsWordUsed(const RioConfigModel& model, Dir dir, unsigned block, unsigned word) {
    return dir == Dir::Input ? model.InpUsed[block][word] != 0 : model.OutUsed[block][word] != 0;
}

// Only the block is reset and the offsets stay. A NotMapped block makes its offset irrelevant to
// every check here.
void FreeEntry(RioConfigModel& model, MapEntry& entry, unsigned inpLen, unsigned outLen) {
    if (entry.InpBlk != NotMapped) {
        FreeRange(model, Dir::Input, inpLen, entry.InpBlk, entry.InpOfs);
        entry.InpBlk = NotMapped;
    }
    if (entry.OutBlk != NotMapped) {
        FreeRange(model, Dir::Output, outLen, entry.OutBlk, entry.OutOfs);
        entry.OutBlk = NotMapped;
    }
}

bool AskYesNo(Prompter& prompter, const char* text, const char* caption) {
    return prompter.Ask(text, caption, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

// Fills up to three unsigned values into fmt and cuts the text at 159 characters; unused values
// are ignored. For example, Format("Rack %02o Input Not Mapped", 9) gives "Rack 11 Input Not
// Mapped", since racks print in octal.
std::string Format(const char* fmt, unsigned a, unsigned b = 0, unsigned c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    return text;
}

// Places each present module that has no place yet in this direction, in index order, with BtrLen
// + 2 or BtwLen + 2 words. On the first failure, modules already placed keep their places.
std::string PlaceBtModules(RioConfigModel& model, FirstFitPlacer& placer, Dir dir) {
    for (unsigned i = 0; i < BtCount; ++i) {
        if (!IsBtPresent(model, i)) {
            continue;
        }
        MapEntry& entry = model.Cfg.BtMapTbl[i];
        const BtModRec& rec = model.Cfg.BtMod[i];
        std::uint8_t& blk = dir == Dir::Input ? entry.InpBlk : entry.OutBlk;
        std::uint8_t& ofs = dir == Dir::Input ? entry.InpOfs : entry.OutOfs;
        if (blk != NotMapped) {
            continue;
        }
        BlockPlace place;
        if (!placer.Place(dir, dir == Dir::Input ? BtInpLen(rec) : BtOutLen(rec), place)) {
            return dir == Dir::Input ? "Allocate BT Module: Unable to map Scheduled Input Address"
                                     : "Allocate BT Module: Unable to map Scheduled Output Address";
        }
        blk = place.Block;
        ofs = place.Offset;
    }
    return "";
}

// The manual dialog offers only free offsets, but its answer comes from the
// shell: an answer that is incomplete or not free is taken as a cancel.
bool IsAcceptable(const RioConfigModel& model, const CMapDlg& dlg) {
    // A negative value means a direction was left unmapped; both directions must be chosen for the
    // answer to be taken.
    if (dlg.InpBlk < 0 || dlg.InpOfs < 0 || dlg.OutBlk < 0 || dlg.OutOfs < 0) {
        return false;
    }
    return IsRangeFree(model, Dir::Input, dlg.InpLen, dlg.InpBlk, dlg.InpOfs) &&
           IsRangeFree(model, Dir::Output, dlg.OutLen, dlg.OutBlk, dlg.OutOfs);
}

void MapManually(RioConfigModel& model, MapEntry& entry, CMapDlg& dlg, bool unmappedStartsAtZero,
                 const MapDialogRunner& runDialog, ChangeNotifications& notify) {
    // The entry as it was, kept for restoring on cancel and for telling whether anything changed.
    const MapEntry before = entry;
    // A rack's dialog starts unmapped fields at -1, a BT module's at 0.
    const int unmapped = unmappedStartsAtZero ? 0 : -1;
    // The item's own place is freed so that the dialog offers it as free.
    if (entry.InpBlk != NotMapped) {
        dlg.InpBlk = entry.InpBlk;
        dlg.InpOfs = entry.InpOfs;
        FreeRange(model, Dir::Input, dlg.InpLen, entry.InpBlk, entry.InpOfs);
    } else {
        dlg.InpBlk = dlg.InpOfs = unmapped;
    }
    if (entry.OutBlk != NotMapped) {
        dlg.OutBlk = entry.OutBlk;
        dlg.OutOfs = entry.OutOfs;
        FreeRange(model, Dir::Output, dlg.OutLen, entry.OutBlk, entry.OutOfs);
    } else {
        dlg.OutBlk = dlg.OutOfs = unmapped;
    }

    // On cancel or an unacceptable answer the old place is marked again, so the model ends as it
    // began; the entry itself was never changed.
    if (!runDialog(dlg) || !IsAcceptable(model, dlg)) {
        if (before.InpBlk != NotMapped) {
            MarkRange(model, Dir::Input, dlg.InpLen, before.InpBlk, before.InpOfs);
        }
        if (before.OutBlk != NotMapped) {
            MarkRange(model, Dir::Output, dlg.OutLen, before.OutBlk, before.OutOfs);
        }
        return;
    }
    // IsAcceptable has already shown these values to be non-negative and inside their blocks.
    const MapEntry chosen{
        static_cast<std::uint8_t>(dlg.InpBlk), static_cast<std::uint8_t>(dlg.InpOfs),
        static_cast<std::uint8_t>(dlg.OutBlk), static_cast<std::uint8_t>(dlg.OutOfs)};
    // Compared byte for byte, so choosing the old place again leaves the project unmodified.
    if (std::memcmp(&chosen, &before, sizeof chosen) != 0) {
        notify.MarkModified();
    }
    entry = chosen;
    // The item's old words were freed before the dialog ran, so no word is marked twice here.
    MarkRange(model, Dir::Input, dlg.InpLen, chosen.InpBlk, chosen.InpOfs);
    MarkRange(model, Dir::Output, dlg.OutLen, chosen.OutBlk, chosen.OutOfs);
}

// For each mapped direction, refuses a range outside its block, then one overlapping words that
// earlier entries marked, and otherwise marks it. The input is marked before the output is
// checked, so an output error leaves the input marked and the caller stops the rebuild.
std::string MarkImageEntry(RioConfigModel& model, const MapEntry& entry, unsigned inpLen,
                           unsigned outLen, const std::string& who) {
    if (entry.InpBlk != NotMapped) {
        if (!IsRangeValid(Dir::Input, inpLen, entry.InpBlk, entry.InpOfs)) {
            return "ERROR: " + who + " Input Map (Block " + std::to_string(entry.InpBlk) +
                   " Offset " + std::to_string(entry.InpOfs) + ") outside its Block";
        }
        if (!IsRangeFree(model, Dir::Input, inpLen, entry.InpBlk, entry.InpOfs)) {
            return "ERROR: " + who + " Input Map (Block " + std::to_string(entry.InpBlk) +
                   " Offset " + std::to_string(entry.InpOfs) + ") overlaps another Map";
        }
        MarkRange(model, Dir::Input, inpLen, entry.InpBlk, entry.InpOfs);
    }
    if (entry.OutBlk != NotMapped) {
        if (!IsRangeValid(Dir::Output, outLen, entry.OutBlk, entry.OutOfs)) {
            return "ERROR: " + who + " Output Map (Block " + std::to_string(entry.OutBlk) +
                   " Offset " + std::to_string(entry.OutOfs) + ") outside its Block";
        }
        if (!IsRangeFree(model, Dir::Output, outLen, entry.OutBlk, entry.OutOfs)) {
            return "ERROR: " + who + " Output Map (Block " + std::to_string(entry.OutBlk) +
                   " Offset " + std::to_string(entry.OutOfs) + ") overlaps another Map";
        }
        MarkRange(model, Dir::Output, outLen, entry.OutBlk, entry.OutOfs);
    }
    return "";
}

// Walks a rack's four segments. A nonzero byte starts a partial rack at m ending at e (through
// EndModGrpMask), and the segments after m up to e must be zero. For example, e = 1 at m = 0
// covers groups 0..1, m jumps to 2, and e = 3 there ends the walk at m = 4.
std::string RebuildRackGroups(RioConfigModel& model, unsigned rack) {
    unsigned m = 0;
    while (m < 4) {
        const std::uint8_t byte = model.Cfg.RackTbl[SegIndex(rack, m)];
        if (byte == 0) {
            ++m;
            continue;
        }
        const unsigned e = byte & EndModGrpMask;
        if (e < m) {
            return Format("ERROR: Rack %u EndModGrp(%u) < ModGrp(%u)", rack, e, m);
        }
        for (unsigned n = m + 1; n <= e; ++n) {
            if (model.Cfg.RackTbl[SegIndex(rack, n)] != 0) {
                // The overlap is named by the clashing module group's first I/O group, n * 2.
                return Format("ERROR: Rack %u I/O Group overlap @ %u", rack, n * 2);
            }
        }
        // The mask is kept at the partial rack's starting segment and ORed into the rack's;
        // RackGrpMask is later tested with one bit per I/O group.
        const std::uint8_t mask = ModGrpMask(m, e);
        model.SegGrpMask[SegIndex(rack, m)] |= mask;
        model.RackGrpMask[rack] |= mask;
        m = e + 1;
    }
    return "";
}

void Unmap(MapEntry& entry) {
    entry.InpBlk = NotMapped;
    entry.OutBlk = NotMapped;
}

std::string BtWho(unsigned i) {
    return BtLocationText(i);
}

} // namespace

// A module takes two words more than its BT length in each direction: BtrLen 10 maps 12 input
// words.
unsigned BtInpLen(const BtModRec& rec) {
    return rec.BtrLen + 2u;
}
unsigned BtOutLen(const BtModRec& rec) {
    return rec.BtwLen + 2u;
}

bool IsRangeValid(Dir dir, unsigned length, unsigned block, unsigned offset) {
    // Checks length <= words first and then offset <= words - length, so no unsigned sum can wrap.
    // A zero length is valid at any offset up to the block's end.
    return block < BlockCount && length <= BlockWords(dir) && offset <= BlockWords(dir) - length;
}

bool IsRangeFree(const RioConfigModel& model, Dir dir, unsigned length, unsigned block,
                 unsigned offset) {
    if (!IsRangeValid(dir, length, block, offset)) {
        return false;
    }
    for (unsigned w = offset; w < offset + length; ++w) {
        if (IsWordUsed(model, dir, block, w)) {
            return false;
        }
    }
    return true;
}

void MarkRange(RioConfigModel& model, Dir dir, unsigned length, unsigned block, unsigned offset) {
    SetRange(model, dir, length, block, offset, true);
}

void FreeRange(RioConfigModel& model, Dir dir, unsigned length, unsigned block, unsigned offset) {
    SetRange(model, dir, length, block, offset, false);
}

// Uses a fresh placer on each call, unlike the bulk mapping, which shares one.
bool PlaceFirstFit(RioConfigModel& model, Dir dir, unsigned length, BlockPlace& place) {
    return FirstFitPlacer(model).Place(dir, length, place);
}

// Block is signed because the dialog holds -1 for unmapped; such a block, or one at or past
// BlockCount, gives an empty list. Offsets run from 0 while the range still ends inside the block.
OffsetList FreeOffsetList(const RioConfigModel& model, Dir dir, int block, unsigned length) {
    OffsetList list;
    if (block < 0 || block >= int(BlockCount) || length > BlockWords(dir)) {
        return list;
    }
    for (unsigned ofs = 0; ofs + length <= BlockWords(dir); ++ofs) {
        if (IsRangeFree(model, dir, length, unsigned(block), ofs)) {
            list.Offsets[list.Count++] = static_cast<std::uint8_t>(ofs);
        }
    }
    return list;
}

std::string MapAllUnassigned(RioConfigModel& model, ChangeNotifications& notify) {
    // The project is marked modified before anything is placed, so a run that places nothing or
    // fails still counts as a change.
    notify.MarkModified();
    FirstFitPlacer placer(model);
    // Racks are placed first, per segment. Partial racks of one rack share its RackMapTbl entry,
    // so later segments find it mapped. Then come all BT inputs and then all BT outputs, through
    // one placer.
    for (unsigned seg = 0; seg < SegCount; ++seg) {
        if (model.Cfg.RackTbl[seg] == 0) {
            continue;
        }
        MapEntry& entry = model.Cfg.RackMapTbl[SegRack(seg)];
        BlockPlace place;
        if (entry.InpBlk == NotMapped) {
            if (!placer.Place(Dir::Input, RackWords, place)) {
                return "Allocate Rack: Unable to map Scheduled Input Address";
            }
            entry.InpBlk = place.Block;
            entry.InpOfs = place.Offset;
        }
        if (entry.OutBlk == NotMapped) {
            if (!placer.Place(Dir::Output, RackWords, place)) {
                return "Allocate Rack: Unable to map Scheduled Output Address";
            }
            entry.OutBlk = place.Block;
            entry.OutOfs = place.Offset;
        }
    }
    std::string err = PlaceBtModules(model, placer, Dir::Input);
    if (!err.empty()) {
        return err;
    }
    return PlaceBtModules(model, placer, Dir::Output);
}

void ClearAllMappings(RioConfigModel& model, ChangeNotifications& notify) {
    std::memset(model.InpUsed, 0, sizeof model.InpUsed);
    std::memset(model.OutUsed, 0, sizeof model.OutUsed);
    // Unlike Unmap, this sets every byte of each entry to NotMapped, offsets included.
    std::memset(model.Cfg.RackMapTbl, NotMapped, sizeof model.Cfg.RackMapTbl);
    std::memset(model.Cfg.BtMapTbl, NotMapped, sizeof model.Cfg.BtMapTbl);
    notify.MarkModified();
    notify.RefreshTreeLabels();
}

void ClearAllMappingsCommand(RioConfigModel& model, Prompter& prompter,
                             ChangeNotifications& notify) {
    if (AskYesNo(prompter, "ALL existing mappings will be cleared.\nAre you sure?",
                 "Clear ALL Mappings")) {
        ClearAllMappings(model, notify);
    }
}

void AutoMapCommand(RioConfigModel& model, Prompter& prompter, ChangeNotifications& notify) {
    std::string err = MapAllUnassigned(model, notify);
    // What was placed before a failure stays placed, so the tree shows it either way.
    notify.RefreshTreeLabels();
    if (!err.empty()) {
        prompter.Ask(err, "Map All", MsgButtons::Ok, MsgIcon::Stop);
    }
}

void RemapAll(RioConfigModel& model, Prompter& prompter, ChangeNotifications& notify) {
    if (!AskYesNo(prompter,
                  "ALL existing mappings will be cleared and all data will be re-mapped.\nAre you "
                  "sure?",
                  "Remap All")) {
        return;
    }
    ClearAllMappings(model, notify);
    AutoMapCommand(model, prompter, notify);
}

void ClearRackMap(RioConfigModel& model, unsigned rack, Prompter& prompter,
                  ChangeNotifications& notify) {
    if (rack >= RackCount ||
        !AskYesNo(prompter, "All mappings for this Rack will be cleared.\nAre you sure?",
                  "Clear Rack Map")) {
        return;
    }
    FreeEntry(model, model.Cfg.RackMapTbl[rack], RackWords, RackWords);
    notify.UpdateRackLabel(rack);
    notify.UpdateRootLabel();
    notify.MarkModified();
}

void ClearBtModMap(RioConfigModel& model, unsigned btIndex, Prompter& prompter,
                   ChangeNotifications& notify) {
    if (btIndex >= BtCount ||
        !AskYesNo(prompter, "All mappings for this BT Module will be cleared.\nAre you sure?",
                  "Clear BT Module Map")) {
        return;
    }
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    // The lengths come from the module's current BtrLen and BtwLen; only these freed words match
    // its place if they are the ones it was placed with.
    FreeEntry(model, model.Cfg.BtMapTbl[btIndex], BtInpLen(rec), BtOutLen(rec));
    notify.UpdateModuleLabel(btIndex);
    notify.UpdateRootLabel();
    notify.MarkModified();
}

void MapRackManually(RioConfigModel& model, unsigned rack, const MapDialogRunner& runDialog,
                     ChangeNotifications& notify) {
    if (rack >= RackCount) {
        return;
    }
    CMapDlg dlg;
    // The rack prints in octal, so rack 10 gives "Map Rack 12 Manually".
    dlg.Title = Format("Map Rack %02o Manually", rack);
    dlg.InpLen = RackWords;
    dlg.OutLen = RackWords;
    MapManually(model, model.Cfg.RackMapTbl[rack], dlg, false, runDialog, notify);
    // The labels are refreshed whether the dialog was accepted or cancelled.
    notify.UpdateRackLabel(rack);
    notify.UpdateRootLabel();
}

void MapBtModManually(RioConfigModel& model, unsigned btIndex, const MapDialogRunner& runDialog,
                      ChangeNotifications& notify) {
    if (btIndex >= BtCount) {
        return;
    }
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    CMapDlg dlg;
    // For example, index 37 is rack 2, I/O group (37 >> 1) & 7 = 2 and slot 1, giving "Map BT
    // Module R02 G2 S1 Manually".
    dlg.Title = Format("Map BT Module R%02o G%u S%u Manually", BtRack(btIndex), BtIoGroup(btIndex),
                       BtSlot(btIndex));
    dlg.InpLen = BtInpLen(rec);
    dlg.OutLen = BtOutLen(rec);
    MapManually(model, model.Cfg.BtMapTbl[btIndex], dlg, true, runDialog, notify);
    notify.UpdateModuleLabel(btIndex);
    notify.UpdateRootLabel();
}

// Reports only the first missing direction: first racks with any group in RackGrpMask, then
// present BT modules in index order. Returns empty when all are mapped.
std::string CheckAllMapped(const RioConfigModel& model) {
    for (unsigned r = 0; r < RackCount; ++r) {
        if (model.RackGrpMask[r] == 0) {
            continue;
        }
        if (model.Cfg.RackMapTbl[r].InpBlk == NotMapped) {
            return Format("Rack %02o Input Not Mapped", r);
        }
        if (model.Cfg.RackMapTbl[r].OutBlk == NotMapped) {
            return Format("Rack %02o Output Not Mapped", r);
        }
    }
    for (unsigned i = 0; i < BtCount; ++i) {
        if (!IsBtPresent(model, i)) {
            continue;
        }
        if (model.Cfg.BtMapTbl[i].InpBlk == NotMapped) {
            return BtWho(i) + " Input Not Mapped";
        }
        if (model.Cfg.BtMapTbl[i].OutBlk == NotMapped) {
            return BtWho(i) + " Output Not Mapped";
        }
    }
    return "";
}

bool IsBlockInUse(const RioConfigModel& model, unsigned block) {
    for (unsigned w = 0; w < InpBlockWords; ++w) {
        if (model.InpUsed[block][w] != 0) {
            return true;
        }
    }
    for (unsigned w = 0; w < OutBlockWords; ++w) {
        if (model.OutUsed[block][w] != 0) {
            return true;
        }
    }
    return false;
}

// Caches IsBlockInUse for each block in BlockInUse; the cache goes stale after any later mark or
// free until this runs again.
void ComputeBlocksInUse(RioConfigModel& model) {
    for (unsigned b = 0; b < BlockCount; ++b) {
        model.BlockInUse[b] = IsBlockInUse(model, b);
    }
}

std::string RebuildDerivedTables(RioConfigModel& model, ChangeNotifications& notify) {
    // The project is marked modified first, so a rebuild that fails also leaves it changed.
    model.Cfg.Reserved2 = 0;
    notify.MarkModified();
    // The name and the type names are NUL-terminated texts of at most 31 and
    // 15 characters; a full field from elsewhere would be saved as a text the
    // project file then refuses to read back.
    model.Cfg.TelvaName[NameChars - 1] = '\0';
    for (BtModRec& rec : model.Cfg.BtMod) {
        rec.Type[TypeChars - 1] = '\0';
    }
    // The derived tables are rebuilt only from the image, so nothing from before survives; an
    // error return leaves them partly rebuilt.
    std::memset(model.RackGrpMask, 0, sizeof model.RackGrpMask);
    std::memset(model.SegGrpMask, 0, sizeof model.SegGrpMask);
    std::memset(model.InpUsed, 0, sizeof model.InpUsed);
    std::memset(model.OutUsed, 0, sizeof model.OutUsed);

    for (unsigned r = 0; r < RackCount; ++r) {
        std::string err = RebuildRackGroups(model, r);
        if (!err.empty()) {
            return err;
        }
    }
    // Entries of items that do not exist mean nothing and would hold words no
    // one could free: they are unmapped rather than marked. Their offsets
    // stay, as they stay wherever the tool itself unmaps, so that an image
    // the tool sent comes back byte for byte.
    for (unsigned r = 0; r < RackCount; ++r) {
        MapEntry& entry = model.Cfg.RackMapTbl[r];
        if (model.RackGrpMask[r] == 0) {
            Unmap(entry);
            continue;
        }
        // Racks are marked before modules, so a clash between a rack and a module is reported
        // against the module.
        std::string err =
            MarkImageEntry(model, entry, RackWords, RackWords, Format("Rack %02o", r));
        if (!err.empty()) {
            return err;
        }
    }
    for (unsigned i = 0; i < BtCount; ++i) {
        if (!IsBtPresent(model, i)) {
            continue;
        }
        const BtModRec& rec = model.Cfg.BtMod[i];
        if (rec.BtrLen > CfgWordsPerModule || rec.BtwLen > CfgWordsPerModule ||
            rec.CfgLen > CfgWordsPerModule) {
            return "ERROR: " + BtWho(i) + " Length above 64 (BtrLen " + std::to_string(rec.BtrLen) +
                   ", BtwLen " + std::to_string(rec.BtwLen) + ", CfgLen " +
                   std::to_string(rec.CfgLen) + ")";
        }
        // The module's I/O group must lie inside some partial rack of its own rack.
        if (!(model.RackGrpMask[BtRack(i)] & (1u << BtIoGroup(i)))) {
            return "ERROR: " + BtWho(i) + " is outside every Partial Rack";
        }
        std::string err =
            MarkImageEntry(model, model.Cfg.BtMapTbl[i], BtInpLen(rec), BtOutLen(rec), BtWho(i));
        if (!err.empty()) {
            return err;
        }
    }
    // Absent modules were skipped while marking, so their words were never marked; here they lose
    // their place too.
    for (unsigned i = 0; i < BtCount; ++i) {
        if (!IsBtPresent(model, i)) {
            Unmap(model.Cfg.BtMapTbl[i]);
        }
    }
    return "";
}
