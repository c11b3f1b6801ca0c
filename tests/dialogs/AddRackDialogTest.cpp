/*
 * Tests the rack dialog by finding its controls by name and driving them with keys and clicks. A
 * recording prompter stands in for message boxes and answers them from a script. The tests cover
 * the opening lists and selections, the check that the start group is not after the end group, a
 * rack that cannot be changed, and Cancel. Values() gives back the rack number and module-group
 * indices; it does not give the group numbers shown in the lists.
 */
#include "AddRackDialog.h"
#include "DialogDriving.h"
#include "support/RecordingShell.h"

TEST(AddRackDialog, ShowsTheRackInOctalAndTheGroupsOfTheModuleGroups) {
    RecordingPrompter prompter;
    // Going by the checks below, rack 010 (8) selects entry "10". Module groups 1 and 2 select
    // start "2" (2 * 1) and end "5" (2 * 2 + 1). The last field leaves the rack list enabled;
    // compare the false at 453.
    AddRackDialog dialog(CAddRackDlg{010, 1, 2, true}, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Add/Resize Rack");
    auto* rack = Control<QComboBox>(&dialog, "Rack");
    auto* start = Control<QComboBox>(&dialog, "StartGrp");
    auto* end = Control<QComboBox>(&dialog, "EndGrp");
    // One entry for each rack from 00 to 076 (0 to 62), each shown as two octal digits, so an
    // entry's index equals its rack number.
    ASSERT_EQ(rack->count(), 63);
    EXPECT_EQ(rack->itemText(0), "00");
    EXPECT_EQ(rack->itemText(8), "10");
    EXPECT_EQ(rack->itemText(62), "76");
    EXPECT_EQ(rack->currentText(), "10");
    EXPECT_TRUE(rack->isEnabled());
    EXPECT_EQ(Entries(start), QStringList({"0", "2", "4", "6"}));
    EXPECT_EQ(Entries(end), QStringList({"1", "3", "5", "7"}));
    EXPECT_EQ(start->currentText(), "2");
    EXPECT_EQ(end->currentText(), "5");
}

TEST(AddRackDialog, AcceptsOneModuleGroupAndHandsBackTheChoice) {
    RecordingPrompter prompter;
    AddRackDialog dialog(AddRackDlgForRoot(), prompter);
    dialog.show();
    ChooseEntry(Control<QComboBox>(&dialog, "Rack"), 012);
    // Start and end are both index 2, one module group, and that is accepted.
    ChooseEntry(Control<QComboBox>(&dialog, "StartGrp"), 2); // "4"
    ChooseEntry(Control<QComboBox>(&dialog, "EndGrp"), 2);   // "5"
    Click(&dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Rack, 012u);
    EXPECT_EQ(dialog.Values().FirstModGrp, 2u);
    EXPECT_EQ(dialog.Values().LastModGrp, 2u);
    EXPECT_TRUE(prompter.Boxes.empty());
}

// Module group 3 starting after module group 0 brings up one Stop box. The scripted Ok answers it,
// and the dialog stays open.
TEST(AddRackDialog, RefusesAStartAfterTheEndAndStaysOpen) {
    RecordingPrompter prompter;
    AddRackDialog dialog(AddRackDlgForRoot(), prompter);
    dialog.show();
    ChooseEntry(Control<QComboBox>(&dialog, "StartGrp"), 3); // "6"
    ChooseEntry(Control<QComboBox>(&dialog, "EndGrp"), 0);   // "1"
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"Start group must be less than end group", "Add Rack",
                                              MsgButtons::Ok, MsgIcon::Stop}));
    EXPECT_TRUE(StillOpen(dialog));
    EXPECT_EQ(dialog.Values().FirstModGrp, 0u); // nothing handed back yet

    // End index 3 ("7") makes start and end the same module group, 3.
    ChooseEntry(Control<QComboBox>(&dialog, "EndGrp"), 3);
    Click(&dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().FirstModGrp, 3u);
    EXPECT_EQ(dialog.Values().LastModGrp, 3u);
}

TEST(AddRackDialog, AFixedRackIsShownButCannotBeChanged) {
    RecordingPrompter prompter;
    AddRackDialog dialog(CAddRackDlg{012, 2, 3, false}, prompter);
    dialog.show();
    auto* rack = Control<QComboBox>(&dialog, "Rack");
    EXPECT_EQ(rack->currentText(), "12");
    EXPECT_FALSE(rack->isEnabled());
    // The key press on the disabled list must not move the selection, so OK still hands back rack
    // 012.
    QTest::keyClick(rack, Qt::Key_Down);
    Click(&dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Rack, 012u);
}

// After Cancel, Values() still shows 0, not the 5 chosen in the list.
TEST(AddRackDialog, CancelHandsNothingBack) {
    RecordingPrompter prompter;
    AddRackDialog dialog(AddRackDlgForRoot(), prompter);
    dialog.show();
    ChooseEntry(Control<QComboBox>(&dialog, "Rack"), 5);
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Values().Rack, 0u);
}
