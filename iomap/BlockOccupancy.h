#pragma once
// What each scheduled block holds, word by word: per block and direction the
// ranges of the mapped racks and BT modules and the free runs between them,
// the totals, and the largest free run, which tells whether a module of a
// given length still fits. Read from the mapping entries and the occupancy
// flags the mapping keeps; nothing in the project changes.

#include "BlockMapping.h"
#include "RioConfigModel.h"

#include <cstdint>
#include <string>

enum class Occupant : std::uint8_t { Rack, BtModule };

struct OccupiedRange {
    Occupant Kind;
    std::uint16_t Index; // rack 0..62 or BtIndex 0..1007
    std::uint8_t First;  // first and last word in the block
    std::uint8_t Last;
    unsigned Length() const { return Last - First + 1u; }
    bool operator==(const OccupiedRange&) const = default;
};

struct FreeRun {
    std::uint8_t First;
    std::uint8_t Last;
    unsigned Length() const { return Last - First + 1u; }
    bool operator==(const FreeRun&) const = default;
};

// The smallest mapped range is a BT module's two status or control words,
// so a block holds at most 125 ranges; free runs alternate with used words,
// so there are at most 125 of them, whatever the flags hold.
inline constexpr unsigned MaxRangesPerBlock = InpBlockWords / 2;
inline constexpr unsigned MaxFreeRunsPerBlock = InpBlockWords / 2;

// One block in one direction.
struct BlockSide {
    unsigned RangeCount = 0;
    OccupiedRange Ranges[MaxRangesPerBlock]; // ascending by first word
    unsigned FreeRunCount = 0;
    FreeRun FreeRuns[MaxFreeRunsPerBlock]; // ascending
    unsigned UsedWords = 0;                // words whose occupancy flag is set
    unsigned FreeWords = 0;
    unsigned LargestFree = 0; // the longest free run's length

    // Same ranges and free runs: what a picture of the side shows.
    bool SameAs(const BlockSide& other) const;
};

// The longest free run of one direction over all 15 blocks; the lowest
// block and word win among equals, as first-fit placement would choose.
struct LargestFreeRun {
    int Block = -1; // -1: every block of the direction is full
    unsigned First = 0;
    unsigned Length = 0;
};

struct BlockOccupancy {
    BlockSide Input[BlockCount];
    BlockSide Output[BlockCount];
    bool InUse[BlockCount]; // any input or output word used
    unsigned BlocksInUse = 0;
    // The controller's connections: block 0 always, and every other block
    // in use (the tree's "Required Connections:").
    unsigned BlocksNeeded = 1;
    LargestFreeRun LargestInput;
    LargestFreeRun LargestOutput;

    const BlockSide& Side(Dir dir, unsigned block) const {
        return dir == Dir::Input ? Input[block] : Output[block];
    }
    const LargestFreeRun& Largest(Dir dir) const {
        return dir == Dir::Input ? LargestInput : LargestOutput;
    }
};

// Fills occupancy from the model: every configured rack's and present BT
// module's mapped ranges, and the free runs of the occupancy flags.
void ComputeBlockOccupancy(const RioConfigModel& model, BlockOccupancy& occupancy);

// Whether a range of that many words still has a place in the direction.
bool RangeFits(const BlockOccupancy& occupancy, Dir dir, unsigned length);

// What holds one word of a block.
enum class WordUse { Owned, Free, Stray };
struct WordOwner {
    WordUse Use = WordUse::Free;
    OccupiedRange Range{}; // Owned: the item's range
    FreeRun Run{};         // Free: the free run around the word
};
// Stray: the word is flagged used but no item's range holds it, which the
// mapping never leaves behind. block and word must lie inside the direction.
WordOwner FindWordOwner(const BlockOccupancy& occupancy, Dir dir, unsigned block, unsigned word);

// "Rack 02" or "R02_G1_S0", as the tree names them.
std::string OccupantName(Occupant kind, unsigned index);
