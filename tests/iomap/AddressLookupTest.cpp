// "Where is this word?": typed addresses read or refused with the exact
// message, and the words of a small project named as the alias file names
// them: first and last words of items, words between items, words without
// an alias.

#include "AddressLookup.h"
#include "IoMapProject.h"

namespace {

// The rows show what the parser takes: the block form, or the controller form
// tag:block:direction.Data[word], in any letter case. Spaces may surround the whole text, the word
// and the controller block, and a tag may itself hold colons. It refuses a leading zero in the
// block, a space inside the block form, a missing block and a non-digit word. An overlong word is
// reported as a Word error, not a form error.
TEST(ParseBlockAddress, ReadsBothFormsAndRefusesWithTheExactText) {
    // This list of valid ranges follows every Address Invalid message: input words run to 249 and
    // output words to 247, in blocks 0 to 14.
    const char* const forms = "(I0.Data[0] to I14.Data[249], O0.Data[0] to O14.Data[247])";
    const struct {
        const char* Text;
        const char* Error;
        Dir Direction;
        unsigned Block, Word;
    } rows[] = {
        {"I3.Data[120]", "", Dir::Input, 3, 120},
        {"O0.Data[ 10]", "", Dir::Output, 0, 10},
        {"  i14.data[249]  ", "", Dir::Input, 14, 249},
        {"O14.DATA[ 247 ]", "", Dir::Output, 14, 247},
        {"Plant1:2:O.Data[247]", "", Dir::Output, 2, 247},
        {"Tag:with:colons: 1 :I.Data[0]", "", Dir::Input, 1, 0},
        {"I015.Data[0]", "Block Invalid '015' (0-14)", Dir::Input, 0, 0},
        {"Plant1:15:I.Data[0]", "Block Invalid '15' (0-14)", Dir::Input, 0, 0},
        {"I0.Data[250]", "Word Invalid '250' (0-249)", Dir::Input, 0, 0},
        {"O0.Data[248]", "Word Invalid '248' (0-247)", Dir::Input, 0, 0},
        {"I0.Data[99999999999]", "Word Invalid '99999999999' (0-249)", Dir::Input, 0, 0},
        {"", "Address Invalid '' ", Dir::Input, 0, 0},
        {"I0.Data[]", "Address Invalid 'I0.Data[]' ", Dir::Input, 0, 0},
        {"I0.Data[1", "Address Invalid 'I0.Data[1' ", Dir::Input, 0, 0},
        {"I0.Data[1]x", "Address Invalid 'I0.Data[1]x' ", Dir::Input, 0, 0},
        {"I0.Data[-1]", "Address Invalid 'I0.Data[-1]' ", Dir::Input, 0, 0},
        {"X0.Data[1]", "Address Invalid 'X0.Data[1]' ", Dir::Input, 0, 0},
        {"I.Data[1]", "Address Invalid 'I.Data[1]' ", Dir::Input, 0, 0},
        {"I 0.Data[1]", "Address Invalid 'I 0.Data[1]' ", Dir::Input, 0, 0},
        {"Plant1:I.Data[1]", "Address Invalid 'Plant1:I.Data[1]' ", Dir::Input, 0, 0},
        {"Plant1::I.Data[1]", "Address Invalid 'Plant1::I.Data[1]' ", Dir::Input, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        // Seeded with Output, 9, 9, so a refused parse that leaves the address untouched can be
        // told from one that wrote it.
        BlockAddress address{Dir::Output, 9, 9};
        std::string error = ParseBlockAddress(row.Text, address);
        // Only the form errors end with a quote and a space, and their full text goes on with the
        // ranges list; Block and Word errors are complete as written.
        const std::string expected = std::string(row.Error).ends_with("' ")
                                         ? std::string(row.Error) + forms
                                         : std::string(row.Error);
        EXPECT_EQ(error, expected);
        if (expected.empty()) {
            EXPECT_EQ(address.Direction, row.Direction);
            EXPECT_EQ(address.Block, row.Block);
            EXPECT_EQ(address.Word, row.Word);
        } else {
            EXPECT_EQ(address.Block, 9u) << "a refused address leaves the old one";
        }
    }
}

// The word is right-aligned in three columns and the block is not padded.
TEST(BlockAddressText, PadsTheWordAsTheTreeDoes) {
    EXPECT_EQ(BlockAddressText(Dir::Input, 3, 7), "I3.Data[  7]");
    EXPECT_EQ(BlockAddressText(Dir::Output, 14, 247), "O14.Data[247]");
}

using AddressLookup = IoMapProject;

// Each description has two lines. The first gives the address, its owner and the word's place in
// the owner's range with the range's word count, or else the free run around it. The second gives
// the controller address under the base tag, plus the alias and its quoted description where the
// alias file names that word. WordInRange is the offset from the range's first word, so
// I0.Data[14] in 12 to 17 gives 2; free words give 0.
TEST_F(AddressLookup, NamesTheItemTheWordAndItsAliasOrTheFreeRun) {
    const struct {
        const char* Address;
        const char* Text;
        WordUse Use;
        unsigned WordInRange;
    } rows[] = {
        // A rack's first and last words, and group words of groups it does not cover.
        {"I0.Data[0]",
         "I0.Data[  0]: Rack 12, input word 0 of I0.Data[  0] to I0.Data[  9] (10 words)\n"
         "Plant1:0:I.Data[0] RIO_R12_STS \"Rack-12 Status\"\n",
         WordUse::Owned, 0},
        {"O1.Data[9]",
         "O1.Data[  9]: Rack 12, output word 9 of O1.Data[  0] to O1.Data[  9] (10 words)\n"
         "Plant1:1:O.Data[9] RIO_O127 \"Rack-12 Grp-7 Discrete Output\"\n",
         WordUse::Owned, 9},
        {"I0.Data[1]",
         "I0.Data[  1]: Rack 12, input word 1 of I0.Data[  0] to I0.Data[  9] (10 words)\n"
         "Plant1:0:I.Data[1]\n",
         WordUse::Owned, 1},
        {"I0.Data[6]",
         "I0.Data[  6]: Rack 12, input word 6 of I0.Data[  0] to I0.Data[  9] (10 words)\n"
         "Plant1:0:I.Data[6]\n",
         WordUse::Owned, 6},
        // Between the rack and the first module.
        {"I0.Data[10]",
         "I0.Data[ 10]: free, in I0.Data[ 10] to I0.Data[ 11] (2 words)\n"
         "Plant1:0:I.Data[10]\n",
         WordUse::Free, 0},
        {"I0.Data[11]",
         "I0.Data[ 11]: free, in I0.Data[ 10] to I0.Data[ 11] (2 words)\n"
         "Plant1:0:I.Data[11]\n",
         WordUse::Free, 0},
        // A BT module's first word, a named and an unnamed data word, its last word.
        {"I0.Data[12]",
         "I0.Data[ 12]: R12_G2_S0 (TestAI), input word 0 of I0.Data[ 12] to I0.Data[ 17] (6 "
         "words)\n"
         "Plant1:0:I.Data[12] RIO_r12g2s0_BTR_STS \"0-7:BtrCtr, 8-10:BtrErrCde, 11:BTR.ER, "
         "12:BTR.DN\"\n",
         WordUse::Owned, 0},
        {"I0.Data[14]",
         "I0.Data[ 14]: R12_G2_S0 (TestAI), input word 2 of I0.Data[ 12] to I0.Data[ 17] (6 "
         "words)\n"
         "Plant1:0:I.Data[14] RIO_r12g2s0_BTRCh1 \"Channel 1\"\n",
         WordUse::Owned, 2},
        {"I0.Data[15]",
         "I0.Data[ 15]: R12_G2_S0 (TestAI), input word 3 of I0.Data[ 12] to I0.Data[ 17] (6 "
         "words)\n"
         "Plant1:0:I.Data[15]\n",
         WordUse::Owned, 3},
        {"I0.Data[17]",
         "I0.Data[ 17]: R12_G2_S0 (TestAI), input word 5 of I0.Data[ 12] to I0.Data[ 17] (6 "
         "words)\n"
         "Plant1:0:I.Data[17] RIO_r12g2s0_BTRCh4 \"Channel 4\"\n",
         WordUse::Owned, 5},
        // The next module starts right after.
        {"I0.Data[18]",
         "I0.Data[ 18]: R12_G6_S1 (TestAO), input word 0 of I0.Data[ 18] to I0.Data[ 20] (3 "
         "words)\n"
         "Plant1:0:I.Data[18] RIO_r12g6s1_BTR_STS \"0-7:BtrCtr, 8-10:BtrErrCde, 11:BTR.ER, "
         "12:BTR.DN\"\n",
         WordUse::Owned, 0},
        {"O2.Data[21]",
         "O2.Data[ 21]: R12_G2_S0 (TestAI), output word 1 of O2.Data[ 20] to O2.Data[ 23] (4 "
         "words)\n"
         "Plant1:2:O.Data[21] RIO_r12g2s0_BTW_CTL \"0-5:BtwLen, 8:BTW.EN, 9:BTW.CONT\"\n",
         WordUse::Owned, 1},
        {"O1.Data[247]",
         "O1.Data[247]: free, in O1.Data[ 14] to O1.Data[247] (234 words)\n"
         "Plant1:1:O.Data[247]\n",
         WordUse::Free, 0},
        {"I14.Data[249]",
         "I14.Data[249]: free, in I14.Data[  0] to I14.Data[249] (250 words)\n"
         "Plant1:14:I.Data[249]\n",
         WordUse::Free, 0},
    };
    // The base tag starts every controller address and the prefix starts every alias; the empty
    // AliasNaming used in the later tests gives NoName as the base tag.
    const AliasNaming naming{"RIO_", "Plant1"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Address);
        BlockAddress address;
        ASSERT_EQ(ParseBlockAddress(row.Address, address), "");
        WordDescription d =
            DescribeWord(*Model, address, naming, Folder.Path(), Templates, Prompter);
        EXPECT_EQ(d.Text, row.Text);
        EXPECT_EQ(d.Owner.Use, row.Use);
        EXPECT_EQ(d.WordInRange, row.WordInRange);
    }
    // Every template of this project loads, so no lookup here raised a box.
    EXPECT_TRUE(Prompter.Boxes.empty());
}

TEST_F(AddressLookup, AModuleWhoseTemplateIsMissingIsNamedWithoutAliasAndSaysWhy) {
    BlockAddress address;
    ASSERT_EQ(ParseBlockAddress("I0.Data[23]", address), "");
    // One OK answer is queued for the box that the missing template raises.
    Prompter.Script({MsgAnswer::Ok});
    WordDescription d =
        DescribeWord(*Model, address, AliasNaming{}, Folder.Path(), Templates, Prompter);
    EXPECT_EQ(d.Text, "I0.Data[ 23]: R12_G7_S0 (Missing), input word 2 of I0.Data[ 21] to I0.Data[ "
                      "24] (4 words)\n"
                      "NoName:0:I.Data[23]\n");
    // The box names the template file in its text, and has a title, an OK button and an
    // exclamation icon.
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0],
              (RecordedBox{"Unable to Open BtModule Template File Missing.BtModTpl\r\n",
                           "Load BT Module Template", MsgButtons::Ok, MsgIcon::Exclamation}));

    // Nor do its status words have an alias: the alias file leaves the whole
    // module out.
    ASSERT_EQ(ParseBlockAddress("I0.Data[22]", address), "");
    // A second lookup of the same module raises the box again, so the count reaches two.
    Prompter.Script({MsgAnswer::Ok});
    d = DescribeWord(*Model, address, AliasNaming{}, Folder.Path(), Templates, Prompter);
    EXPECT_EQ(d.Text, "I0.Data[ 22]: R12_G7_S0 (Missing), input word 1 of I0.Data[ 21] to I0.Data[ "
                      "24] (4 words)\n"
                      "NoName:0:I.Data[22]\n");
    EXPECT_EQ(Prompter.Boxes.size(), 2u);
}

TEST_F(AddressLookup, AWordMarkedUsedThatNoItemHoldsIsSaidToBeSo) {
    // Marks one input word, block 5 word 100, as used with no map entry behind it; MarkRange takes
    // direction, length, block and offset in that order.
    MarkRange(*Model, Dir::Input, 1, 5, 100);
    BlockAddress address;
    ASSERT_EQ(ParseBlockAddress("I5.Data[100]", address), "");
    WordDescription d =
        DescribeWord(*Model, address, AliasNaming{}, Folder.Path(), Templates, Prompter);
    // A marked word that no range holds is Stray, neither Owned nor Free, and its text names no
    // run.
    EXPECT_EQ(d.Owner.Use, WordUse::Stray);
    EXPECT_EQ(d.Text, "I5.Data[100]: marked used, but no rack or BT module holds it\n"
                      "NoName:5:I.Data[100]\n");
}

} // namespace
