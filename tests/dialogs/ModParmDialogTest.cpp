// The parameterization dialog built from a template and driven through its controls.

#include "ModParmDialog.h"
#include "DialogDriving.h"
#include "TemplateLoader.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <memory>

namespace {

// Three parameters on a module with 4 read words, 0 write words and 2 configuration words. Mode is
// a two-entry select in bits 0-1 of word 0. Offset is a signed byte in bits 8-15 of word 0,
// limited to -100..100. Setpoint is a BCD value filling word 1, limited to 0..9999. The three sit
// in columns 0, 1 and 2 on rows 0, 2 and 4.
const char* const PtTemplate =
    "Desc=\"Test module\" Note=\"A note\"\r\n"
    "BtrLen=4 BtwLen=0 CfgLen=2\r\n"
    "ParmDesc=\"Mode\" Col=0 Row=0 Ofs=0 Shift=0 Mask=3 Select=\"Off\",0 Select=\"On\",1 "
    "ParmEnd\r\n"
    "ParmDesc=\"Offset\" Col=1 Row=2 BinSgn Ofs=0 Shift=8 Mask=0xff MinVal=-100 MaxVal=100 "
    "ParmEnd\r\n"
    "ParmDesc=\"Setpoint\" Col=2 Row=4 BcdUns Ofs=1 Shift=0 Mask=0xffff MinVal=0 MaxVal=9999 "
    "ParmEnd\r\n";

// Each test gets a fresh template folder, the loaded template, and dialog values decoded from two
// configuration words; the prompter records every message box the dialog raises.
struct ModParmDialogFixture : ::testing::Test {
    TempFolder templates;
    std::unique_ptr<BtModTemplate> tpl = std::make_unique<BtModTemplate>();
    RecordingPrompter prompter;
    CModParmDlg values;

    // Writes the text as PT.BtModTpl and loads it by the name PT; an empty string from the loader
    // means the template loaded without error.
    void Load(const char* text) {
        templates.Write("PT.BtModTpl", text);
        ASSERT_EQ(LoadBtModTemplate(templates.Path(), "PT", *tpl), "");
    }

    void SetUp() override {
        Load(PtTemplate);
        CfgWords words{};
        // Bits 0-1 give 1, the "On" entry; bits 8-15 give 0x80, read as a signed byte -128, which
        // lies outside Offset's range but is shown as stored.
        words[0] = 0x8001; // Mode "On", Offset -128
        // Setpoint reads word 1 as BCD, so 0x1234 is shown as the text 1234.
        words[1] = 0x1234;
        OpenModParmDlg(values, *tpl, 0x7A, words);
    }
};

TEST_F(ModParmDialogFixture, ControlsStandOnTheTemplatesGrid) {
    ModParmDialog dialog(*tpl, values, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "BT Module Parameterization - PT - R07_G5_S0");
    // With the highest row at 4, the dialog must be at least 180 pixels tall.
    EXPECT_GE(dialog.height(), (4 + 5) * 20);
    EXPECT_EQ(Control<QLabel>(&dialog, "Desc")->text(), "Test module");
    EXPECT_EQ(Control<QLabel>(&dialog, "Note")->text(), "A note");

    // Across: the designed columns of 250 pixels, label left of its value.
    auto* modeLabel = Control<QLabel>(&dialog, "ParmLabel0");
    EXPECT_EQ(modeLabel->text(), "Mode");
    EXPECT_TRUE(modeLabel->alignment() & Qt::AlignRight);
    auto* mode = Control<QComboBox>(&dialog, "Parm0");
    EXPECT_EQ(Entries(mode), QStringList({"Off", "On"}));
    EXPECT_EQ(mode->currentText(), "On");
    auto* offset = Control<QLineEdit>(&dialog, "Parm1");
    EXPECT_EQ(offset->text(), "-128");
    EXPECT_TRUE(offset->alignment() & Qt::AlignRight);
    EXPECT_EQ(offset->maxLength(), 10);
    auto* setpoint = Control<QLineEdit>(&dialog, "Parm2");
    EXPECT_EQ(setpoint->text(), "1234");
    // Column c puts its label at 15 + 250c and its value 125 pixels further right, each 120 wide:
    // column 1 gives 265 and 390.
    struct Cell {
        const char* label;
        const char* value;
        int labelLeft, valueLeft;
    } cells[] = {
        {"ParmLabel0", "Parm0", 15, 140},
        {"ParmLabel1", "Parm1", 265, 390},
        {"ParmLabel2", "Parm2", 515, 640},
    };
    for (const Cell& c : cells) {
        const QRect label = Control<QLabel>(&dialog, c.label)->geometry();
        const QRect value = Control<QWidget>(&dialog, c.value)->geometry();
        EXPECT_EQ(label.left(), c.labelLeft) << c.label;
        EXPECT_EQ(label.width(), 120) << c.label;
        EXPECT_EQ(value.left(), c.valueLeft) << c.value;
        EXPECT_EQ(value.width(), 120) << c.value;
        // The label stands on its value's line.
        EXPECT_EQ(label.top(), value.top()) << c.label;
        EXPECT_EQ(label.height(), value.height()) << c.label;
    }

    // Down: rows 0, 2 and 4, evenly apart, a control's height and more.
    const QRect row0 = mode->geometry();
    const QRect row2 = offset->geometry();
    const QRect row4 = setpoint->geometry();
    // Half the distance from row 0 to row 2 is one row's pitch; rows 2 to 4 must span the same,
    // and a pitch above the control height keeps neighbouring rows from touching.
    const int pitch = (row2.top() - row0.top()) / 2;
    EXPECT_EQ(row2.top() - row0.top(), 2 * pitch);
    EXPECT_EQ(row4.top() - row2.top(), 2 * pitch);
    EXPECT_GE(pitch, 20);
    EXPECT_GT(pitch, row0.height());
    EXPECT_GE(row0.height(), mode->sizeHint().height());
    EXPECT_GE(row2.height(), offset->sizeHint().height());
}

// Mode "Off" clears bits 0-1 and Offset -1 is 0xFF in bits 8-15, so word 0 becomes 0xFF00; "0042"
// packs as BCD 0x0042 into word 1.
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

// The box is captioned with the parameter's description and quotes the range from its MinVal and
// MaxVal.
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

    // Both Parm1 and Parm2 now hold bad text, yet one click raises one box, for Offset: the first
    // refused parameter in order ends the OK.
    TypeInto(Control<QLineEdit>(&dialog, "Parm2"), "12x");
    TypeInto(Control<QLineEdit>(&dialog, "Parm1"), "abc");
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 2u);
    EXPECT_EQ(prompter.Boxes[1].Text, "Invalid Numeric Value");
    EXPECT_EQ(prompter.Boxes[1].Caption, "Offset");
    // A refused OK leaves the values as the fixture decoded them.
    EXPECT_EQ(dialog.Values().Words[0], 0x8001);
}

TEST_F(ModParmDialogFixture, ATemplateWithoutParametersShowsOnlyItsTwoLines) {
    // No ParmDesc entries and no CfgLen, only the description and note lines.
    Load("Desc=\"Bare\" Note=\"Nothing to set\" BtrLen=2 BtwLen=2\r\n");
    CfgWords words{};
    // A word no parameter covers must come back unchanged after OK.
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
    // Cancel discards the typed Offset, so word 0 keeps 0x8001.
    EXPECT_EQ(dialog.Values().Words[0], 0x8001);
}

} // namespace
