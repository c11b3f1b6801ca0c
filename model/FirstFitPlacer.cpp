#include "FirstFitPlacer.h"

FirstFitPlacer::FirstFitPlacer(RioConfigModel& model) : model_(model) {
    for (Dir dir : {Dir::Input, Dir::Output}) {
        for (unsigned block = 0; block < BlockCount; ++block) {
            // Longer than the block: nothing is known to be refused yet.
            State(dir, block) = BlockState{0, static_cast<std::uint16_t>(BlockWords(dir) + 1)};
        }
    }
}

FirstFitPlacer::BlockState& FirstFitPlacer::State(Dir dir, unsigned block) {
    return states_[dir == Dir::Input ? 0 : 1][block];
}

bool FirstFitPlacer::IsUsed(Dir dir, unsigned block, unsigned word) const {
    return dir == Dir::Input ? model_.InpUsed[block][word] != 0 : model_.OutUsed[block][word] != 0;
}

// Checking a candidate from its last word backwards lets a used word skip
// every start that would cover it, so a block costs one pass however long
// the range. A start below FirstFree would cover a used word, except for an
// empty range, which fits at 0.
bool FirstFitPlacer::FindInBlock(Dir dir, unsigned length, unsigned block, unsigned& offset) const {
    const unsigned size = BlockWords(dir);
    unsigned start = length == 0 ? 0 : states_[dir == Dir::Input ? 0 : 1][block].FirstFree;
    while (start + length <= size) {
        unsigned w = start + length;
        while (w > start && !IsUsed(dir, block, w - 1)) {
            --w;
        }
        if (w == start) {
            offset = start;
            return true;
        }
        start = w;
    }
    return false;
}

void FirstFitPlacer::SkipUsedWords(Dir dir, unsigned block) {
    BlockState& state = State(dir, block);
    while (state.FirstFree < BlockWords(dir) && IsUsed(dir, block, state.FirstFree)) {
        ++state.FirstFree;
    }
}

bool FirstFitPlacer::Place(Dir dir, unsigned length, BlockPlace& place) {
    if (length > BlockWords(dir)) {
        return false;
    }
    for (unsigned block = 0; block < BlockCount; ++block) {
        BlockState& state = State(dir, block);
        // Placements only take words, so a block that refused a length
        // refuses it and every longer one from then on.
        if (length >= state.Refused) {
            continue;
        }
        unsigned offset = 0;
        if (!FindInBlock(dir, length, block, offset)) {
            state.Refused = static_cast<std::uint16_t>(length);
            continue;
        }
        MarkRange(model_, dir, length, block, offset);
        SkipUsedWords(dir, block);
        place.Block = static_cast<std::uint8_t>(block);
        place.Offset = static_cast<std::uint8_t>(offset);
        return true;
    }
    return false;
}
