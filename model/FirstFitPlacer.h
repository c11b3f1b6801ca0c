#pragma once
// First fit (lowest block, then lowest offset) for a series of placements,
// as Map All makes them: what a block was found to hold is remembered, so a
// full block is not scanned again for every item. The placements are
// exactly those of a plain scan of every block from its first word.
//
// What it remembers stays true only while the occupancy changes by its own
// placements: a placer lives for one series, and nothing is freed or marked
// by others meanwhile.

#include "BlockMapping.h"
#include "RioConfigModel.h"

#include <cstdint>

class FirstFitPlacer {
  public:
    explicit FirstFitPlacer(RioConfigModel& model);

    // Marks the range on success.
    bool Place(Dir dir, unsigned length, BlockPlace& place);

  private:
    struct BlockState {
        std::uint16_t FirstFree; // every word below it is used
        std::uint16_t Refused;   // the shortest length found not to fit
    };

    bool IsUsed(Dir dir, unsigned block, unsigned word) const;
    bool FindInBlock(Dir dir, unsigned length, unsigned block, unsigned& offset) const;
    void SkipUsedWords(Dir dir, unsigned block);
    BlockState& State(Dir dir, unsigned block);

    RioConfigModel& model_;
    BlockState states_[2][BlockCount];
};
