/*
 * Edits the rack layout held in RioConfigModel: adding, resizing and deleting partial racks,
 * deleting whole racks, and deleting single BT modules. Each edit keeps the image (RackTbl, BtMod,
 * the map tables) and the derived group masks in step. It frees the block ranges of any mapping it
 * drops through FreeRange and reports tree and label changes through ChangeNotifications. The
 * commands ask through Prompter first and change nothing unless the answer is Yes.
 * ResizePartialRack also refuses overlaps before touching anything.
 */
#include "RackEditing.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "Prompter.h"

#include <cstring>
#include <stdexcept>

namespace {

bool AskYesNo(Prompter& prompter, const char* text, const char* caption) {
    return prompter.Ask(text, caption, MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

unsigned SlotsBegin(unsigned rack, unsigned modGrp) {
    // The loops below use these as a half-open range of BT indices. It runs from BtIndex of I/O
    // group 2*first, slot 0, to one past I/O group 2*last+1, slot 1, matching the two I/O groups
    // that ModGrpMask gives each module group.
    return BtIndex(rack, modGrp * 2, 0);
}
unsigned SlotsEnd(unsigned rack, unsigned modGrp) {
    return BtIndex(rack, modGrp * 2 + 1, 1) + 1;
}

bool AnyBtModule(const RioConfigModel& model, unsigned rack, unsigned first, unsigned last) {
    for (unsigned i = SlotsBegin(rack, first); i < SlotsEnd(rack, last); ++i) {
        if (IsBtPresent(model, i)) {
            return true;
        }
    }
    return false;
}

// Removes the BT modules of module groups first..last: their mappings go
// first, then the record stops being a module. The rest of the record and its
// configuration words stay, so that a later definition starts from them.
void RemoveBtModules(RioConfigModel& model, unsigned rack, unsigned first, unsigned last,
                     ChangeNotifications& notify) {
    for (unsigned i = SlotsBegin(rack, first); i < SlotsEnd(rack, last); ++i) {
        if (!IsBtPresent(model, i)) {
            continue;
        }
        BtModRec& rec = model.Cfg.BtMod[i];
        MapEntry& entry = model.Cfg.BtMapTbl[i];
        if (entry.InpBlk != NotMapped) {
            FreeRange(model, Dir::Input, BtInpLen(rec), entry.InpBlk, entry.InpOfs);
        }
        if (entry.OutBlk != NotMapped) {
            FreeRange(model, Dir::Output, BtOutLen(rec), entry.OutBlk, entry.OutOfs);
        }
        // Both sides go back to NotMapped at once, so the slot holds no mapping to free later.
        std::memset(&entry, NotMapped, sizeof entry);
        notify.DeleteModuleItem(i);
        // Clearing BtFlags, and with it BtFlagPresent, is what makes IsBtPresent false for this
        // slot.
        rec.BtFlags = 0;
    }
}

// Takes the partial rack out of the rack's tables and the tree; the rack's own
// mapping is the caller's business.
void RemoveSegment(RioConfigModel& model, unsigned segIndex, ChangeNotifications& notify) {
    const unsigned rack = SegRack(segIndex);
    // Only the I/O groups of this partial rack leave the rack's mask; groups of other partial
    // racks at the same rack stay set.
    model.RackGrpMask[rack] &= static_cast<std::uint8_t>(~model.SegGrpMask[segIndex]);
    // CheckSegment and DeleteRack read a zero RackTbl byte as no partial rack starting here.
    model.Cfg.RackTbl[segIndex] = 0;
    model.SegGrpMask[segIndex] = 0;
    notify.DeletePartialRackItem(segIndex);
}

void CheckSegment(const RioConfigModel& model, unsigned segIndex) {
    // Also throws for an index that is in range but holds no partial rack.
    if (segIndex >= SegCount || model.Cfg.RackTbl[segIndex] == 0) {
        throw std::invalid_argument("no partial rack starts at this SegIndex");
    }
}

} // namespace

std::string AddRack(RioConfigModel& model, unsigned rack, unsigned firstModGrp, unsigned lastModGrp,
                    ChangeNotifications& notify) {
    if (rack >= RackCount || firstModGrp > lastModGrp || lastModGrp > 3) {
        throw std::invalid_argument("AddRack: rack or module groups out of range");
    }
    // For groups 1..2 the mask is 0x0C | 0x30 = 0x3C, and any of those bits already in RackGrpMask
    // means overlap. The refusal comes before MarkModified, so nothing changes.
    const std::uint8_t mask = ModGrpMask(firstModGrp, lastModGrp);
    if (mask & model.RackGrpMask[rack]) {
        return "AddRack: Rack Overlaps existing Rack";
    }
    notify.MarkModified();
    const unsigned seg = SegIndex(rack, firstModGrp);
    // The byte records presence and the last module group; the first group is implied by seg,
    // which SegIndex derives from rack and firstModGrp.
    model.Cfg.RackTbl[seg] = static_cast<std::uint8_t>(SegPresent | lastModGrp);
    model.SegGrpMask[seg] |= mask;
    model.RackGrpMask[rack] |= mask;
    return "";
}

unsigned FirstFreeModGrp(const RioConfigModel& model, unsigned rack) {
    const std::uint8_t covered = model.RackGrpMask[rack];
    // Module group m starts at I/O group 2m, so bit 2m tells whether it is covered. With
    // RackGrpMask 0x0F (groups 0 and 1) the loop returns 2, and when every group is covered the
    // function still returns 3.
    if (!(covered & 0x01)) {
        return 0;
    }
    for (unsigned m = 1; m < 4; ++m) {
        if (!(covered & (1u << (2 * m)))) {
            return m;
        }
    }
    return 3;
}

void DeletePartialRack(RioConfigModel& model, unsigned segIndex, ChangeNotifications& notify) {
    CheckSegment(model, segIndex);
    const unsigned rack = SegRack(segIndex);
    const unsigned first = SegModGrp(segIndex);
    // The low two bits of the RackTbl byte hold the last module group written by AddRack.
    const unsigned last = model.Cfg.RackTbl[segIndex] & EndModGrpMask;

    notify.MarkModified();
    RemoveBtModules(model, rack, first, last, notify);
    RemoveSegment(model, segIndex, notify);
    // The rack's own mapping (RackWords per direction) stays while any partial rack remains at the
    // rack. It is freed, together with the rack item, only when the last one goes.
    if (model.RackGrpMask[rack] != 0) {
        notify.UpdateRackLabel(rack);
    } else {
        MapEntry& entry = model.Cfg.RackMapTbl[rack];
        if (entry.InpBlk != NotMapped) {
            FreeRange(model, Dir::Input, RackWords, entry.InpBlk, entry.InpOfs);
        }
        if (entry.OutBlk != NotMapped) {
            FreeRange(model, Dir::Output, RackWords, entry.OutBlk, entry.OutOfs);
        }
        std::memset(&entry, NotMapped, sizeof entry);
        notify.DeleteRackItem(rack);
    }
    notify.UpdateRootLabel();
}

void DeletePartialRackCommand(RioConfigModel& model, unsigned segIndex, Prompter& prompter,
                              ChangeNotifications& notify) {
    if (AskYesNo(prompter, "The Selected Rack and any BT Modules will be deleted.\nAre you sure?",
                 "Delete Partial Rack")) {
        DeletePartialRack(model, segIndex, notify);
    }
}

void DeleteRack(RioConfigModel& model, unsigned rack, Prompter& prompter,
                ChangeNotifications& notify) {
    if (!AskYesNo(prompter,
                  "All Partial Racks at the Selected Rack and any BT Modules will be "
                  "deleted.\nAre you sure?",
                  "Delete Rack")) {
        return;
    }
    // Each of the four possible starting module groups is tried after a single question. The
    // DeletePartialRack call that removes the last one also frees the rack's own mapping.
    for (unsigned m = 0; m < 4; ++m) {
        if (model.Cfg.RackTbl[SegIndex(rack, m)] != 0) {
            DeletePartialRack(model, SegIndex(rack, m), notify);
        }
    }
}

void DeleteBtModule(RioConfigModel& model, unsigned btIndex, Prompter& prompter,
                    ChangeNotifications& notify) {
    // An empty slot is left without asking.
    if (!IsBtPresent(model, btIndex) ||
        !AskYesNo(prompter, "The selected BT Module will be deleted.\nAre you sure?",
                  "Delete BT Module")) {
        return;
    }
    BtModRec& rec = model.Cfg.BtMod[btIndex];
    MapEntry& entry = model.Cfg.BtMapTbl[btIndex];
    rec.BtFlags = 0;
    if (entry.InpBlk != NotMapped) {
        FreeRange(model, Dir::Input, BtInpLen(rec), entry.InpBlk, entry.InpOfs);
        // Only the block bytes go back to NotMapped here; the offsets keep their old values.
        entry.InpBlk = NotMapped;
    }
    if (entry.OutBlk != NotMapped) {
        FreeRange(model, Dir::Output, BtOutLen(rec), entry.OutBlk, entry.OutOfs);
        entry.OutBlk = NotMapped;
    }
    // Unlike RemoveBtModules, this also zeroes the module's configuration words, and the tree item
    // is relabelled rather than deleted.
    std::memset(model.CfgDataTbl[btIndex], 0, sizeof model.CfgDataTbl[btIndex]);
    notify.UpdateModuleLabel(btIndex);
    notify.UpdateRootLabel();
    notify.MarkModified();
}

void ResizePartialRack(RioConfigModel& model, unsigned segIndex, unsigned newFirst,
                       unsigned newLast, Prompter& prompter, ChangeNotifications& notify) {
    CheckSegment(model, segIndex);
    const unsigned rack = SegRack(segIndex);
    const unsigned first = SegModGrp(segIndex);
    const unsigned last = model.Cfg.RackTbl[segIndex] & EndModGrpMask;
    if (newFirst == first && newLast == last) {
        return;
    }
    const std::uint8_t oldMask = ModGrpMask(first, last);
    const std::uint8_t newMask = ModGrpMask(newFirst, newLast);
    // Groups held by this partial rack itself do not count as overlap, so resizing 0..1 to 0..2
    // checks only module group 2 against the other partial racks.
    if (newMask & (model.RackGrpMask[rack] & ~oldMask)) {
        prompter.Ask("Cannot resize rack since it would overlap existing racks",
                     "Resize Rack Error", MsgButtons::Ok, MsgIcon::Stop);
        return;
    }

    // The module groups that leave the partial rack, as one or two runs.
    struct Run {
        unsigned first, last;
        bool used;
    } leaving[2] = {};
    // When the old and new ranges share groups, up to two runs leave: those before newFirst and
    // those after newLast. Old 0..3 resized to 1..2 loses 0..0 and 3..3, and disjoint ranges lose
    // the whole old range. An empty run is marked unused, and its bounds are never scanned.
    if (oldMask & newMask) {
        leaving[0] = {first, newFirst - 1, newFirst > first};
        leaving[1] = {newLast + 1, last, newLast < last};
    } else {
        leaving[0] = {first, last, true};
    }
    bool losesModules = false;
    for (const Run& run : leaving) {
        losesModules = losesModules || (run.used && AnyBtModule(model, rack, run.first, run.last));
    }
    // The question comes only when a leaving run holds a BT module; answering No leaves the model
    // untouched because nothing has changed yet.
    if (losesModules &&
        !AskYesNo(prompter,
                  "One or more Block Transfer Modules will be deleted if this resize operation is "
                  "performed.\nAre you sure you want to resize this rack?",
                  "Resize Rack Warning")) {
        return;
    }

    for (const Run& run : leaving) {
        if (run.used) {
            RemoveBtModules(model, rack, run.first, run.last, notify);
        }
    }
    // Modules that stay keep record and mapping; their items go so that the
    // resized partial rack can insert them again.
    for (unsigned i = SlotsBegin(rack, first); i < SlotsEnd(rack, last); ++i) {
        if (IsBtPresent(model, i)) {
            notify.DeleteModuleItem(i);
        }
    }
    notify.MarkModified();
    // RemoveSegment leaves RackMapTbl alone, so the rack keeps its mapping across the resize.
    RemoveSegment(model, segIndex, notify);

    // The partial rack is recreated at SegIndex(rack, newFirst), which differs from segIndex when
    // the first module group moves.
    std::string err = AddRack(model, rack, newFirst, newLast, notify);
    if (!err.empty()) {
        prompter.Ask(err, "Resize Add Rack Error", MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    notify.InsertPartialRackItem(SegIndex(rack, newFirst));
    notify.UpdateRootLabel();
}
