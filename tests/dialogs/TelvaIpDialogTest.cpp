#include "TelvaIpDialog.h"
#include "DialogDriving.h"
#include "IpAddressEdit.h"
#include "support/RecordingShell.h"

namespace {
QLineEdit* Field(QDialog& dialog, int i) {
    return Control<QLineEdit>(&dialog, QString("Field%1").arg(i).toLatin1().constData());
}
void ClearFields(QDialog& dialog) {
    for (int i = 0; i < 4; ++i) {
        TypeInto(Field(dialog, i), "");
    }
}
} // namespace

TEST(TelvaIpDialog, ShowsTheAddressFirstNumberFirst) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "TelvaAbRioScan - TELVA IP Address");
    EXPECT_EQ(Field(dialog, 0)->text(), "10");
    EXPECT_EQ(Field(dialog, 1)->text(), "0");
    EXPECT_EQ(Field(dialog, 2)->text(), "0");
    EXPECT_EQ(Field(dialog, 3)->text(), "1");
}

TEST(TelvaIpDialog, TypingADottedAddressFillsTheFourFields) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0}, prompter);
    dialog.show();
    ClearFields(dialog);
    Field(dialog, 0)->setFocus();
    // A third digit moves on by itself and the "." after it does nothing more;
    // "." after fewer digits moves on; letters are not taken.
    TypeAtFocus(&dialog, "192.168.7.2x1");
    EXPECT_EQ(Field(dialog, 0)->text(), "192");
    EXPECT_EQ(Field(dialog, 1)->text(), "168");
    EXPECT_EQ(Field(dialog, 2)->text(), "7");
    EXPECT_EQ(Field(dialog, 3)->text(), "21");
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Address, 0xC0A80715u);
}

TEST(TelvaIpDialog, MissingNumbersCountAsZero) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x01020304}, prompter);
    dialog.show();
    ClearFields(dialog);
    TypeText(Field(dialog, 0), "10");
    TypeText(Field(dialog, 3), "5");
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Address, 0x0A000005u);
}

TEST(TelvaIpDialog, AnEmptyFieldIsRefused) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    ClearFields(dialog);
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0],
              (RecordedBox{"IP Address Invalid", "Corvane", MsgButtons::Ok, MsgIcon::None}));
    EXPECT_TRUE(StillOpen(dialog));
    EXPECT_EQ(dialog.Values().Address, 0x0A000001u);
}

TEST(TelvaIpDialog, ANumberAbove255IsRefused) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    TypeInto(Field(dialog, 2), "300");
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    EXPECT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_TRUE(StillOpen(dialog));
}

TEST(TelvaIpDialog, CancelHandsNothingBack) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    TypeInto(Field(dialog, 3), "9");
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Values().Address, 0x0A000001u);
}
