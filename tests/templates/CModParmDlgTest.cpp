// The parameterization dialog's values and grid.

#include "CModParmDlg.h"
#include "support/RecordingShell.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every parameter built here has mask 0xff and range 0-100, so only the kind, the label and the
// cell change.
BtModParm Parm(std::uint8_t kind, const char* desc, std::uint8_t col, std::uint8_t row) {
    BtModParm parm{};
    parm.Kind = kind;
    std::strcpy(parm.Desc, desc);
    parm.Col = col;
    parm.Row = row;
    parm.Mask = 0xff;
    parm.MinVal = 0;
    parm.MaxVal = 100;
    return parm;
}

TEST(CModParmDlg, CellsLieOnTheGridOfThreeColumnsAndRowsOf20) {
    struct Case {
        std::uint8_t col, row;
        ParmRect label, value, drop;
    } cases[] = {
        {0, 0, {15, 33, 135, 53}, {140, 30, 260, 50}, {140, 30, 260, 170}},
        {1, 0, {265, 33, 385, 53}, {390, 30, 510, 50}, {390, 30, 510, 170}},
        {2, 3, {515, 93, 635, 113}, {640, 90, 760, 110}, {640, 90, 760, 230}},
        {0, 63, {15, 1293, 135, 1313}, {140, 1290, 260, 1310}, {140, 1290, 260, 1430}},
    };
    for (const Case& c : cases) {
        BtModParm parm = Parm(ParmKindBinUns, "x", c.col, c.row);
        EXPECT_EQ(ParmLabelRect(parm), c.label) << int(c.col) << "," << int(c.row);
        EXPECT_EQ(ParmValueRect(parm), c.value) << int(c.col) << "," << int(c.row);
        EXPECT_EQ(ParmListDropRect(parm), c.drop) << int(c.col) << "," << int(c.row);
    }
}

// The height is (MaxRow + 5) * 20, so MaxRow 0 gives 100 and MaxRow 7 gives 240.
TEST(CModParmDlg, HeightIsFiveRowsMoreThanTheHighestRow) {
    auto tpl = std::make_unique<BtModTemplate>();
    EXPECT_EQ(ParmDialogHeight(*tpl), 100);
    tpl->MaxRow = 7;
    EXPECT_EQ(ParmDialogHeight(*tpl), 240);
}

struct ModParmFixture : ::testing::Test {
    std::unique_ptr<BtModTemplate> tpl = std::make_unique<BtModTemplate>();
    RecordingPrompter prompter;
    CfgWords words{};

    void SetUp() override {
        std::strcpy(tpl->Name, "AI4");
        tpl->Parms.resize(2);
        tpl->Parms[0] = Parm(ParmKindBinUns, "Filter", 0, 0);
        tpl->Parms[1] = Parm(ParmKindSelect, "Range", 1, 0);
        tpl->Parms[1].Shift = 8;
        tpl->Parms[1].Mask = 0x3;
        tpl->Parms[1].SelCount = 2;
        tpl->Parms[1].Choices.resize(2);
        std::strcpy(tpl->Parms[1].Choices[0].Text, "0-10V");
        tpl->Parms[1].Choices[0].Value = 1;
        std::strcpy(tpl->Parms[1].Choices[1].Text, "4-20mA");
        tpl->Parms[1].Choices[1].Value = 2;
        tpl->ParmCount = 2;
        // Low byte 0x32 is 50 for Filter. Bits 8-9 hold 1, which is the value of choice 0 "0-10V"
        // for Range. Word 9 belongs to no parameter.
        words[0] = 0x0132;
        words[9] = 0xABCD;
    }
};

TEST_F(ModParmFixture, OpensWithEveryParameterDecoded) {
    CModParmDlg dlg;
    OpenModParmDlg(dlg, *tpl, 37, words);
    EXPECT_EQ(dlg.BtIndex, 37u);
    ASSERT_EQ(dlg.Controls.size(), 2u);
    EXPECT_EQ(dlg.Controls[0].Text, "50");
    EXPECT_EQ(dlg.Controls[1].Choice, 0);
    EXPECT_EQ(dlg.Words[9], 0xABCD);
}

TEST_F(ModParmFixture, OkEncodesTheControlsAndKeepsOtherBits) {
    CModParmDlg dlg;
    OpenModParmDlg(dlg, *tpl, 37, words);
    // A string, not the bare literal: GCC 12 at -O3 takes a one-character
    // literal assigned to a string for an overlapping copy (-Wrestrict).
    dlg.Controls[0].Text = std::string("7");
    dlg.Controls[1].Choice = 1;
    ASSERT_TRUE(ModParmAccept(dlg, *tpl, prompter));
    // "7" fills the low byte, and choice 1's value 2 goes into bits 8-9, giving 0x0207. Word 9 is
    // kept.
    EXPECT_EQ(dlg.Words[0], 0x0207);
    EXPECT_EQ(dlg.Words[9], 0xABCD);
    EXPECT_TRUE(prompter.Boxes.empty());
}

TEST_F(ModParmFixture, ARefusedValueIsShownAndChangesNoWord) {
    CModParmDlg dlg;
    OpenModParmDlg(dlg, *tpl, 37, words);
    // 101 is over Filter's maximum of 100. The Range choice is changed too, yet word 0 keeps its
    // old value.
    dlg.Controls[0].Text = "101";
    dlg.Controls[1].Choice = 1;
    prompter.Script({MsgAnswer::Ok});
    EXPECT_FALSE(ModParmAccept(dlg, *tpl, prompter));
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"Numeric Value '101' Out of Range (0 -> 100)",
                                              "Filter", MsgButtons::Ok, MsgIcon::Exclamation}));
    EXPECT_EQ(dlg.Words[0], 0x0132);
}

TEST_F(ModParmFixture, ATemplateWithoutParametersGivesTheWordsBack) {
    // Parms still holds two entries; ParmCount alone decides that no control is made.
    tpl->ParmCount = 0;
    CModParmDlg dlg;
    OpenModParmDlg(dlg, *tpl, 1, words);
    EXPECT_TRUE(dlg.Controls.empty());
    ASSERT_TRUE(ModParmAccept(dlg, *tpl, prompter));
    EXPECT_EQ(std::memcmp(dlg.Words, words, sizeof words), 0);
}

} // namespace
