#include "TelvaAbRioCfgDialog.h"
#include "DialogDriving.h"
#include "support/RecordingShell.h"

#include <QCheckBox>

TEST(TelvaAbRioCfgDialog, OpensWithTheValuesAndNoBaudForThree) {
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"Line3", 3, true, false}, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "TELVA-AB-RIO Module Properties");
    EXPECT_EQ(Control<QLineEdit>(&dialog, "Name")->text(), "Line3");
    auto* baud = Control<QComboBox>(&dialog, "Baud");
    EXPECT_EQ(Entries(baud), QStringList({"57k", "115k", "230k"}));
    EXPECT_EQ(baud->currentIndex(), -1);
    auto* telva2 = Control<QCheckBox>(&dialog, "Telva2");
    EXPECT_EQ(telva2->text(), "TELVA2 :");
    EXPECT_TRUE(telva2->isChecked());
    EXPECT_EQ(telva2->layoutDirection(), Qt::RightToLeft); // text left of the box
    auto* led = Control<QCheckBox>(&dialog, "LedDebugMode");
    EXPECT_EQ(led->text(), "LEDs in Debug Mode :");
    EXPECT_FALSE(led->isChecked());

    Click(&dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Baud, 3u);
}

TEST(TelvaAbRioCfgDialog, HandsBackWhatWasEntered) {
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"Line3", 0, true, false}, prompter);
    dialog.show();
    auto* name = Control<QLineEdit>(&dialog, "Name");
    TypeInto(name, "Press 7 North Side Remote IO Scanner Unit");
    EXPECT_EQ(name->text().size(), 31); // typing stops at 31 characters
    ChooseEntry(Control<QComboBox>(&dialog, "Baud"), 2);
    QTest::mouseClick(Control<QCheckBox>(&dialog, "Telva2"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(&dialog, "LedDebugMode"), Qt::LeftButton);
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Name, "Press 7 North Side Remote IO Sc");
    EXPECT_EQ(dialog.Values().Baud, 2u);
    EXPECT_FALSE(dialog.Values().Telva2);
    EXPECT_TRUE(dialog.Values().LedDebugMode);
}

TEST(TelvaAbRioCfgDialog, ANameTooLongForTheFieldIsRefused) {
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"", 0, false, false}, prompter);
    dialog.show();
    // 20 characters, 40 bytes: more than the module's name field holds.
    TypeInto(Control<QLineEdit>(&dialog, "Name"), QString(20, QChar(0x00E9)));
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"Please enter no more than 31 characters.", "Corvane",
                                              MsgButtons::Ok, MsgIcon::Exclamation}));
    EXPECT_TRUE(StillOpen(dialog));
}

TEST(TelvaAbRioCfgDialog, QuotesAndSemicolonsCannotBeTyped) {
    // The project file would not read such a name back.
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"", 0, false, false}, prompter);
    dialog.show();
    auto* name = Control<QLineEdit>(&dialog, "Name");
    TypeInto(name, "Line \"4\"; east");
    EXPECT_EQ(name->text(), "Line 4 east");
}

TEST(TelvaAbRioCfgDialog, CancelHandsNothingBack) {
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"Line3", 1, false, false}, prompter);
    dialog.show();
    TypeInto(Control<QLineEdit>(&dialog, "Name"), "Other");
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Values().Name, "Line3");
}
