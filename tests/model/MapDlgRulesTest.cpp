/*
 * Checks the rules of the manual map dialog: the texts of block and offset entries, which start
 * offsets a block offers for the lengths the dialog carries, and how opening, choosing a block or
 * offset, and finishing change the dialog's selection and whether OK is enabled.
 */
#include "MapDlgRules.h"
#include "support/ModelInvariants.h"

#include <gtest/gtest.h>

TEST(MapDlgRules, EntryTexts) {
    EXPECT_EQ(MapBlockEntryText(0), "00");
    EXPECT_EQ(MapBlockEntryText(14), "14");
    EXPECT_EQ(MapOffsetEntryText(0, 10), "0-9");
    EXPECT_EQ(MapOffsetEntryText(240, 10), "240-249");
    EXPECT_EQ(MapOffsetEntryText(5, 1), "5-5");
}

TEST(MapDlgRules, AFreeBlockOffers241InputAnd239OutputPlacesForARack) {
    auto model = MakeEmptyModel();
    CMapDlg dlg{"Map Rack 03 Manually", 10, 10, 3, -1, 3, -1};
    OffsetList inp = MapDlgCandidates(*model, Dir::Input, dlg);
    OffsetList out = MapDlgCandidates(*model, Dir::Output, dlg);
    // With 10 words to place, 241 starts means offsets 0 to 240 in input block 3, the last
    // covering words 240-249; the output side stops at start 238, covering 238-247.
    ASSERT_EQ(inp.Count, 241u);
    ASSERT_EQ(out.Count, 239u);
    EXPECT_EQ(MapOffsetEntryText(inp.Offsets[0], 10), "0-9");
    EXPECT_EQ(MapOffsetEntryText(inp.Offsets[240], 10), "240-249");
    EXPECT_EQ(MapOffsetEntryText(out.Offsets[238], 10), "238-247");
}

TEST(MapDlgRules, UsedWordsAreNotOfferedAndNoBlockOffersNothing) {
    auto model = MakeEmptyModel();
    // Ten input words from offset 0 of block 2 are taken, so every start from 0 to 9 would overlap
    // them: 241 less 10 leaves 231, the first at 10; output block -1 offers nothing.
    MarkRange(*model, Dir::Input, 10, 2, 0);
    CMapDlg dlg{"", 10, 10, 2, -1, -1, -1};
    OffsetList inp = MapDlgCandidates(*model, Dir::Input, dlg);
    ASSERT_EQ(inp.Count, 231u);
    EXPECT_EQ(inp.Offsets[0], 10);
    EXPECT_EQ(MapDlgCandidates(*model, Dir::Output, dlg).Count, 0u);
}

TEST(MapDlgRules, OpeningKeepsOnlyOffsetsThatAreOffered) {
    auto model = MakeEmptyModel();
    MarkRange(*model, Dir::Output, 2, 1, 4);
    CMapDlg dlg{"", 6, 6, 0, 7, 1, 0}; // output words 4 and 5 are taken
    // Six output words from offset 0 would reach the taken words 4 and 5, so the output offset
    // drops to -1 while input offset 7 stays; the empty title is replaced.
    MapDlgOpen(*model, dlg);
    EXPECT_EQ(dlg.Title, "Manual Map Assignment");
    EXPECT_EQ(dlg.InpBlk, 0);
    EXPECT_EQ(dlg.InpOfs, 7);
    EXPECT_EQ(dlg.OutBlk, 1);
    EXPECT_EQ(dlg.OutOfs, -1);
    EXPECT_FALSE(MapDlgOkEnabled(dlg));

    CMapDlg unmapped{"Map Rack 01 Manually", 10, 10, -1, -1, -1, -1};
    MapDlgOpen(*model, unmapped);
    EXPECT_EQ(unmapped.Title, "Map Rack 01 Manually");
    EXPECT_EQ(unmapped.InpOfs, -1);
    EXPECT_FALSE(MapDlgOkEnabled(unmapped));
}

TEST(MapDlgRules, AnotherBlockClearsItsSideAndOkNeedsBothOffsets) {
    auto model = MakeEmptyModel();
    CMapDlg dlg{"", 10, 10, 0, 0, 0, 0};
    MapDlgOpen(*model, dlg);
    EXPECT_TRUE(MapDlgOkEnabled(dlg));

    MapDlgChooseBlock(dlg, Dir::Input, 4);
    EXPECT_EQ(dlg.InpBlk, 4);
    EXPECT_EQ(dlg.InpOfs, -1);
    EXPECT_EQ(dlg.OutOfs, 0);
    EXPECT_FALSE(MapDlgOkEnabled(dlg));

    OffsetList inp = MapDlgCandidates(*model, Dir::Input, dlg);
    MapDlgChooseOffset(dlg, Dir::Input, inp, 12);
    EXPECT_EQ(dlg.InpOfs, 12);
    EXPECT_TRUE(MapDlgOkEnabled(dlg));

    MapDlgChooseOffset(dlg, Dir::Output, inp, -1);
    EXPECT_EQ(dlg.OutOfs, -1);
    MapDlgFinish(dlg);
    EXPECT_EQ(dlg.OutBlk, -1);
    EXPECT_EQ(dlg.InpBlk, 4);
}
