// The parameterization dialog built from a template and driven through its controls.

#include "ModParmDialog.h"
#include "DialogDriving.h"
#include "TemplateLoader.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <memory>

namespace {

const char* const PtTemplate =
    "Desc=\"Test module\" Note=\"A note\"\r\n"
    "BtrLen=4 BtwLen=0 CfgLen=2\r\n"
    "ParmDesc=\"Mode\" Col=0 Row=0 Ofs=0 Shift=0 Mask=3 Select=\"Off\",0 Select=\"On\",1 "
    "ParmEnd\r\n"
    "ParmDesc=\"Offset\" Col=1 Row=2 BinSgn Ofs=0 Shift=8 Mask=0xff MinVal=-100 MaxVal=100 "
    "ParmEnd\r\n"
    "ParmDesc=\"Setpoint\" Col=2 Row=4 BcdUns Ofs=1 Shift=0 Mask=0xffff MinVal=0 MaxVal=9999 "
    "ParmEnd\r\n";

struct ModParmDialogFixture : ::testing::Test {
    TempFolder templates;
    std::unique_ptr<BtModTemplate> tpl = std::make_unique<BtModTemplate>();
    RecordingPrompter prompter;
    CModParmDlg values;

    void Load(const char* text) {
        templates.Write("PT.BtModTpl", text);
        ASSERT_EQ(LoadBtModTemplate(templates.Path(), "PT", *tpl), "");
    }

    void SetUp() override {
        Load(PtTemplate);
        CfgWords words{};
        words[0] = 0x8001; // Mode "On", Offset -128
        words[1] = 0x1234;
        OpenModParmDlg(values, *tpl, 0x7A, words);
    }
};

TEST_F(ModParmDialogFixture, ControlsStandOnTheTemplatesGrid) {
    ModParmDialog dialog(*tpl, values, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "BT Module Parameterization - PT - R07_G5_S0");
    EXPECT_EQ(dialog.height(), (4 + 5) * 20);
    EXPECT_EQ(Control<QLabel>(&dialog, "Desc")->text(), "Test module");
    EXPECT_EQ(Control<QLabel>(&dialog, "Desc")->geometry(), QRect(10, 2, 590, 20));
    EXPECT_EQ(Control<QLabel>(&dialog, "Note")->geometry(), QRect(10, 15, 590, 12));

    auto* modeLabel = Control<QLabel>(&dialog, "ParmLabel0");
    EXPECT_EQ(modeLabel->text(), "Mode");
    EXPECT_EQ(modeLabel->geometry(), QRect(15, 33, 120, 20));
    EXPECT_TRUE(modeLabel->alignment() & Qt::AlignRight);
    auto* mode = Control<QComboBox>(&dialog, "Parm0");
    EXPECT_EQ(mode->geometry(), QRect(140, 30, 120, 20));
    EXPECT_EQ(Entries(mode), QStringList({"Off", "On"}));
    EXPECT_EQ(mode->currentText(), "On");

    auto* offset = Control<QLineEdit>(&dialog, "Parm1");
    EXPECT_EQ(Control<QLabel>(&dialog, "ParmLabel1")->geometry(), QRect(265, 73, 120, 20));
    EXPECT_EQ(offset->geometry(), QRect(390, 70, 120, 20));
    EXPECT_EQ(offset->text(), "-128");
    EXPECT_TRUE(offset->alignment() & Qt::AlignRight);
    EXPECT_EQ(offset->maxLength(), 10);

    auto* setpoint = Control<QLineEdit>(&dialog, "Parm2");
    EXPECT_EQ(setpoint->geometry(), QRect(640, 110, 120, 20));
    EXPECT_EQ(setpoint->text(), "1234");
}

TEST_F(ModParmDialogFixture, OkEncodesEveryControl) {
    ModParmDialog dialog(*tpl, values, prompter);
    dialog.show();
    ChooseEntry(Control<QComboBox>(&dialog, "Parm0"), 0);
    TypeInto(Control<QLineEdit>(&dialog, "Parm1"), "-1");
    TypeInto(Control<QLineEdit>(&dialog, "Parm2"), "0042");
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Words[0], 0xFF00);
    EXPECT_EQ(dialog.Values().Words[1], 0x0042);
}

TEST_F(ModParmDialogFixture, ARefusedValueIsCaptionedWithItsParameterAndKeepsTheDialogOpen) {
    ModParmDialog dialog(*tpl, values, prompter);
    dialog.show();
    TypeInto(Control<QLineEdit>(&dialog, "Parm1"), "300");
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"Numeric Value '300' Out of Range (-100 -> 100)",
                                              "Offset", MsgButtons::Ok, MsgIcon::Exclamation}));
    EXPECT_TRUE(StillOpen(dialog));

    TypeInto(Control<QLineEdit>(&dialog, "Parm2"), "12x");
    TypeInto(Control<QLineEdit>(&dialog, "Parm1"), "abc");
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 2u);
    EXPECT_EQ(prompter.Boxes[1].Text, "Invalid Numeric Value");
    EXPECT_EQ(prompter.Boxes[1].Caption, "Offset");
    EXPECT_EQ(dialog.Values().Words[0], 0x8001);
}

TEST_F(ModParmDialogFixture, ATemplateWithoutParametersShowsOnlyItsTwoLines) {
    Load("Desc=\"Bare\" Note=\"Nothing to set\" BtrLen=2 BtwLen=2\r\n");
    CfgWords words{};
    words[3] = 0x5555;
    CModParmDlg bare;
    OpenModParmDlg(bare, *tpl, 0, words);
    ModParmDialog dialog(*tpl, bare, prompter);
    dialog.show();
    EXPECT_EQ(dialog.height(), 100);
    EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(), 0);
    EXPECT_EQ(dialog.findChildren<QComboBox*>().size(), 0);
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Words[3], 0x5555);
}

TEST_F(ModParmDialogFixture, CancelHandsNothingBack) {
    ModParmDialog dialog(*tpl, values, prompter);
    dialog.show();
    TypeInto(Control<QLineEdit>(&dialog, "Parm1"), "5");
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Values().Words[0], 0x8001);
}

} // namespace
