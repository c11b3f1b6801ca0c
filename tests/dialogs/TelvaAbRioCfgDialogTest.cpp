/*
 * Drives the TELVA-AB-RIO properties dialog through its controls: a name field, a three-entry baud
 * list and two check boxes. The dialog is built from a CTelvaAbRioCfgDlg holding a name, a baud
 * index and the Telva2 and LedDebugMode flags. OK hands the edited values back through Values(),
 * while Cancel leaves them as given. A name with characters outside Latin-1 is refused in a
 * message box and the dialog stays open. Typing stops at 31 characters, and quotes cannot be typed
 * into the name.
 */
#include "TelvaAbRioCfgDialog.h"
#include "DialogDriving.h"
#include "support/RecordingShell.h"

#include <QCheckBox>

TEST(TelvaAbRioCfgDialog, OpensWithTheValuesAndNoBaudForThree) {
    RecordingPrompter prompter;
    // Baud 3 is past the three entries (0 to 2), so the list opens with nothing chosen.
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
    // With no entry chosen, OK hands back the given 3 unchanged.
    EXPECT_EQ(dialog.Values().Baud, 3u);
}

TEST(TelvaAbRioCfgDialog, HandsBackWhatWasEntered) {
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"Line3", 0, true, false}, prompter);
    dialog.show();
    auto* name = Control<QLineEdit>(&dialog, "Name");
    // The 41-character text is cut to its first 31 characters as it is typed.
    TypeInto(name, "Press 7 North Side Remote IO Scanner Unit");
    EXPECT_EQ(name->text().size(), 31); // typing stops at 31 characters
    ChooseEntry(Control<QComboBox>(&dialog, "Baud"), 2);
    // Each click toggles its box: Telva2 goes from true to false, and LedDebugMode goes from false
    // to true.
    QTest::mouseClick(Control<QCheckBox>(&dialog, "Telva2"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>(&dialog, "LedDebugMode"), Qt::LeftButton);
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Name, "Press 7 North Side Remote IO Sc");
    EXPECT_EQ(dialog.Values().Baud, 2u);
    EXPECT_FALSE(dialog.Values().Telva2);
    EXPECT_TRUE(dialog.Values().LedDebugMode);
}

// The name is ISO 8859-1, a byte per character, as the module holds it:
// shown decoded, stored as typed, 31 characters whatever they are.
TEST(TelvaAbRioCfgDialog, TheNameIsLatin1BothWays) {
    RecordingPrompter prompter;
    // The stored name is raw bytes, one per character, and the field must show them decoded as
    // Latin-1, not read as UTF-8.
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"Presse S\xfc"
                                                 "d",
                                                 0, false, false},
                               prompter);
    dialog.show();
    auto* name = Control<QLineEdit>(&dialog, "Name");
    EXPECT_EQ(name->text(), QString::fromUtf8("Presse S\xc3\xbc"
                                              "d"));
    // Thirty-one characters that each fit in one Latin-1 byte fill the name exactly, so no box is
    // raised.
    TypeInto(name, QString(31, QChar(0x00E9)));
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(dialog.Values().Name, std::string(31, '\xe9'));
}

TEST(TelvaAbRioCfgDialog, ACharacterLatin1LacksIsRefusedInTheField) {
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"Line3", 0, false, false}, prompter);
    dialog.show();
    // The field accepts these characters, but OK refuses them because they have no Latin-1 byte.
    TypeInto(Control<QLineEdit>(&dialog, "Name"), QString::fromUtf8("Pre\xc5\x9b"
                                                                    "a \xe2\x82\xac"));
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    EXPECT_EQ(prompter.Boxes,
              (std::vector<RecordedBox>{{"TelvaName Invalid: only the characters of ISO 8859-1 "
                                         "(Latin-1) can be stored",
                                         "Corvane", MsgButtons::Ok, MsgIcon::Exclamation}}));
    EXPECT_TRUE(StillOpen(dialog));
    // The refused name is not handed back.
    EXPECT_EQ(dialog.Values().Name, "Line3");
}

TEST(TelvaAbRioCfgDialog, OnlyQuotesCannotBeTyped) {
    // The project file would not read a quote back; blanks, commas and ";"
    // are a name's own.
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"", 0, false, false}, prompter);
    dialog.show();
    auto* name = Control<QLineEdit>(&dialog, "Name");
    // Quotes are dropped as they are typed, while the blanks, semicolon and comma stay.
    TypeInto(name, "Line \"4\"; east, 2");
    EXPECT_EQ(name->text(), "Line 4; east, 2");
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Name, "Line 4; east, 2");
}

TEST(TelvaAbRioCfgDialog, CancelHandsNothingBack) {
    RecordingPrompter prompter;
    TelvaAbRioCfgDialog dialog(CTelvaAbRioCfgDlg{"Line3", 1, false, false}, prompter);
    dialog.show();
    TypeInto(Control<QLineEdit>(&dialog, "Name"), "Other");
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel discards the typed name.
    EXPECT_EQ(dialog.Values().Name, "Line3");
}
