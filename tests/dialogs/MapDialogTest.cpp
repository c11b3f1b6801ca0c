/*
 * Tests drive the manual mapping dialog through its four selection lists and OK button. They check
 * which blocks and offset ranges it offers, when OK becomes usable and what Values() hands back
 * after OK or Cancel. Each test builds an empty model and opens MapDialog with a CMapDlg holding a
 * title, input and output word counts and a preselected input block, input offset, output block
 * and output offset, where -1 means none. The last test runs MapRackManually with a runner that
 * drives the dialog, then reads the rack's map entry.
 */
#include "MapDialog.h"
#include "ChangeNotifications.h"
#include "DialogDriving.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"

namespace {
// Pointers to the four selection lists and the OK button, found by object name so a test can both
// drive and inspect them.
struct MapControls {
    QComboBox* InpBlock;
    QComboBox* InpOffset;
    QComboBox* OutBlock;
    QComboBox* OutOffset;
    QPushButton* Ok;
};
// Looks the controls up afresh on each call; the pointers are children of the dialog and are only
// usable while it lives.
MapControls ControlsOf(QDialog& dialog) {
    return {Control<QComboBox>(&dialog, "InpBlock"), Control<QComboBox>(&dialog, "InpOffset"),
            Control<QComboBox>(&dialog, "OutBlock"), Control<QComboBox>(&dialog, "OutOffset"),
            Control<QPushButton>(&dialog, "OK")};
}
} // namespace

TEST(MapDialog, AnUnmappedRackOpensWithNothingChosenAndOkDisabled) {
    auto model = MakeEmptyModel();
    // The two 10s are the input and output word counts, and the four -1s leave both blocks and
    // both offsets unchosen.
    MapDialog dialog(*model, CMapDlg{"Map Rack 03 Manually", 10, 10, -1, -1, -1, -1});
    dialog.show();
    MapControls c = ControlsOf(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Map Rack 03 Manually");
    // Both sides offer the same fifteen blocks, numbered 00 to 14 in two digits, and each offset
    // list stays empty until its block is chosen.
    ASSERT_EQ(c.InpBlock->count(), 15);
    EXPECT_EQ(c.InpBlock->itemText(0), "00");
    EXPECT_EQ(c.OutBlock->itemText(14), "14");
    EXPECT_EQ(c.InpBlock->currentIndex(), -1);
    EXPECT_EQ(c.OutBlock->currentIndex(), -1);
    EXPECT_EQ(c.InpOffset->count(), 0);
    EXPECT_EQ(c.OutOffset->count(), 0);
    EXPECT_FALSE(c.Ok->isEnabled());
}

TEST(MapDialog, AFreeBlockOffers241InputAnd239OutputOffsetsAndBothEnableOk) {
    auto model = MakeEmptyModel();
    MapDialog dialog(*model, CMapDlg{"Map Rack 03 Manually", 10, 10, -1, -1, -1, -1});
    dialog.show();
    MapControls c = ControlsOf(dialog);
    ChooseEntry(c.InpBlock, 3);
    ChooseEntry(c.OutBlock, 3);
    // With ten words, a free input block offers starts 0 to 240 and a free output block starts 0
    // to 238, so the last input range ends at word 249 and the last output range at 247.
    ASSERT_EQ(c.InpOffset->count(), 241);
    ASSERT_EQ(c.OutOffset->count(), 239);
    EXPECT_EQ(c.InpOffset->itemText(0), "0-9");
    EXPECT_EQ(c.InpOffset->itemText(240), "240-249");
    EXPECT_EQ(c.OutOffset->itemText(238), "238-247");
    EXPECT_EQ(c.InpOffset->currentIndex(), -1);
    EXPECT_FALSE(c.Ok->isEnabled());

    // OK stays disabled with only the input offset chosen and enables once the output offset is
    // chosen too.
    ChooseEntry(c.InpOffset, 4);
    EXPECT_FALSE(c.Ok->isEnabled());
    ChooseEntry(c.OutOffset, 0);
    EXPECT_TRUE(c.Ok->isEnabled());
    QTest::mouseClick(c.Ok, Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // On a free block the list index equals the offset, so entry 4 gives InpOfs 4.
    EXPECT_EQ(dialog.Values().InpBlk, 3);
    EXPECT_EQ(dialog.Values().InpOfs, 4);
    EXPECT_EQ(dialog.Values().OutBlk, 3);
    EXPECT_EQ(dialog.Values().OutOfs, 0);
}

TEST(MapDialog, TheCurrentPlaceIsPreselectedAndAnotherBlockClearsIt) {
    auto model = MakeEmptyModel();
    MarkRange(*model, Dir::Input, 12, 1, 0); // words 0..11 of input block 1 are taken
    // Six input and four output words, preselected at input block 1 offset 20 and output block 0
    // offset 0.
    MapDialog dialog(*model, CMapDlg{"Map BT Module R01 G2 S0 Manually", 6, 4, 1, 20, 0, 0});
    dialog.show();
    MapControls c = ControlsOf(dialog);
    EXPECT_EQ(c.InpBlock->currentText(), "01");
    // The taken words 0..11 move the first input entry to 12, so here a list index is not the
    // offset, and 20-25 is found by its value.
    EXPECT_EQ(c.InpOffset->itemText(0), "12-17");
    EXPECT_EQ(c.InpOffset->currentText(), "20-25");
    EXPECT_EQ(c.OutOffset->currentText(), "0-3");
    EXPECT_TRUE(c.Ok->isEnabled());

    // A new input block clears the input offset but keeps the output choice, which disables OK
    // until an offset is picked again.
    ChooseEntry(c.InpBlock, 2);
    EXPECT_EQ(c.InpOffset->currentIndex(), -1);
    EXPECT_EQ(c.InpOffset->itemText(0), "0-5");
    EXPECT_EQ(c.OutOffset->currentText(), "0-3");
    EXPECT_FALSE(c.Ok->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Return); // a disabled OK is not pressed by Enter either
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // Block 2 is free, so its list starts at 0-5 and entry 1 is offset 1.
    ChooseEntry(c.InpOffset, 1);
    EXPECT_TRUE(c.Ok->isEnabled());
    QTest::mouseClick(c.Ok, Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().InpBlk, 2);
    EXPECT_EQ(dialog.Values().InpOfs, 1);
}

TEST(MapDialog, CancelHandsNothingBack) {
    auto model = MakeEmptyModel();
    MapDialog dialog(*model, CMapDlg{"Map Rack 00 Manually", 10, 10, 0, 0, 0, 0});
    dialog.show();
    // Cancel discards the block change, and Values() still holds the 0s the dialog was opened
    // with.
    ChooseEntry(ControlsOf(dialog).InpBlock, 5);
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Values().InpBlk, 0);
    EXPECT_EQ(dialog.Values().InpOfs, 0);
}

TEST(MapDialog, TheRunnerMapsARackThroughTheModel) {
    // MapRackManually with the dialog's runner, the dialog answered by a test
    // runner that chooses through the widget.
    auto model = MakeEmptyModel();
    NullNotifications quiet;
    // AddRack reports success as an empty string.
    ASSERT_EQ(AddRack(*model, 3, 0, 3, quiet), "");
    MapRackManually(
        *model, 3,
        [&](CMapDlg& values) {
            MapDialog dialog(*model, values);
            dialog.show();
            MapControls c = ControlsOf(dialog);
            ChooseEntry(c.InpBlock, 2);
            ChooseEntry(c.InpOffset, 30);
            ChooseEntry(c.OutBlock, 1);
            ChooseEntry(c.OutOffset, 7);
            QTest::mouseClick(c.Ok, Qt::LeftButton);
            values = dialog.Values();
            return dialog.result() == QDialog::Accepted;
        },
        quiet);
    // The choices land in rack 3's map entry, and CheckModelInvariants returns an empty string
    // when every invariant holds.
    const MapEntry& entry = model->Cfg.RackMapTbl[3];
    EXPECT_EQ(entry.InpBlk, 2);
    EXPECT_EQ(entry.InpOfs, 30);
    EXPECT_EQ(entry.OutBlk, 1);
    EXPECT_EQ(entry.OutOfs, 7);
    EXPECT_EQ(CheckModelInvariants(*model), "");
}
