// Block occupancy: small projects and the exact ranges and free runs of
// their blocks, the totals and the largest free run; then random projects
// checked word by word against their mapping entries.

#include "BlockOccupancy.h"
#include "model/ModelFixture.h"

#include <functional>
#include <random>
#include <vector>

namespace {

// What one block side should hold: its occupied ranges and its free runs, each list in ascending
// word order, since whole vectors are compared.
struct Side {
    Dir Direction;
    unsigned Block;
    std::vector<OccupiedRange> Ranges;
    std::vector<FreeRun> Free;
};

// Builds an expected rack range with inclusive bounds; the casts narrow the index to 16 bits and
// the word bounds to 8 bits, enough for word numbers up to 249.
OccupiedRange RackRange(unsigned rack, unsigned first, unsigned last) {
    return {Occupant::Rack, static_cast<std::uint16_t>(rack), static_cast<std::uint8_t>(first),
            static_cast<std::uint8_t>(last)};
}
OccupiedRange BtRange(unsigned bt, unsigned first, unsigned last) {
    return {Occupant::BtModule, static_cast<std::uint16_t>(bt), static_cast<std::uint8_t>(first),
            static_cast<std::uint8_t>(last)};
}
// count racks from rack first on, 10 words each from word 0.
std::vector<OccupiedRange> RackRow(unsigned first, unsigned count) {
    std::vector<OccupiedRange> row;
    for (unsigned i = 0; i < count; ++i) {
        row.push_back(RackRange(first + i, 10 * i, 10 * i + 9));
    }
    return row;
}
// Bounds are inclusive: FreeWords(20, 249) is 230 words, as the totals check in the test counts
// them through Length().
FreeRun FreeWords(unsigned first, unsigned last) {
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)};
}

// Copies a side's array and count into a vector so whole lists can be compared at once.
std::vector<OccupiedRange> RangesOf(const BlockSide& side) {
    return {side.Ranges, side.Ranges + side.RangeCount};
}
std::vector<FreeRun> FreeOf(const BlockSide& side) {
    return {side.FreeRuns, side.FreeRuns + side.FreeRunCount};
}

// The fixture recomputes into one BlockOccupancy, so each Compute overwrites what the last one
// returned. The reference stays valid but shows only the latest model.
class Occupancy : public ModelFixture {
  public:
    std::unique_ptr<BlockOccupancy> occupancy = std::make_unique<BlockOccupancy>();

    const BlockOccupancy& Compute() {
        ComputeBlockOccupancy(m(), *occupancy);
        return *occupancy;
    }
    // A manual assignment, as the map dialog leaves it.
    void Place(MapEntry& entry, Dir dir, unsigned block, unsigned offset, unsigned length) {
        (dir == Dir::Input ? entry.InpBlk : entry.OutBlk) = static_cast<std::uint8_t>(block);
        (dir == Dir::Input ? entry.InpOfs : entry.OutOfs) = static_cast<std::uint8_t>(offset);
        // Only block and offset go into the entry; the length reaches the model only through these
        // marks.
        MarkRange(m(), dir, length, block, offset);
    }
};

// One scenario: setup on a cleared model, the block sides to check, the block numbers expected in
// use in ascending order, and the largest free run per direction as block, first word and length.
struct Case {
    const char* Name;
    std::function<void(Occupancy&)> Setup;
    std::vector<Side> Sides;
    std::vector<unsigned> InUse;
    LargestFreeRun LargestInput;
    LargestFreeRun LargestOutput;
};

const BtModRec& Rec(Occupancy& t, unsigned bt) {
    return t.m().Cfg.BtMod[bt];
}

std::vector<Case> Cases() {
    return {
        {"an empty project uses nothing",
         [](Occupancy&) {},
         {{Dir::Input, 0, {}, {FreeWords(0, 249)}}, {Dir::Output, 14, {}, {FreeWords(0, 247)}}},
         {},
         {0, 0, 250},
         {0, 0, 248}},
        {"two whole racks mapped in bulk",
         [](Occupancy& t) {
             t.AddWholeRack(0);
             t.AddWholeRack(1);
             // Bulk mapping packs both racks from word 0 of block 0 in each direction, so block 1,
             // wholly free, becomes the largest run.
             ASSERT_EQ(MapAllUnassigned(t.m(), t.quiet), "");
         },
         {{Dir::Input, 0, {RackRange(0, 0, 9), RackRange(1, 10, 19)}, {FreeWords(20, 249)}},
          {Dir::Output, 0, {RackRange(0, 0, 9), RackRange(1, 10, 19)}, {FreeWords(20, 247)}}},
         {0},
         {1, 0, 250},
         {1, 0, 248}},
        {"ranges at both ends and in the middle of a block, lengths 2 and 5",
         [](Occupancy& t) {
             t.AddWholeRack(2);
             // This module has 5 input words and 2 output words, as its expected ranges 0 to 4 and
             // 100 to 101 show.
             const unsigned bt = BtIndex(2, 5, 1);
             t.DefineBt(bt, 3, 0);
             // The rack sits at the end of each block: 240 to 249 in input block 2 and 238 to 247
             // in output block 0. That leaves one free run in the input and two around the BT
             // range in the output.
             t.Place(t.RackMap(2), Dir::Input, 2, 240, 10);
             t.Place(t.RackMap(2), Dir::Output, 0, 238, 10);
             t.Place(t.BtMap(bt), Dir::Input, 2, 0, BtInpLen(Rec(t, bt)));
             t.Place(t.BtMap(bt), Dir::Output, 0, 100, BtOutLen(Rec(t, bt)));
         },
         {{Dir::Input,
           2,
           {BtRange(BtIndex(2, 5, 1), 0, 4), RackRange(2, 240, 249)},
           {FreeWords(5, 239)}},
          {Dir::Output,
           0,
           {BtRange(BtIndex(2, 5, 1), 100, 101), RackRange(2, 238, 247)},
           {FreeWords(0, 99), FreeWords(102, 237)}},
          {Dir::Input, 0, {}, {FreeWords(0, 249)}},
          {Dir::Output, 2, {}, {FreeWords(0, 247)}}},
         {0, 2},
         {0, 0, 250}, // input block 0 is still empty
         {1, 0, 248}},
        {"25 racks fill input block 0; output block 0 keeps 8 words",
         [](Occupancy& t) {
             // 25 racks of 10 words fill input block 0 exactly. Output block 0 holds only 24 racks
             // in its 248 words, so rack 24 goes to output block 1 and the largest output run is
             // all of block 2.
             for (unsigned r = 0; r < 25; ++r) {
                 t.AddWholeRack(r);
             }
             ASSERT_EQ(MapAllUnassigned(t.m(), t.quiet), "");
         },
         {{Dir::Input, 0, RackRow(0, 25), {}},
          {Dir::Output, 0, RackRow(0, 24), {FreeWords(240, 247)}},
          {Dir::Output, 1, RackRow(24, 1), {FreeWords(10, 247)}}},
         {0, 1},
         {1, 0, 250},
         {2, 0, 248}},
        {"every block used: the largest run is the lowest of the longest",
         [](Occupancy& t) {
             for (unsigned block = 0; block < BlockCount; ++block) {
                 // Input runs of 200 words start at word 50 in each block, but at 0 in block 3, so
                 // every block has one 50-word run. The expected largest is block 0 at word 0, the
                 // lowest of equals. The output marks leave words 0 to 7 free everywhere.
                 MarkRange(t.m(), Dir::Input, 200, block, block == 3 ? 0 : 50);
                 MarkRange(t.m(), Dir::Output, 240, block, 8);
             }
         },
         {{Dir::Input, 3, {}, {FreeWords(200, 249)}}, {Dir::Input, 4, {}, {FreeWords(0, 49)}}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {0, 0, 50},
         {0, 0, 8}},
        {"everything full: no run at all",
         [](Occupancy& t) {
             for (unsigned block = 0; block < BlockCount; ++block) {
                 // With no free word anywhere, the largest run reports block -1 and length 0.
                 MarkRange(t.m(), Dir::Input, InpBlockWords, block, 0);
                 MarkRange(t.m(), Dir::Output, OutBlockWords, block, 0);
             }
         },
         {{Dir::Input, 14, {}, {}}, {Dir::Output, 0, {}, {}}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {-1, 0, 0},
         {-1, 0, 0}},
    };
}

} // namespace

TEST_F(Occupancy, SmallProjectsGiveTheirExactRangesFreeRunsAndTotals) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.Name);
        // The fixture's model is shared by all cases, so each case starts from a cleared model.
        ClearModel(m(), nullptr);
        c.Setup(*this);
        const BlockOccupancy& o = Compute();
        for (const Side& want : c.Sides) {
            SCOPED_TRACE(testing::Message() << (want.Direction == Dir::Input ? "input" : "output")
                                            << " block " << want.Block);
            const BlockSide& side = o.Side(want.Direction, want.Block);
            EXPECT_EQ(RangesOf(side), want.Ranges);
            EXPECT_EQ(FreeOf(side), want.Free);
            // The totals are derived from the expected runs: with 20 to 249 free, FreeWords is
            // 230, UsedWords is 250 - 230 = 20 and LargestFree is 230.
            unsigned free = 0;
            unsigned largest = 0;
            for (const FreeRun& run : want.Free) {
                free += run.Length();
                largest = std::max(largest, run.Length());
            }
            EXPECT_EQ(side.FreeWords, free);
            EXPECT_EQ(side.UsedWords, BlockWords(want.Direction) - free);
            EXPECT_EQ(side.LargestFree, largest);
        }
        std::vector<unsigned> inUse;
        for (unsigned block = 0; block < BlockCount; ++block) {
            if (o.InUse[block]) {
                inUse.push_back(block);
            }
        }
        EXPECT_EQ(inUse, c.InUse);
        EXPECT_EQ(o.BlocksInUse, c.InUse.size());
        // BlocksNeeded counts the blocks in use, plus block 0 when it is not among them: the empty
        // project needs 1, and the case using blocks 0 and 2 needs 2.
        const bool zeroInUse = !c.InUse.empty() && c.InUse[0] == 0;
        EXPECT_EQ(o.BlocksNeeded, c.InUse.size() + (zeroInUse ? 0 : 1));
        for (Dir dir : {Dir::Input, Dir::Output}) {
            const LargestFreeRun& got = o.Largest(dir);
            const LargestFreeRun& want = dir == Dir::Input ? c.LargestInput : c.LargestOutput;
            EXPECT_EQ(got.Block, want.Block);
            EXPECT_EQ(got.First, want.First);
            EXPECT_EQ(got.Length, want.Length);
        }
    }
}

TEST_F(Occupancy, AModuleFitsWhileTheLargestRunHoldsItInBothDirections) {
    for (unsigned block = 0; block < BlockCount; ++block) {
        MarkRange(m(), Dir::Input, 184, block, 0); // 66 words left: a BtrLen of 64
        // Output marks 246 words from word 2, so only words 0 and 1 stay free in each output
        // block.
        MarkRange(m(), Dir::Output, 246, block, 2);
    }
    const BlockOccupancy& o = Compute();
    // 66 fits and 67 does not, since the largest input run is 66 words.
    EXPECT_TRUE(RangeFits(o, Dir::Input, 66));
    EXPECT_FALSE(RangeFits(o, Dir::Input, 67));
    EXPECT_TRUE(RangeFits(o, Dir::Output, 2));
    EXPECT_FALSE(RangeFits(o, Dir::Output, 3));
    // A zero length is refused even though every block has room.
    EXPECT_FALSE(RangeFits(o, Dir::Output, 0));
    // What first fit would do agrees.
    BlockPlace place;
    // PlaceFirstFit's results match RangeFits for the same lengths.
    EXPECT_TRUE(PlaceFirstFit(m(), Dir::Input, 66, place));
    EXPECT_FALSE(PlaceFirstFit(m(), Dir::Output, 3, place));
}

TEST_F(Occupancy, WordOwnerNamesTheRangeTheFreeRunOrAStrayWord) {
    AddWholeRack(1);
    const unsigned bt = BtIndex(1, 2, 0);
    DefineBt(bt, 8, 0);
    Place(RackMap(1), Dir::Input, 0, 0, 10);
    Place(BtMap(bt), Dir::Input, 0, 20, 10);
    // Word 40 must come back Stray, and the free run after it starts at 41.
    MarkRange(m(), Dir::Input, 1, 0, 40); // used by nothing the mapping knows
    const BlockOccupancy& o = Compute();
    const struct {
        unsigned Word;
        WordUse Use;
        OccupiedRange Range;
        FreeRun Run;
    } rows[] = {
        {0, WordUse::Owned, RackRange(1, 0, 9), {}},
        {9, WordUse::Owned, RackRange(1, 0, 9), {}},
        {10, WordUse::Free, {}, FreeWords(10, 19)},
        {19, WordUse::Free, {}, FreeWords(10, 19)},
        {20, WordUse::Owned, BtRange(bt, 20, 29), {}},
        {29, WordUse::Owned, BtRange(bt, 20, 29), {}},
        {40, WordUse::Stray, {}, {}},
        {249, WordUse::Free, {}, FreeWords(41, 249)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Word);
        // Only the part of the owner that matches its Use is compared; the other parts have no
        // expected value.
        WordOwner owner = FindWordOwner(o, Dir::Input, 0, row.Word);
        EXPECT_EQ(owner.Use, row.Use);
        if (row.Use == WordUse::Owned) {
            EXPECT_EQ(owner.Range, row.Range);
        }
        if (row.Use == WordUse::Free) {
            EXPECT_EQ(owner.Run, row.Run);
        }
    }
}

TEST(OccupantNames, AsTheTreeNamesThem) {
    // Rack numbers are written in base eight, so index 8 shows as 10 and 62 as 76; BT names pad
    // the rack to two digits, as in R07.
    EXPECT_EQ(OccupantName(Occupant::Rack, 8), "Rack 10");
    EXPECT_EQ(OccupantName(Occupant::Rack, 62), "Rack 76");
    EXPECT_EQ(OccupantName(Occupant::BtModule, BtIndex(7, 3, 1)), "R07_G3_S1");
    EXPECT_EQ(OccupantName(Occupant::BtModule, 1007), "R76_G7_S1");
}

namespace {
// Answers every question with Yes for the clear operations below.
class YesPrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        return MsgAnswer::Yes;
    }
};
} // namespace

// Random projects built and torn down by the editing operations: every word
// of every block is where the mapping entries say, the runs tile the blocks,
// and the largest run is the longest one.
TEST_F(Occupancy, RandomProjectsAgreeWordByWordWithTheirMappingEntries) {
    // A fixed seed makes the 400 steps the same sequence on every run; pick(n) gives 0 to n-1.
    std::mt19937 rng(16);
    YesPrompter yes;
    auto pick = [&rng](unsigned n) { return static_cast<unsigned>(rng() % n); };
    for (unsigned step = 0; step < 400; ++step) {
        switch (pick(6)) {
        case 0: {
            // The first group is 0 to 3 and the last group runs from first to 3, since pick(4 -
            // first) adds 0 to 3 - first.
            unsigned first = pick(4);
            AddRack(m(), pick(RackCount), first, first + pick(4 - first), quiet);
            break;
        }
        case 1: {
            const unsigned bt = pick(BtCount);
            // A module is defined only in a group the rack's mask includes and only where none is
            // present yet, with both DefineBt values drawn from 0 to 64.
            if ((m().RackGrpMask[BtRack(bt)] >> BtIoGroup(bt)) & 1 && !IsBtPresent(m(), bt)) {
                DefineBt(bt, pick(65), pick(65));
            }
            break;
        }
        case 2:
            MapAllUnassigned(m(), quiet);
            break;
        case 3: {
            const unsigned seg = pick(SegCount);
            if (m().Cfg.RackTbl[seg] & SegPresent) {
                DeletePartialRack(m(), seg, quiet);
            }
            break;
        }
        case 4: {
            const unsigned rack = pick(RackCount);
            if (IsRackConfigured(m(), rack)) {
                ClearRackMap(m(), rack, yes, quiet);
            }
            break;
        }
        default: {
            const unsigned bt = pick(BtCount);
            if (IsBtPresent(m(), bt)) {
                ClearBtModMap(m(), bt, yes, quiet);
            }
        }
        }
        // Invariants are checked after every edit, before occupancy is compared, so a failure
        // points at the step that broke the model.
        ASSERT_EQ(CheckModelInvariants(m()), "") << "step " << step;
        const BlockOccupancy& o = Compute();
        // The owner of every word, painted from the entries themselves: a
        // rack as its number, a BT module as 1000 + BtIndex, -1 for none.
        std::vector<int> owners(2 * BlockCount * InpBlockWords, -1);
        auto paint = [&owners](Dir dir, unsigned block, unsigned offset, unsigned length,
                               int owner) {
            // Entries with no block assigned paint nothing, so their words stay -1.
            if (block == NotMapped) {
                return;
            }
            for (unsigned w = offset; w < offset + length; ++w) {
                owners[((dir == Dir::Input ? 0 : BlockCount) + block) * InpBlockWords + w] = owner;
            }
        };
        for (unsigned r = 0; r < RackCount; ++r) {
            const MapEntry& e = m().Cfg.RackMapTbl[r];
            if (IsRackConfigured(m(), r)) {
                paint(Dir::Input, e.InpBlk, e.InpOfs, RackWords, static_cast<int>(r));
                paint(Dir::Output, e.OutBlk, e.OutOfs, RackWords, static_cast<int>(r));
            }
        }
        for (unsigned bt = 0; bt < BtCount; ++bt) {
            const MapEntry& e = m().Cfg.BtMapTbl[bt];
            if (IsBtPresent(m(), bt)) {
                const int owner = static_cast<int>(1000 + bt);
                paint(Dir::Input, e.InpBlk, e.InpOfs, BtInpLen(m().Cfg.BtMod[bt]), owner);
                paint(Dir::Output, e.OutBlk, e.OutOfs, BtOutLen(m().Cfg.BtMod[bt]), owner);
            }
        }
        for (Dir dir : {Dir::Input, Dir::Output}) {
            LargestFreeRun largest;
            for (unsigned block = 0; block < BlockCount; ++block) {
                const BlockSide& side = o.Side(dir, block);
                unsigned covered = 0;
                for (unsigned word = 0; word < BlockWords(dir); ++word) {
                    const int owner =
                        owners[((dir == Dir::Input ? 0 : BlockCount) + block) * InpBlockWords +
                               word];
                    WordOwner found = FindWordOwner(o, dir, block, word);
                    // Unpainted words must be Free, because the random edits are expected to leave
                    // no marked word without an entry.
                    if (owner < 0) {
                        ASSERT_EQ(found.Use, WordUse::Free) << block << " " << word;
                    } else {
                        ASSERT_EQ(found.Use, WordUse::Owned) << block << " " << word;
                        const int index = found.Range.Index;
                        // Range indices are compared in the same numbering as the painted owners.
                        ASSERT_EQ(found.Range.Kind == Occupant::Rack ? index : 1000 + index, owner);
                    }
                }
                unsigned next = 0;
                unsigned r = 0;
                unsigned f = 0;
                // Walks ranges and free runs together in ascending first word. Each piece must
                // start where the previous one ended, so together they cover the block with no gap
                // or overlap.
                while (r < side.RangeCount || f < side.FreeRunCount) {
                    const bool range =
                        f == side.FreeRunCount ||
                        (r < side.RangeCount && side.Ranges[r].First < side.FreeRuns[f].First);
                    const unsigned first = range ? side.Ranges[r].First : side.FreeRuns[f].First;
                    const unsigned length =
                        range ? side.Ranges[r++].Length() : side.FreeRuns[f++].Length();
                    ASSERT_EQ(first, next) << "runs tile block " << block;
                    next += length;
                    covered += length;
                    // The strict comparison keeps the first run of a given length, in block then
                    // word order, which matches the lowest-of-the-longest rule.
                    if (!range && length > largest.Length) {
                        largest = LargestFreeRun{static_cast<int>(block), first, length};
                    }
                }
                // Tiling from word 0, with a total equal to the block's words, means the last
                // piece ends at the block's end.
                ASSERT_EQ(covered, BlockWords(dir));
            }
            ASSERT_EQ(o.Largest(dir).Block, largest.Block);
            ASSERT_EQ(o.Largest(dir).First, largest.First);
            ASSERT_EQ(o.Largest(dir).Length, largest.Length);
        }
    }
}
