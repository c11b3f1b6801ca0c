/*
 * Tests how a remote I/O configuration model maps racks and BT modules into input blocks of 250
 * words and output blocks of 248 words. It covers automatic first-fit mapping, free-offset lists,
 * manual mapping through a dialog callback, clearing and remapping behind yes/no prompts, and
 * rebuilding derived tables from a loaded image. Tests edit the fixture's model through m(), add
 * items with AddWholeRack and DefineBt, and pass prompter, notify or quiet to record or drop
 * prompts and shell callbacks. ExpectInvariants and CheckModelInvariants check that the word
 * occupancy still agrees with the stored mappings.
 */
#include "ModelFixture.h"

#include <random>

using BlockMapping = ModelFixture;

// Two racks mapped onto an empty model lie side by side at the start of block 0 in both
// directions. The whole pass raises a single modification notice, not one per rack.
TEST_F(BlockMapping, TwoWholeRacksTakeTheFirstWordsOfBlockZero) {
    AddWholeRack(0);
    AddWholeRack(1);
    ASSERT_EQ(MapAllUnassigned(m(), notify), "");
    EXPECT_EQ(std::memcmp(&RackMap(0), "\x00\x00\x00\x00", 4), 0);
    // Rack 01 starts right after the ten words of rack 00, in each direction.
    EXPECT_EQ(std::memcmp(&RackMap(1), "\x00\x0A\x00\x0A", 4), 0);
    EXPECT_EQ(notify.ModifiedCount, 1);
    ExpectInvariants();
}

TEST_F(BlockMapping, RacksFillInputBlocksOfTwoHundredFiftyAndOutputBlocksOfTwoHundredFortyEight) {
    // With ten words per rack, input block 0 takes 25 racks exactly (25 × 10 = 250), so rack 25
    // starts block 1. Output block 0 stops after 24 racks, because the eight words left there are
    // too few for rack 24.
    for (unsigned r = 0; r < 26; ++r) {
        AddWholeRack(r);
    }
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    EXPECT_EQ(RackMap(24).InpBlk, 0);
    EXPECT_EQ(RackMap(24).InpOfs, 240);
    EXPECT_EQ(RackMap(25).InpBlk, 1);
    EXPECT_EQ(RackMap(25).InpOfs, 0);
    EXPECT_EQ(RackMap(23).OutBlk, 0);
    EXPECT_EQ(RackMap(23).OutOfs, 230);
    EXPECT_EQ(RackMap(24).OutBlk, 1); // 24 racks use 240 of 248 output words
    EXPECT_EQ(RackMap(24).OutOfs, 0);
    ExpectInvariants();
}

TEST_F(BlockMapping, LongModuleTakesTheFirstBlockWithRoomWhileShortOnesFillTheGaps) {
    MarkRange(m(), Dir::Input, 200, 0, 0); // only 50 words left in input block 0
    BlockPlace place;
    // The 50 free words of block 0 cannot hold 66, so first fit goes on to offset 0 of block 1.
    ASSERT_TRUE(PlaceFirstFit(m(), Dir::Input, 66, place));
    EXPECT_EQ(place.Block, 1);
    EXPECT_EQ(place.Offset, 0);
    // Each search starts again from block 0, so a short range still fills the gap at word 200.
    ASSERT_TRUE(PlaceFirstFit(m(), Dir::Input, 2, place));
    EXPECT_EQ(place.Block, 0);
    EXPECT_EQ(place.Offset, 200);
    // A range one word longer than a whole block fits in no block and the call returns false.
    EXPECT_FALSE(PlaceFirstFit(m(), Dir::Input, 251, place));
    EXPECT_FALSE(PlaceFirstFit(m(), Dir::Output, 249, place));
}

// Module (0,3,1) is defined first but mapped after (0,1,0), so the mapper orders modules by index
// and not by the order they were defined.
TEST_F(BlockMapping, BtModulesArePlacedAfterRacksInBtIndexOrderInputsThenOutputs) {
    AddWholeRack(0);
    DefineBt(BtIndex(0, 3, 1), 0, 4); // 2 input words, 6 output words
    DefineBt(BtIndex(0, 1, 0), 64, 8);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    // The first module follows the rack's ten words in both directions.
    EXPECT_EQ(std::memcmp(&BtMap(BtIndex(0, 1, 0)), "\x00\x0A\x00\x0A", 4), 0);
    EXPECT_EQ(std::memcmp(&BtMap(BtIndex(0, 3, 1)), "\x00\x4C\x00\x14", 4), 0);
    ExpectInvariants();
}

// For each direction, either the racks or the module run out of room. The first failure's text is
// returned and whatever was placed before it keeps its mapping.
TEST_F(BlockMapping, FullBlocksStopTheMappingAndKeepWhatWasPlaced) {
    const struct {
        Dir dir;
        bool rackFails;
        const char* text;
    } cases[] = {
        {Dir::Input, true, "Allocate Rack: Unable to map Scheduled Input Address"},
        {Dir::Output, true, "Allocate Rack: Unable to map Scheduled Output Address"},
        {Dir::Input, false, "Allocate BT Module: Unable to map Scheduled Input Address"},
        {Dir::Output, false, "Allocate BT Module: Unable to map Scheduled Output Address"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh model so no occupancy carries over from the fixture or from
        // earlier cases.
        auto model2 = MakeEmptyModel();
        RioConfigModel& mm = *model2;
        ASSERT_EQ(AddRack(mm, 0, 0, 3, quiet), "");
        ASSERT_EQ(AddRack(mm, 1, 0, 3, quiet), "");
        // The module at rack 1, group 0, slot 0 is made present directly on this model's image.
        std::strcpy(mm.Cfg.BtMod[BtIndex(1, 0, 0)].Type, "X");
        mm.Cfg.BtMod[BtIndex(1, 0, 0)].BtFlags = BtFlagPresent;
        // Leave room for exactly one rack, or for the racks and not the module.
        const unsigned words = BlockWords(c.dir);
        // Ten free words hold only rack 00, so rack 01 fails. Twenty hold both racks and leave
        // none for the module.
        const unsigned leave = c.rackFails ? 10 : 20;
        for (unsigned b = 0; b < BlockCount; ++b) {
            // Only the direction under test is filled: block 0 up to its last leave words, and
            // every other block completely.
            MarkRange(mm, c.dir, b == 0 ? words - leave : words, b, 0);
        }
        EXPECT_EQ(MapAllUnassigned(mm, quiet), c.text);
        const MapEntry& first = mm.Cfg.RackMapTbl[0];
        // Rack 00 was placed before the failure and stays mapped.
        EXPECT_NE(c.dir == Dir::Input ? first.InpBlk : first.OutBlk, NotMapped) << c.text;
    }
}

TEST_F(BlockMapping, FreeOffsetListOffersEveryFreeStart) {
    // A 10-word range can start at offsets 0 through 240 of a 250-word input block, which gives
    // 241 starts.
    OffsetList inp = FreeOffsetList(m(), Dir::Input, 0, 10);
    ASSERT_EQ(inp.Count, 241u);
    EXPECT_EQ(inp.Offsets[0], 0);
    EXPECT_EQ(inp.Offsets[240], 240);
    // Block 14 is the last valid block. A 248-word output block offers 248 - 10 + 1 = 239 starts.
    EXPECT_EQ(FreeOffsetList(m(), Dir::Output, 14, 10).Count, 239u);
    // Blocks below 0 or above 14 offer no starts at all.
    EXPECT_EQ(FreeOffsetList(m(), Dir::Input, -1, 10).Count, 0u);
    EXPECT_EQ(FreeOffsetList(m(), Dir::Input, 15, 10).Count, 0u);

    MarkRange(m(), Dir::Input, 10, 3, 100); // words 100..109
    OffsetList around = FreeOffsetList(m(), Dir::Input, 3, 10);
    // Any start from 91 to 109 would overlap words 100..109. That removes 19 of the 241 starts, so
    // the list jumps from 90 to 110.
    EXPECT_EQ(around.Count, 241u - 19u);
    EXPECT_EQ(around.Offsets[90], 90);
    EXPECT_EQ(around.Offsets[91], 110);
}

// Only the first unmapped item is named: the rack's input, then its output, then the module's
// input, then its output. Numbers are shown with two digits.
TEST_F(BlockMapping, CheckAllMappedNamesRacksFirstThenModulesInputBeforeOutput) {
    EXPECT_EQ(CheckAllMapped(m()), "");
    AddWholeRack(7);
    DefineBt(BtIndex(7, 2, 1), 4, 4);
    EXPECT_EQ(CheckAllMapped(m()), "Rack 07 Input Not Mapped");
    // Any block value other than the unmapped marker counts as mapped; the offset is not looked at
    // here.
    RackMap(7).InpBlk = 0;
    EXPECT_EQ(CheckAllMapped(m()), "Rack 07 Output Not Mapped");
    RackMap(7).OutBlk = 0;
    EXPECT_EQ(CheckAllMapped(m()), "BT Module 07 2 1 Input Not Mapped");
    BtMap(BtIndex(7, 2, 1)).InpBlk = 1;
    EXPECT_EQ(CheckAllMapped(m()), "BT Module 07 2 1 Output Not Mapped");
    BtMap(BtIndex(7, 2, 1)).OutBlk = 1;
    EXPECT_EQ(CheckAllMapped(m()), "");
}

TEST_F(BlockMapping, BlocksInUseCountsEitherDirection) {
    // One marked word in either direction puts a block in use, even the last output word, 247.
    MarkRange(m(), Dir::Output, 1, 4, 247);
    MarkRange(m(), Dir::Input, 1, 9, 0);
    ComputeBlocksInUse(m());
    for (unsigned b = 0; b < BlockCount; ++b) {
        EXPECT_EQ(m().BlockInUse[b], b == 4 || b == 9) << b;
    }
}

TEST_F(BlockMapping, MenuQuestionsGuardEveryClear) {
    AddWholeRack(0);
    DefineBt(BtIndex(0, 0, 0), 4, 6);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");

    // Answering No to each of the four prompts must leave every mapping in place and raise no
    // notification. The boxes' texts, captions, buttons and icons are checked in order.
    prompter.Script({MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No});
    ClearAllMappingsCommand(m(), prompter, notify);
    RemapAll(m(), prompter, notify);
    ClearRackMap(m(), 0, prompter, notify);
    ClearBtModMap(m(), BtIndex(0, 0, 0), prompter, notify);
    EXPECT_TRUE(notify.Calls.empty());
    EXPECT_FALSE(IsUnmapped(RackMap(0)));
    const std::vector<RecordedBox> expected = {
        {"ALL existing mappings will be cleared.\nAre you sure?", "Clear ALL Mappings",
         MsgButtons::YesNo, MsgIcon::Warning},
        {"ALL existing mappings will be cleared and all data will be re-mapped.\nAre you sure?",
         "Remap All", MsgButtons::YesNo, MsgIcon::Warning},
        {"All mappings for this Rack will be cleared.\nAre you sure?", "Clear Rack Map",
         MsgButtons::YesNo, MsgIcon::Warning},
        {"All mappings for this BT Module will be cleared.\nAre you sure?", "Clear BT Module Map",
         MsgButtons::YesNo, MsgIcon::Warning},
    };
    EXPECT_EQ(prompter.Boxes, expected);
}

TEST_F(BlockMapping, ClearingFreesExactlyTheItemsWords) {
    AddWholeRack(0);
    DefineBt(BtIndex(0, 0, 0), 4, 6);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");

    prompter.Script({MsgAnswer::Yes});
    // Clearing a module frees only its own words; the rack's mapping and occupancy stay.
    ClearBtModMap(m(), BtIndex(0, 0, 0), prompter, notify);
    EXPECT_TRUE(IsUnmapped(BtMap(BtIndex(0, 0, 0))));
    EXPECT_FALSE(IsUnmapped(RackMap(0)));
    EXPECT_EQ(notify.Calls, (std::vector<std::string>{"UpdateModuleLabel(0)", "UpdateRootLabel",
                                                      "MarkModified"}));
    ExpectInvariants();

    prompter.Script({MsgAnswer::Yes});
    notify.Clear();
    // A rack reports through its rack label instead of a module label, followed by the same root
    // label update and modification mark.
    ClearRackMap(m(), 0, prompter, notify);
    EXPECT_TRUE(IsUnmapped(RackMap(0)));
    EXPECT_EQ(notify.Calls,
              (std::vector<std::string>{"UpdateRackLabel(0)", "UpdateRootLabel", "MarkModified"}));
    ExpectInvariants();
}

TEST_F(BlockMapping, RemapAllPacksTheBlocksAgain) {
    AddWholeRack(0);
    AddWholeRack(1);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    prompter.Script({MsgAnswer::Yes});
    ClearRackMap(m(), 0, prompter, quiet); // rack 01 stays at offset 10
    prompter.Script({MsgAnswer::Yes});
    // Remap All clears every mapping and maps again in rack order, so rack 00 returns to offset 0
    // ahead of rack 01.
    RemapAll(m(), prompter, notify);
    EXPECT_EQ(std::memcmp(&RackMap(1), "\x00\x0A\x00\x0A", 4), 0);
    EXPECT_EQ(std::memcmp(&RackMap(0), "\x00\x00\x00\x00", 4), 0);
    EXPECT_TRUE(notify.Contains("RefreshTreeLabels"));
    ExpectInvariants();
}

TEST_F(BlockMapping, AutoMapShowsItsFailureCaptionedMapAll) {
    AddWholeRack(0);
    // Every input block is filled, so the rack's input cannot be placed.
    for (unsigned b = 0; b < BlockCount; ++b) {
        MarkRange(m(), Dir::Input, 250, b, 0);
    }
    prompter.Script({MsgAnswer::Ok});
    // The command shows the text from the failed mapping in a Stop box captioned "Map All".
    AutoMapCommand(m(), prompter, notify);
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0],
              (RecordedBox{"Allocate Rack: Unable to map Scheduled Input Address", "Map All",
                           MsgButtons::Ok, MsgIcon::Stop}));
}

TEST_F(BlockMapping, ManualMapOffersTheItemsOwnPlaceAndAppliesTheChoice) {
    AddWholeRack(3);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    CMapDlg seen;
    // For a mapped rack, the dialog opens with its current place and lengths. While the callback
    // runs, the rack's own words count as free, so all 241 starts are offered.
    MapRackManually(
        m(), 3,
        [&](CMapDlg& dlg) {
            seen = dlg;
            // Its own words are offered as free while the dialog is open.
            EXPECT_EQ(FreeOffsetList(m(), Dir::Input, 0, 10).Count, 241u);
            dlg.InpBlk = 2;
            dlg.InpOfs = 17;
            return true;
        },
        notify);
    EXPECT_EQ(seen.Title, "Map Rack 03 Manually");
    EXPECT_EQ(seen.InpBlk, 0);
    EXPECT_EQ(seen.InpOfs, 0);
    EXPECT_EQ(seen.InpLen, 10u);
    // The input moves to block 2, offset 17, and the output keeps its place.
    EXPECT_EQ(std::memcmp(&RackMap(3), "\x02\x11\x00\x00", 4), 0);
    // After a manual map the modification mark comes first, before the label updates; when
    // clearing, the order is reversed.
    EXPECT_EQ(notify.Calls,
              (std::vector<std::string>{"MarkModified", "UpdateRackLabel(3)", "UpdateRootLabel"}));
    ExpectInvariants();
}

TEST_F(BlockMapping, ManualMapCancelledOrUnchangedChangesNothing) {
    AddWholeRack(0);
    DefineBt(BtIndex(0, 5, 1), 6, 0);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    const MapEntry before = BtMap(BtIndex(0, 5, 1));

    // Four answers must each leave the module's mapping and the modified state untouched: Cancel,
    // OK with no change, a start already used by rack 00, and a missing output block.
    const std::function<bool(CMapDlg&)> answers[] = {
        [](CMapDlg&) { return false; }, // Cancel
        [](CMapDlg&) { return true; },  // OK on the same place
        [](CMapDlg& d) {
            d.InpOfs = 0;
            return true;
        }, // occupied by rack 00: refused
        [](CMapDlg& d) {
            d.OutBlk = -1;
            return true;
        }, // incomplete
    };
    for (const auto& answer : answers) {
        notify.Clear();
        CMapDlg seen;
        MapBtModManually(
            m(), BtIndex(0, 5, 1),
            [&](CMapDlg& dlg) {
                seen = dlg;
                return answer(dlg);
            },
            notify);
        // The title names the module by rack, group and slot, with R, G and S prefixes.
        EXPECT_EQ(seen.Title, "Map BT Module R00 G5 S1 Manually");
        EXPECT_EQ(seen.InpLen, 8u);
        EXPECT_EQ(seen.OutLen, 2u);
        // All four bytes are compared with the copy taken before the dialog opened.
        EXPECT_EQ(std::memcmp(&BtMap(BtIndex(0, 5, 1)), &before, 4), 0);
        EXPECT_FALSE(notify.Contains("MarkModified"));
        ExpectInvariants();
    }
}

// An unmapped rack opens with -1, meaning no choice, in its block and offset fields. An unmapped
// module opens at block 0, offset 0.
TEST_F(BlockMapping, ManualMapStartsUnmappedRacksWithoutChoiceAndModulesAtBlockZero) {
    AddWholeRack(0);
    DefineBt(BtIndex(0, 0, 0), 1, 1);
    CMapDlg rackDlg, btDlg;
    MapRackManually(
        m(), 0,
        [&](CMapDlg& d) {
            rackDlg = d;
            return false;
        },
        quiet);
    MapBtModManually(
        m(), 0,
        [&](CMapDlg& d) {
            btDlg = d;
            return false;
        },
        quiet);
    EXPECT_EQ(rackDlg.InpBlk, -1);
    EXPECT_EQ(rackDlg.OutOfs, -1);
    EXPECT_EQ(btDlg.InpBlk, 0);
    EXPECT_EQ(btDlg.OutOfs, 0);
    ExpectInvariants();
}

class RebuildDerived : public ModelFixture {
  protected:
    // Runs the rebuild on the fixture's model with recorded notifications and returns its error
    // text, which is empty on success.
    std::string Rebuild() { return RebuildDerivedTables(m(), notify); }
};

// The rebuild derives the group masks from the segment codes and zeroes the reserved field.
// Entries for racks or modules that do not exist are unmapped by setting their block bytes to the
// unmapped value, with offsets kept. Success raises a single modification notice.
TEST_F(RebuildDerived, RebuildsMasksAndOccupancyFromTheImage) {
    m().Cfg.RackTbl[SegIndex(5, 0)] = 0x81;
    m().Cfg.RackTbl[SegIndex(5, 2)] = 0x83;
    RackMap(5) = {1, 20, 2, 30};
    DefineBt(BtIndex(5, 6, 1), 3, 4);
    BtMap(BtIndex(5, 6, 1)) = {1, 0, 2, 0};
    BtMap(BtIndex(9, 0, 0)) = {3, 7, 3, 9}; // no module there: unmapped
    RackMap(9) = {4, 5, 4, 6};              // no rack there: unmapped
    m().Cfg.Reserved2 = 0xDEADBEEF;
    ASSERT_EQ(Rebuild(), "");
    EXPECT_EQ(m().RackGrpMask[5], 0xFF);
    EXPECT_EQ(m().SegGrpMask[SegIndex(5, 2)], 0xF0);
    EXPECT_EQ(m().Cfg.Reserved2, 0u);
    // Unmapped as the tool unmaps: the block bytes only.
    EXPECT_EQ(std::memcmp(&BtMap(BtIndex(9, 0, 0)), "\xFF\x07\xFF\x09", 4), 0);
    EXPECT_EQ(std::memcmp(&RackMap(9), "\xFF\x05\xFF\x06", 4), 0);
    // Only the modification mark is raised; the rebuild updates no labels.
    EXPECT_EQ(notify.Calls, std::vector<std::string>{"MarkModified"});
    ExpectInvariants();
}

// Baud code 7 and modes 9 and 255 come through the rebuild unchanged.
TEST_F(RebuildDerived, KeepsCodesBeyondTheKnownOnesAsTheModuleSentThem) {
    m().Cfg.RackTbl[0] = 0x83;
    DefineBt(0, 1, 1);
    DefineBt(1, 1, 1);
    m().Cfg.BaudCode = 7;
    m().Cfg.BtMod[0].Mode = 9;
    m().Cfg.BtMod[1].Mode = 255;
    ASSERT_EQ(Rebuild(), "");
    EXPECT_EQ(m().Cfg.BaudCode, 7);
    EXPECT_EQ(m().Cfg.BtMod[0].Mode, 9);
    EXPECT_EQ(m().Cfg.BtMod[1].Mode, 255);
}

// A name that fills its whole field with no terminator is cut to one less than the field size: 31
// characters for the name and 15 for the type.
TEST_F(RebuildDerived, CutsNamesThatFillTheirWholeField) {
    std::memset(m().Cfg.TelvaName, 'N', sizeof m().Cfg.TelvaName);
    m().Cfg.RackTbl[0] = 0x83;
    DefineBt(0, 1, 1);
    std::memset(m().Cfg.BtMod[0].Type, 'T', sizeof m().Cfg.BtMod[0].Type);
    ASSERT_EQ(Rebuild(), "");
    EXPECT_EQ(std::string(m().Cfg.TelvaName), std::string(31, 'N'));
    EXPECT_EQ(std::string(m().Cfg.BtMod[0].Type), std::string(15, 'T'));
}

// Each case damages an empty model in one way and expects the text naming the first bad entry.
// Rack numbers in some texts are octal, so rack 8 reads "Rack 10".
TEST_F(RebuildDerived, RefusesInconsistentImagesNamingTheFirstBadEntry) {
    struct Case {
        const char* what;
        std::function<void(ModelFixture&)> damage;
        const char* text;
    };
    const Case cases[] = {
        {"overlap",
         [](ModelFixture& f) {
             f.m().Cfg.RackTbl[SegIndex(5, 0)] = 0x81;
             f.m().Cfg.RackTbl[SegIndex(5, 1)] = 0x83;
         },
         "ERROR: Rack 5 I/O Group overlap @ 2"},
        {"end before start", [](ModelFixture& f) { f.m().Cfg.RackTbl[SegIndex(9, 2)] = 0x81; },
         "ERROR: Rack 9 EndModGrp(1) < ModGrp(2)"},
        {"block above 14",
         [](ModelFixture& f) {
             f.m().Cfg.RackTbl[SegIndex(8, 0)] = 0x83;
             // Block 15 lies past the last block, 14.
             f.RackMap(8) = {15, 0, 0, 0};
         },
         "ERROR: Rack 10 Input Map (Block 15 Offset 0) outside its Block"},
        {"range past block",
         [](ModelFixture& f) {
             f.m().Cfg.RackTbl[SegIndex(8, 0)] = 0x83;
             // Ten output words from offset 239 would run past the 248-word block.
             f.RackMap(8) = {0, 0, 0, 239};
         },
         "ERROR: Rack 10 Output Map (Block 0 Offset 239) outside its Block"},
        {"overlapping ranges",
         [](ModelFixture& f) {
             f.m().Cfg.RackTbl[SegIndex(1, 0)] = 0x83;
             f.RackMap(1) = {0, 0, 0, 0};
             f.DefineBt(BtIndex(1, 0, 0), 2, 2);
             // The module's input at offset 9 overlaps the rack's words 0..9 in block 0.
             f.BtMap(BtIndex(1, 0, 0)) = {0, 9, 1, 0};
         },
         "ERROR: BT Module 01 0 0 Input Map (Block 0 Offset 9) overlaps another Map"},
        {"module without partial rack",
         [](ModelFixture& f) {
             f.m().Cfg.RackTbl[SegIndex(1, 0)] = 0x80;
             f.DefineBt(BtIndex(1, 2, 0), 2, 2);
         },
         "ERROR: BT Module 01 2 0 is outside every Partial Rack"},
        {"length above 64",
         [](ModelFixture& f) {
             f.m().Cfg.RackTbl[SegIndex(1, 0)] = 0x83;
             // 65 exceeds the limit of 64, and the text reports all three lengths.
             f.DefineBt(BtIndex(1, 2, 0), 65, 2);
         },
         "ERROR: BT Module 01 2 0 Length above 64 (BtrLen 65, BtwLen 2, CfgLen 0)"},
    };
    for (const Case& c : cases) {
        // Resetting the fixture's model gives each damage an empty image to start from.
        model = MakeEmptyModel();
        c.damage(*this);
        EXPECT_EQ(Rebuild(), c.text) << c.what;
    }
}

// Random edits, each followed by the invariant check: the occupancy must
// always be exactly the union of the mapped ranges.
TEST_F(BlockMapping, RandomEditsKeepEveryInvariant) {
    // A new seed on every run; SCOPED_TRACE prints it so a failing run can be repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    for (int step = 0; step < 3000; ++step) {
        const unsigned rack = pick(RackCount);
        switch (pick(7)) {
        case 0: {
            // The start group is 0..3 and the end group is drawn from start..3, so the start never
            // comes after the end.
            unsigned s = pick(4);
            (void)AddRack(m(), rack, s, s + pick(4 - s), quiet);
            break;
        }
        case 1: {
            unsigned bt = BtIndex(rack, pick(8), pick(2));
            // A module is defined only in a group its rack covers, and only if none is present
            // there yet.
            if (m().RackGrpMask[rack] & (1u << BtIoGroup(bt)) && !IsBtPresent(m(), bt)) {
                DefineBt(bt, pick(65), pick(65));
            }
            break;
        }
        case 2:
            (void)MapAllUnassigned(m(), quiet);
            break;
        case 3: {
            unsigned seg = SegIndex(rack, pick(4));
            if (m().Cfg.RackTbl[seg]) {
                unsigned s = pick(4);
                prompter.Script({MsgAnswer::Yes});
                ResizePartialRack(m(), seg, s, s + pick(4 - s), prompter, quiet);
                // Unused scripted answers are dropped so they cannot answer a prompt in a later
                // step.
                prompter.Answers.clear();
            }
            break;
        }
        case 4:
            prompter.Script({pick(2) ? MsgAnswer::Yes : MsgAnswer::No});
            DeleteRack(m(), rack, prompter, quiet);
            break;
        case 5: {
            unsigned bt = BtIndex(rack, pick(8), pick(2));
            if (IsBtPresent(m(), bt)) {
                prompter.Script({MsgAnswer::Yes});
                pick(2) ? DeleteBtModule(m(), bt, prompter, quiet)
                        : ClearBtModMap(m(), bt, prompter, quiet);
            }
            break;
        }
        case 6:
            MapRackManually(
                m(), rack,
                [&](CMapDlg& d) {
                    // Blocks 0..14 are drawn, and offsets come from the free lists. OK is returned
                    // only for a configured rack.
                    d.InpBlk = int(pick(15));
                    d.OutBlk = int(pick(15));
                    OffsetList in = FreeOffsetList(m(), Dir::Input, d.InpBlk, d.InpLen);
                    OffsetList out = FreeOffsetList(m(), Dir::Output, d.OutBlk, d.OutLen);
                    if (!in.Count || !out.Count) {
                        return false;
                    }
                    d.InpOfs = in.Offsets[pick(in.Count)];
                    d.OutOfs = out.Offsets[pick(out.Count)];
                    return IsRackConfigured(m(), rack);
                },
                quiet);
            break;
        }
        // Every step, including one that changed nothing, must leave the invariants intact.
        ASSERT_EQ(CheckModelInvariants(m()), "") << "after step " << step;
    }
}
