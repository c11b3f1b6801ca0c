/*
 * Tests the Add Rack dialog's helpers: the texts for rack and group entries, the start/end check,
 * the preset each command opens with, and applying the dialog to the model. Racks are shown as two
 * octal digits. Module group m lists start group 2m and end group 2m+1.
 */
#include "CAddRackDlg.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"

#include <gtest/gtest.h>

TEST(CAddRackDlg, EntryTextsAreOctalRacksAndTheGroupsOfEachModuleGroup) {
    EXPECT_EQ(RackEntryText(0), "00");
    EXPECT_EQ(RackEntryText(7), "07");
    // Rack 8 is shown in octal as "10", and rack 62 as "76".
    EXPECT_EQ(RackEntryText(8), "10");
    EXPECT_EQ(RackEntryText(62), "76");
    const char* starts[] = {"0", "2", "4", "6"};
    const char* ends[] = {"1", "3", "5", "7"};
    for (unsigned m = 0; m < 4; ++m) {
        EXPECT_EQ(StartGrpEntryText(m), starts[m]);
        EXPECT_EQ(EndGrpEntryText(m), ends[m]);
    }
}

// Equal start and end are accepted; only a start after the end is refused.
TEST(CAddRackDlg, RefusesOnlyAStartAfterTheEnd) {
    struct Case {
        unsigned first, last;
        const char* message;
    } cases[] = {
        {0, 3, ""},
        {2, 2, ""}, // Start Grp "4", End Grp "5": module group 2 alone
        {3, 3, ""},
        {3, 0, "Start group must be less than end group"}, // "6" .. "1"
        {1, 0, "Start group must be less than end group"},
    };
    for (const Case& c : cases) {
        CAddRackDlg dlg{5, c.first, c.last, true};
        EXPECT_EQ(CheckAddRackDlg(dlg), c.message) << c.first << ".." << c.last;
    }
}

TEST(CAddRackDlg, EachCommandOpensItWithItsPreset) {
    auto model = MakeEmptyModel();
    NullNotifications quiet;
    ASSERT_EQ(AddRack(*model, 3, 0, 1, quiet), "");

    CAddRackDlg root = AddRackDlgForRoot();
    EXPECT_EQ(root.Rack, 0u);
    EXPECT_EQ(root.FirstModGrp, 0u);
    EXPECT_EQ(root.LastModGrp, 0u);
    EXPECT_TRUE(root.RackSelectable);

    // Opened from rack 3, whose partial rack covers module groups 0..1, the dialog presets module
    // group 2 and fixes the rack.
    CAddRackDlg partial = AddRackDlgForRack(*model, 3);
    EXPECT_EQ(partial.Rack, 3u);
    EXPECT_EQ(partial.FirstModGrp, 2u);
    EXPECT_EQ(partial.LastModGrp, 2u);
    EXPECT_FALSE(partial.RackSelectable);

    // A segment index is rack × 4 plus the first module group, and resizing opens with that
    // segment's current range.
    CAddRackDlg resize = ResizeRackDlgFor(*model, 3 * 4 + 0);
    EXPECT_EQ(resize.Rack, 3u);
    EXPECT_EQ(resize.FirstModGrp, 0u);
    EXPECT_EQ(resize.LastModGrp, 1u);
    EXPECT_FALSE(resize.RackSelectable);
}

TEST(CAddRackDlg, AddingInsertsTheTreeItemOrShowsTheOverlap) {
    auto model = MakeEmptyModel();
    RecordingPrompter prompter;
    RecordingNotifications notify;

    // 010 is an octal literal, rack 8, so the new segment is 8 × 4 + 1 = 33.
    ApplyAddRackDlg(*model, CAddRackDlg{010, 1, 2, true}, prompter, notify);
    EXPECT_TRUE(notify.Contains("InsertPartialRackItem(33)"));
    EXPECT_EQ(model->Cfg.RackTbl[33], 0x82);
    EXPECT_TRUE(prompter.Boxes.empty());

    notify.Clear();
    prompter.Script({MsgAnswer::Ok});
    // Module groups 2..3 overlap the existing 1..2, so the add is refused with a Stop box. Segment
    // 34 stays empty.
    ApplyAddRackDlg(*model, CAddRackDlg{010, 2, 3, true}, prompter, notify);
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"AddRack: Rack Overlaps existing Rack",
                                              "Add Rack Error", MsgButtons::Ok, MsgIcon::Stop}));
    EXPECT_FALSE(notify.Contains("InsertPartialRackItem(34)"));
    EXPECT_EQ(model->Cfg.RackTbl[34], 0);
    EXPECT_EQ(CheckModelInvariants(*model), "");
}
