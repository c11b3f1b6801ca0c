#include "FirstFitPlacer.h"

#include "ModelFixture.h"

#include <random>

namespace {

bool PlainIsUsed(const RioConfigModel& model, Dir dir, unsigned block, unsigned word) {
    return dir == Dir::Input ? model.InpUsed[block][word] != 0 : model.OutUsed[block][word] != 0;
}

// First fit at its plainest: every block from its first word, every start,
// every word of the range.
bool PlainFirstFit(RioConfigModel& model, Dir dir, unsigned length, BlockPlace& place) {
    for (unsigned block = 0; block < BlockCount; ++block) {
        for (unsigned start = 0; start + length <= BlockWords(dir); ++start) {
            bool free = true;
            for (unsigned w = start; w < start + length && free; ++w) {
                free = !PlainIsUsed(model, dir, block, w);
            }
            if (free) {
                MarkRange(model, dir, length, block, start);
                place =
                    BlockPlace{static_cast<std::uint8_t>(block), static_cast<std::uint8_t>(start)};
                return true;
            }
        }
    }
    return false;
}

// Scattered ranges, a few blocks filled up and a few left empty, as a
// project that was partly mapped by hand and then edited looks.
void MapPartly(RioConfigModel& model, std::mt19937& rng) {
    auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    const unsigned ranges = pick(400);
    for (unsigned r = 0; r < ranges; ++r) {
        const Dir dir = pick(2) ? Dir::Input : Dir::Output;
        const unsigned length = 1 + pick(pick(4) == 0 ? 250 : 20);
        const unsigned block = pick(BlockCount);
        const unsigned offset = pick(BlockWords(dir));
        if (IsRangeFree(model, dir, length, block, offset)) {
            MarkRange(model, dir, length, block, offset);
        }
    }
}

bool SameOccupancy(const RioConfigModel& a, const RioConfigModel& b) {
    return std::memcmp(a.InpUsed, b.InpUsed, sizeof a.InpUsed) == 0 &&
           std::memcmp(a.OutUsed, b.OutUsed, sizeof a.OutUsed) == 0;
}

} // namespace

using FirstFitPlacerTest = ModelFixture;

// The placer remembers what it found in each block; a series of placements
// must still land exactly where the plain scan puts them, on empty and on
// partly mapped models, for short and long ranges, until the blocks are full.
TEST_F(FirstFitPlacerTest, PlacesAsThePlainScanOnRandomModels) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](unsigned n) { return unsigned(rng() % n); };
        std::unique_ptr<RioConfigModel> plain = MakeEmptyModel();
        if (seed % 5 != 0) {
            MapPartly(*plain, rng);
        }
        std::unique_ptr<RioConfigModel> placed = MakeEmptyModel();
        *placed = *plain;
        FirstFitPlacer placer(*placed);
        const unsigned placements = 200 + pick(1200);
        for (unsigned p = 0; p < placements; ++p) {
            const Dir dir = pick(2) ? Dir::Input : Dir::Output;
            // Mostly the lengths of racks and BT modules, sometimes any.
            const unsigned length = pick(8) == 0 ? pick(BlockWords(dir) + 3) : 2 + pick(67);
            BlockPlace expected{0xEE, 0xEE};
            BlockPlace got{0xEE, 0xEE};
            const bool expectedFits = PlainFirstFit(*plain, dir, length, expected);
            ASSERT_EQ(placer.Place(dir, length, got), expectedFits)
                << "placement " << p << " of " << length << " words";
            if (expectedFits) {
                ASSERT_EQ(got.Block, expected.Block) << "placement " << p;
                ASSERT_EQ(got.Offset, expected.Offset) << "placement " << p;
            }
        }
        ASSERT_TRUE(SameOccupancy(*placed, *plain));
    }
}

TEST_F(FirstFitPlacerTest, AnEmptyRangeFitsAtTheStartOfBlockZeroEvenWhenItIsFull) {
    MarkRange(m(), Dir::Input, InpBlockWords, 0, 0);
    FirstFitPlacer placer(m());
    BlockPlace place{};
    ASSERT_TRUE(placer.Place(Dir::Input, 5, place));
    EXPECT_EQ(place.Block, 1);
    ASSERT_TRUE(placer.Place(Dir::Input, 0, place));
    EXPECT_EQ(place.Block, 0);
    EXPECT_EQ(place.Offset, 0);
}
