/*
 * Drives the rack, partial rack and BT module commands on the fixture's model and checks the
 * tables, masks and mappings left, the boxes shown and the notifications sent. The prompter's
 * scripted answers are taken by successive boxes, and a No leaves model and recorded calls
 * unchanged. SegIndex is rack times 4 plus module group and BtIndex is rack times 16 plus I/O
 * group times 2 plus slot, which gives the item numbers in the notifications.
 */
#include "ModelFixture.h"

using RackEditing = ModelFixture;

namespace {
const RecordedBox kDeleteRack{
    "All Partial Racks at the Selected Rack and any BT Modules will be deleted.\nAre you sure?",
    "Delete Rack", MsgButtons::YesNo, MsgIcon::Warning};
const RecordedBox kDeletePartial{
    "The Selected Rack and any BT Modules will be deleted.\nAre you sure?", "Delete Partial Rack",
    MsgButtons::YesNo, MsgIcon::Warning};
const RecordedBox kDeleteBt{"The selected BT Module will be deleted.\nAre you sure?",
                            "Delete BT Module", MsgButtons::YesNo, MsgIcon::Warning};
const RecordedBox kResizeWarning{
    "One or more Block Transfer Modules will be deleted if this resize operation is "
    "performed.\nAre you sure you want to resize this rack?",
    "Resize Rack Warning", MsgButtons::YesNo, MsgIcon::Warning};
const RecordedBox kResizeOverlap{"Cannot resize rack since it would overlap existing racks",
                                 "Resize Rack Error", MsgButtons::Ok, MsgIcon::Stop};
} // namespace

TEST_F(RackEditing, AddRackBuildsPartialRacksAndRefusesOverlaps) {
    // 03 is an octal literal, rack 3; groups 0-1 and 2-3 together set all eight mask bits, two per
    // module group, and each RackTbl entry sits at its first group with its last group in the low
    // bits (0x81, 0x83).
    EXPECT_EQ(AddRack(m(), 03, 0, 1, notify), "");
    EXPECT_EQ(AddRack(m(), 03, 2, 3, notify), "");
    EXPECT_EQ(m().RackGrpMask[3], 0xFF);
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(3, 0)], 0x81);
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(3, 2)], 0x83);
    EXPECT_EQ(m().SegGrpMask[SegIndex(3, 2)], 0xF0);
    EXPECT_EQ(notify.ModifiedCount, 2);

    notify.Clear();
    // Groups 1-2 reach into both partial racks; a refusal sends no notification at all.
    EXPECT_EQ(AddRack(m(), 03, 1, 2, notify), "AddRack: Rack Overlaps existing Rack");
    EXPECT_TRUE(notify.Calls.empty());
    EXPECT_TRUE(IsUnmapped(RackMap(3))); // a new rack waits to be mapped
    ExpectInvariants();
}

TEST_F(RackEditing, FirstFreeModGrpOffersTheFirstUncoveredModuleGroup) {
    const struct {
        unsigned first, last, expected;
    } cases[] = {{0, 1, 2}, {2, 2, 0}, {0, 3, 3}, {0, 0, 1}, {1, 3, 0}};
    // Each case starts a new model with one partial rack in rack 1; the answer is the first module
    // group left uncovered, and 3 when all four are covered.
    for (const auto& c : cases) {
        model = MakeEmptyModel();
        ASSERT_EQ(AddRack(m(), 1, c.first, c.last, quiet), "");
        EXPECT_EQ(FirstFreeModGrp(m(), 1), c.expected) << c.first << ".." << c.last;
    }
    EXPECT_EQ(FirstFreeModGrp(m(), 2), 0u);
    AddWholeRack(2);
    // On a full rack FirstFreeModGrp gives 3, so adding from there still fails as an overlap.
    EXPECT_EQ(AddRack(m(), 2, FirstFreeModGrp(m(), 2), 3, quiet),
              "AddRack: Rack Overlaps existing Rack");
}

TEST_F(RackEditing, DeletingTheOnlyPartialRackUnmapsTheRackAndItsModules) {
    ASSERT_EQ(AddRack(m(), 2, 0, 1, quiet), "");
    // BtIndex(2, 3, 1) is 2*16 + 3*2 + 1 = 39; I/O group 3 lies in module group 1, inside the
    // partial rack.
    DefineBt(BtIndex(2, 3, 1), 5, 6);
    m().CfgDataTbl[BtIndex(2, 3, 1)][0] = 0x1234;
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");

    prompter.Script({MsgAnswer::Yes});
    DeletePartialRackCommand(m(), SegIndex(2, 0), prompter, notify);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{kDeletePartial});
    EXPECT_TRUE(IsUnmapped(RackMap(2)));
    EXPECT_TRUE(IsUnmapped(BtMap(BtIndex(2, 3, 1))));
    EXPECT_FALSE(IsBtPresent(m(), BtIndex(2, 3, 1)));
    // The record and its words stay for a later definition in that slot.
    EXPECT_EQ(m().Cfg.BtMod[BtIndex(2, 3, 1)].BtrLen, 5);
    EXPECT_EQ(m().CfgDataTbl[BtIndex(2, 3, 1)][0], 0x1234);
    // The module's item 39 goes before the partial rack's item 8 (SegIndex(2, 0)), and the rack's
    // own item 2 goes too, since this was its only partial rack.
    EXPECT_EQ(notify.Calls, (std::vector<std::string>{"MarkModified", "DeleteModuleItem(39)",
                                                      "DeletePartialRackItem(8)",
                                                      "DeleteRackItem(2)", "UpdateRootLabel"}));
    // A 250-word request fits input block 0 at offset 0 only, so one candidate shows the block is
    // wholly free again.
    EXPECT_EQ(FreeOffsetList(m(), Dir::Input, 0, 250).Count, 1u);
    ExpectInvariants();
}

TEST_F(RackEditing, DeletingOneOfTwoPartialRacksKeepsTheRacksMapping) {
    ASSERT_EQ(AddRack(m(), 2, 0, 1, quiet), "");
    ASSERT_EQ(AddRack(m(), 2, 2, 3, quiet), "");
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    // Called without a prompter, so no box is shown; groups 0-1 remain (0x0F), and the rack's
    // label is updated instead of its item deleted.
    DeletePartialRack(m(), SegIndex(2, 2), notify);
    EXPECT_FALSE(IsUnmapped(RackMap(2)));
    EXPECT_EQ(m().RackGrpMask[2], 0x0F);
    EXPECT_EQ(notify.Calls, (std::vector<std::string>{"MarkModified", "DeletePartialRackItem(10)",
                                                      "UpdateRackLabel(2)", "UpdateRootLabel"}));
    ExpectInvariants();
}

TEST_F(RackEditing, DeleteRackAsksOnceThenRemovesEveryPartialRack) {
    ASSERT_EQ(AddRack(m(), 4, 0, 0, quiet), "");
    ASSERT_EQ(AddRack(m(), 4, 2, 3, quiet), "");
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");

    prompter.Script({MsgAnswer::No});
    DeleteRack(m(), 4, prompter, notify);
    EXPECT_EQ(m().RackGrpMask[4], 0xF3);
    EXPECT_TRUE(notify.Calls.empty());

    prompter.Script({MsgAnswer::Yes});
    DeleteRack(m(), 4, prompter, notify);
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{kDeleteRack, kDeleteRack}));
    EXPECT_EQ(m().RackGrpMask[4], 0);
    EXPECT_TRUE(IsUnmapped(RackMap(4)));
    // 16 and 18 are SegIndex(4, 0) and SegIndex(4, 2); a single Yes removes both.
    EXPECT_TRUE(notify.Contains("DeletePartialRackItem(16)"));
    EXPECT_TRUE(notify.Contains("DeletePartialRackItem(18)"));
    EXPECT_TRUE(notify.Contains("DeleteRackItem(4)"));
    ExpectInvariants();
}

TEST_F(RackEditing, DeleteBtModuleFreesItsWordsAndZeroesItsConfiguration) {
    AddWholeRack(0);
    DefineBt(BtIndex(0, 1, 1), 10, 3);
    m().CfgDataTbl[BtIndex(0, 1, 1)][63] = 7;
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");

    // One answer per call: the first call takes No and keeps the module, the second takes Yes.
    prompter.Script({MsgAnswer::No, MsgAnswer::Yes});
    DeleteBtModule(m(), BtIndex(0, 1, 1), prompter, notify);
    EXPECT_TRUE(IsBtPresent(m(), BtIndex(0, 1, 1)));
    DeleteBtModule(m(), BtIndex(0, 1, 1), prompter, notify);
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{kDeleteBt, kDeleteBt}));
    EXPECT_FALSE(IsBtPresent(m(), BtIndex(0, 1, 1)));
    EXPECT_TRUE(IsUnmapped(BtMap(BtIndex(0, 1, 1))));
    // Deleting the module itself zeroes its configuration words, here word 63, while deleting a
    // partial rack kept them.
    EXPECT_EQ(m().CfgDataTbl[BtIndex(0, 1, 1)][63], 0);
    EXPECT_EQ(notify.Calls, (std::vector<std::string>{"UpdateModuleLabel(3)", "UpdateRootLabel",
                                                      "MarkModified"}));
    ExpectInvariants();
}

TEST_F(RackEditing, ShrinkingAsksBeforeDroppingModulesOfTheLeavingGroups) {
    AddWholeRack(1);
    // I/O group 5 lies in module group 2, which leaves when groups 0-3 shrink to 0-1; I/O group 1
    // lies in group 0 and stays (BtIndex 26 and 18).
    const unsigned leaving = BtIndex(1, 5, 0);
    const unsigned staying = BtIndex(1, 1, 0);
    DefineBt(leaving, 4, 4);
    DefineBt(staying, 4, 4);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    const MapEntry stayingMap = BtMap(staying);

    prompter.Script({MsgAnswer::No});
    ResizePartialRack(m(), SegIndex(1, 0), 0, 1, prompter, notify);
    EXPECT_EQ(m().RackGrpMask[1], 0xFF);
    EXPECT_TRUE(IsBtPresent(m(), leaving));
    EXPECT_TRUE(notify.Calls.empty());

    prompter.Script({MsgAnswer::Yes});
    ResizePartialRack(m(), SegIndex(1, 0), 0, 1, prompter, notify);
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{kResizeWarning, kResizeWarning}));
    EXPECT_EQ(m().RackGrpMask[1], 0x0F);
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(1, 0)], 0x81);
    EXPECT_FALSE(IsBtPresent(m(), leaving));
    EXPECT_TRUE(IsUnmapped(BtMap(leaving)));
    // MapEntry is four bytes, so this compares the staying module's whole mapping.
    EXPECT_EQ(std::memcmp(&BtMap(staying), &stayingMap, 4), 0);
    EXPECT_FALSE(IsUnmapped(RackMap(1)));
    // The notifications include deleting the staying module's item 18 and inserting partial rack
    // item 4, while its mapping is kept.
    EXPECT_TRUE(notify.Contains("DeleteModuleItem(" + std::to_string(staying) + ")"));
    EXPECT_TRUE(notify.Contains("InsertPartialRackItem(4)"));
    ExpectInvariants();
}

TEST_F(RackEditing, MovingWithoutOverlapDropsEveryModuleOfTheOldGroups) {
    ASSERT_EQ(AddRack(m(), 6, 0, 1, quiet), "");
    DefineBt(BtIndex(6, 0, 0), 1, 1);
    DefineBt(BtIndex(6, 3, 1), 1, 1);
    ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
    prompter.Script({MsgAnswer::Yes});
    // Groups 0-1 and 2-3 share no group, so both modules go, from I/O groups 0 and 3, and the
    // RackTbl entry moves from SegIndex 24 to 26.
    ResizePartialRack(m(), SegIndex(6, 0), 2, 3, prompter, notify);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{kResizeWarning});
    EXPECT_FALSE(IsBtPresent(m(), BtIndex(6, 0, 0)));
    EXPECT_FALSE(IsBtPresent(m(), BtIndex(6, 3, 1)));
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(6, 0)], 0);
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(6, 2)], 0x83);
    EXPECT_FALSE(
        IsUnmapped(RackMap(6))); // the rack keeps its place even though its only partial rack moved
    EXPECT_TRUE(notify.Contains("InsertPartialRackItem(26)"));
    ExpectInvariants();
}

TEST_F(RackEditing, ResizeIntoAnotherPartialRackIsRefusedAndSameSizeDoesNothing) {
    ASSERT_EQ(AddRack(m(), 1, 0, 1, quiet), "");
    ASSERT_EQ(AddRack(m(), 1, 2, 2, quiet), "");
    prompter.Script({MsgAnswer::Ok});
    // Groups 0-2 would reach the partial rack at group 2, giving a Stop box with OK only; the
    // second call asks for the current size 0-1 and shows nothing.
    ResizePartialRack(m(), SegIndex(1, 0), 0, 2, prompter, notify);
    ResizePartialRack(m(), SegIndex(1, 0), 0, 1, prompter, notify);
    EXPECT_EQ(prompter.Boxes, std::vector<RecordedBox>{kResizeOverlap});
    EXPECT_TRUE(notify.Calls.empty());
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(1, 0)], 0x81);
    ExpectInvariants();
}

TEST_F(RackEditing, GrowingWithoutModulesAsksNothing) {
    ASSERT_EQ(AddRack(m(), 1, 1, 1, quiet), "");
    DefineBt(BtIndex(1, 2, 0), 1, 1);
    // Growing group 1 to 0-3 moves the entry to SegIndex(1, 0) as 0x83 and keeps the module in I/O
    // group 2; no module leaves, so no box.
    ResizePartialRack(m(), SegIndex(1, 1), 0, 3, prompter, notify);
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(m().RackGrpMask[1], 0xFF);
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(1, 1)], 0);
    EXPECT_EQ(m().Cfg.RackTbl[SegIndex(1, 0)], 0x83);
    EXPECT_TRUE(IsBtPresent(m(), BtIndex(1, 2, 0)));
    ExpectInvariants();
}
