/*
 * Builds, per block and direction, the ranges held by configured racks and present BT modules,
 * sorted by first word. It also builds the free runs between used words, with counts and each
 * direction's largest free run. Ranges come from the map tables and free runs from the
 * InpUsed/OutUsed flags, so the two can disagree; FindWordOwner reports such a word as stray.
 * ComputeBlockOccupancy has to fill the structure before RangeFits, FindWordOwner or FindLargest's
 * results are read.
 */
#include "BlockOccupancy.h"

#include "Addressing.h"
#include "TreeLabels.h"

#include <algorithm>

namespace {

BlockSide& SideOf(BlockOccupancy& occupancy, Dir dir, unsigned block) {
    return dir == Dir::Input ? occupancy.Input[block] : occupancy.Output[block];
}

// An entry of the image is trusted only as far as the tables reach: a range
// outside its block is no range of the block.
void AddRange(BlockOccupancy& occupancy, Dir dir, unsigned block, unsigned offset, unsigned length,
              Occupant kind, unsigned index) {
    // A range failing IsRangeValid is dropped, so a bad map entry never indexes past its block.
    if (!IsRangeValid(dir, length, block, offset)) {
        return;
    }
    BlockSide& side = SideOf(occupancy, dir, block);
    // Once a side's table is full, later ranges are dropped instead of written past
    // MaxRangesPerBlock.
    if (side.RangeCount == MaxRangesPerBlock) {
        return;
    }
    // Last is offset + length - 1, so offset 40 with length 14 gives 40..53.
    side.Ranges[side.RangeCount++] =
        OccupiedRange{kind, static_cast<std::uint16_t>(index), static_cast<std::uint8_t>(offset),
                      static_cast<std::uint8_t>(offset + length - 1)};
}

void AddEntry(BlockOccupancy& occupancy, const MapEntry& entry, unsigned inpLen, unsigned outLen,
              Occupant kind, unsigned index) {
    // Input and output are mapped independently; an entry may occupy only one direction.
    if (entry.InpBlk != NotMapped) {
        AddRange(occupancy, Dir::Input, entry.InpBlk, entry.InpOfs, inpLen, kind, index);
    }
    if (entry.OutBlk != NotMapped) {
        AddRange(occupancy, Dir::Output, entry.OutBlk, entry.OutOfs, outLen, kind, index);
    }
}

bool IsWordUsed(const RioConfigModel& model, Dir dir, unsigned block, unsigned word) {
    return dir == Dir::Input ? model.InpUsed[block][word] != 0 : model.OutUsed[block][word] != 0;
}

// One pass counts each used word and records each maximal run of unused ones. In a 6-word block
// with words 0 and 1 used, this gives UsedWords 2, one run 2..5, FreeWords 4 and LargestFree 4.
void FillFreeRuns(const RioConfigModel& model, Dir dir, unsigned block, BlockSide& side) {
    const unsigned size = BlockWords(dir);
    unsigned word = 0;
    while (word < size) {
        if (IsWordUsed(model, dir, block, word)) {
            ++side.UsedWords;
            ++word;
            continue;
        }
        const unsigned first = word;
        while (word < size && !IsWordUsed(model, dir, block, word)) {
            ++word;
        }
        const unsigned length = word - first;
        side.FreeRuns[side.FreeRunCount++] =
            FreeRun{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(word - 1)};
        side.FreeWords += length;
        side.LargestFree = std::max(side.LargestFree, length);
    }
}

void FindLargest(const BlockOccupancy& occupancy, Dir dir, LargestFreeRun& largest) {
    // Reset first, so a direction with no free run reports the default-constructed value.
    largest = LargestFreeRun{};
    for (unsigned block = 0; block < BlockCount; ++block) {
        const BlockSide& side = occupancy.Side(dir, block);
        for (unsigned i = 0; i < side.FreeRunCount; ++i) {
            const FreeRun& run = side.FreeRuns[i];
            // A strict comparison keeps the earlier run on a tie, so the lowest block and lowest
            // start win.
            if (run.Length() > largest.Length) {
                largest = LargestFreeRun{static_cast<int>(block), run.First, run.Length()};
            }
        }
    }
}

} // namespace

bool BlockSide::SameAs(const BlockSide& other) const {
    // Only the counted table entries are compared. The word totals and the largest run follow from
    // the free runs.
    return RangeCount == other.RangeCount && FreeRunCount == other.FreeRunCount &&
           std::equal(Ranges, Ranges + RangeCount, other.Ranges) &&
           std::equal(FreeRuns, FreeRuns + FreeRunCount, other.FreeRuns);
}

void ComputeBlockOccupancy(const RioConfigModel& model, BlockOccupancy& occupancy) {
    for (unsigned block = 0; block < BlockCount; ++block) {
        // Each side is reset because AddRange and FillFreeRuns append by advancing the counts.
        occupancy.Input[block] = BlockSide{};
        occupancy.Output[block] = BlockSide{};
    }
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        if (IsRackConfigured(model, rack)) {
            AddEntry(occupancy, model.Cfg.RackMapTbl[rack], RackWords, RackWords, Occupant::Rack,
                     rack);
        }
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (IsBtPresent(model, bt)) {
            const BtModRec& rec = model.Cfg.BtMod[bt];
            AddEntry(occupancy, model.Cfg.BtMapTbl[bt], BtInpLen(rec), BtOutLen(rec),
                     Occupant::BtModule, bt);
        }
    }
    occupancy.BlocksInUse = 0;
    // BlocksNeeded counts block 0 always and adds each later block in use. With only block 3 in
    // use, this gives BlocksInUse 1 and BlocksNeeded 2.
    occupancy.BlocksNeeded = 1;
    for (unsigned block = 0; block < BlockCount; ++block) {
        for (Dir dir : {Dir::Input, Dir::Output}) {
            BlockSide& side = SideOf(occupancy, dir, block);
            // Sorting by first word lists each side's ranges in address order.
            std::sort(
                side.Ranges, side.Ranges + side.RangeCount,
                [](const OccupiedRange& a, const OccupiedRange& b) { return a.First < b.First; });
            FillFreeRuns(model, dir, block, side);
        }
        occupancy.InUse[block] =
            occupancy.Input[block].UsedWords + occupancy.Output[block].UsedWords > 0;
        occupancy.BlocksInUse += occupancy.InUse[block];
        occupancy.BlocksNeeded += block > 0 && occupancy.InUse[block];
    }
    FindLargest(occupancy, Dir::Input, occupancy.LargestInput);
    FindLargest(occupancy, Dir::Output, occupancy.LargestOutput);
}

bool RangeFits(const BlockOccupancy& occupancy, Dir dir, unsigned length) {
    // A zero length never fits, even when free runs exist.
    return length > 0 && occupancy.Largest(dir).Length >= length;
}

WordOwner FindWordOwner(const BlockOccupancy& occupancy, Dir dir, unsigned block, unsigned word) {
    const BlockSide& side = occupancy.Side(dir, block);
    // Ranges are searched before free runs, and the first range covering the word wins.
    for (unsigned i = 0; i < side.RangeCount; ++i) {
        const OccupiedRange& range = side.Ranges[i];
        if (word >= range.First && word <= range.Last) {
            return WordOwner{WordUse::Owned, range, {}};
        }
    }
    for (unsigned i = 0; i < side.FreeRunCount; ++i) {
        const FreeRun& run = side.FreeRuns[i];
        if (word >= run.First && word <= run.Last) {
            return WordOwner{WordUse::Free, {}, run};
        }
    }
    return WordOwner{WordUse::Stray, {}, {}};
}

std::string OccupantName(Occupant kind, unsigned index) {
    // Racks are named with RackName and BT modules with SlotName, both from the tree labels.
    return kind == Occupant::Rack ? RackName(index) : SlotName(index);
}
