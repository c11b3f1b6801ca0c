// The parameter codec: decoding each kind from the configuration words and
// encoding the controls back, with every message; tables per kind.

#include "ParmCodec.h"
#include "support/RecordingShell.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every parameter is labelled "Parm"; the range defaults to 0-0, so tests that encode must pass
// their own limits.
BtModParm Parm(std::uint8_t kind, std::uint8_t ofs, std::uint8_t shift, std::uint16_t mask,
               std::int32_t minVal = 0, std::int32_t maxVal = 0) {
    BtModParm parm{};
    parm.Kind = kind;
    std::strcpy(parm.Desc, "Parm");
    parm.Ofs = ofs;
    parm.Shift = shift;
    parm.Mask = mask;
    parm.MinVal = minVal;
    parm.MaxVal = maxVal;
    return parm;
}

void AddChoice(BtModParm& parm, const char* text, std::uint16_t value) {
    // SelCount is raised with each choice so that it always matches Choices.size().
    ParmSelect& choice = parm.Choices.emplace_back();
    ++parm.SelCount;
    std::strcpy(choice.Text, text);
    choice.Value = value;
}

struct DecodeCase {
    const char* Name;
    BtModParm Parm;
    std::uint16_t Word;     // words[Ofs]
    // SignWord is used only for the BcdSgn kind; other kinds leave it at 0.
    std::uint16_t SignWord; // words[SgnOfs] for BcdSgn (SgnOfs 1)
    const char* Shown;
};

BtModParm SignedBcd(std::uint8_t ofs, std::uint16_t mask, std::uint8_t sgnOfs,
                    std::uint8_t sgnShift) {
    // Signed BCD parameters get a range of -9999 to 9999 and take their sign from one bit of
    // words[sgnOfs].
    BtModParm parm = Parm(ParmKindBcdSgn, ofs, 0, mask, -9999, 9999);
    parm.SgnOfs = sgnOfs;
    parm.SgnShift = sgnShift;
    return parm;
}

TEST(ParmCodec, DecodesEachNumberKind) {
    // Worked examples: 0x1230 shifted right by 4 and masked with 0xff is 0x23, which is 35. With
    // mask 0xff, 0x80 has the top mask bit set and reads as -128. Shift 3 and mask 0x1f turn 0x80
    // into 0x10, which is -16 in five bits. BCD shows the nibbles as hex digits, so 0x12a4 is
    // "12a4".
    const DecodeCase cases[] = {
        {"unsigned field", Parm(ParmKindBinUns, 0, 4, 0xff), 0x1230, 0, "35"},
        {"unsigned full word", Parm(ParmKindBinUns, 0, 0, 0xffff), 0xffff, 0, "65535"},
        {"signed from top mask bit", Parm(ParmKindBinSgn, 0, 0, 0x00ff), 0x0080, 0, "-128"},
        {"signed positive", Parm(ParmKindBinSgn, 0, 0, 0x00ff), 0xff7f, 0, "127"},
        {"signed five bits", Parm(ParmKindBinSgn, 0, 3, 0x001f), 0x0080, 0, "-16"},
        {"signed mask 0", Parm(ParmKindBinSgn, 0, 0, 0), 0xffff, 0, "0"},
        {"BCD digits", Parm(ParmKindBcdUns, 0, 0, 0xffff), 0x1234, 0, "1234"},
        {"BCD non-decimal nibble", Parm(ParmKindBcdUns, 0, 0, 0xffff), 0x12a4, 0, "12a4"},
        {"signed BCD, sign set", SignedBcd(0, 0x0fff, 1, 15), 0x0025, 0x8000, "-25"},
        {"signed BCD, sign clear", SignedBcd(0, 0x0fff, 1, 15), 0x0025, 0x7fff, "25"},
    };
    for (const DecodeCase& c : cases) {
        // The words are zeroed for each case, so only the field under test holds bits.
        CfgWords words = {};
        words[c.Parm.Ofs] = c.Word;
        if (c.Parm.Kind == ParmKindBcdSgn) {
            words[c.Parm.SgnOfs] = c.SignWord;
        }
        EXPECT_EQ(DecodeParm(c.Parm, words).Text, c.Shown) << c.Name;
    }
}

TEST(ParmCodec, SelectionShowsTheLastMatchingChoiceOrNone) {
    // Choices A and C both have the value 1, so the last one, C at index 2, is shown. A field
    // value of 3 matches no choice and gives -1.
    BtModParm parm = Parm(ParmKindSelect, 2, 4, 0x3);
    AddChoice(parm, "A", 1);
    AddChoice(parm, "B", 2);
    AddChoice(parm, "C", 1);
    CfgWords words = {};
    words[2] = 1 << 4;
    EXPECT_EQ(DecodeParm(parm, words).Choice, 2);
    words[2] = 2 << 4;
    EXPECT_EQ(DecodeParm(parm, words).Choice, 1);
    words[2] = 3 << 4;
    EXPECT_EQ(DecodeParm(parm, words).Choice, -1);
}

struct EncodeCase {
    const char* Name;
    BtModParm Parm;
    const char* Text;
    std::uint16_t Before; // words[Ofs] before
    std::uint16_t After;  // words[Ofs] after
    const char* Message;
};

TEST(ParmCodec, EncodesNumbersIntoTheirFieldOnly) {
    const BtModParm byteUns = Parm(ParmKindBinUns, 0, 4, 0xff, 0, 255);
    const BtModParm byteSgn = Parm(ParmKindBinSgn, 0, 0, 0xff, -128, 127);
    const BtModParm bcd = Parm(ParmKindBcdUns, 0, 0, 0xffff, 0, 9999);
    const BtModParm bcdHigh = Parm(ParmKindBcdUns, 0, 4, 0x0fff, 0, 999);
    // Worked examples: 200 is 0xc8; shifted left by 4 it is 0xc80. The field 0x0ff0 of 0xf00f is
    // cleared, which leaves 0xf00f, and the result is 0xfc8f. For bcdHigh, "12a4" is range-checked
    // by its decimal prefix 12, then its hex digits 0x12a4 are masked with 0x0fff and shifted left
    // by 4, giving 0x2a40; with the kept nibble 0x000f the word becomes 0x2a4f.
    const EncodeCase cases[] = {
        {"unsigned", byteUns, "200", 0xf00f, 0xfc8f, ""},
        {"leading blanks, trailing text", byteUns, "  12 mA", 0x0000, 0x00c0, ""},
        {"plus sign", byteUns, "+7", 0x0000, 0x0070, ""},
        {"below minimum", byteUns, "-1", 0xf00f, 0xf00f,
         "Numeric Value '-1' Out of Range (0 -> 255)"},
        {"above maximum", byteUns, "256", 0, 0, "Numeric Value '256' Out of Range (0 -> 255)"},
        {"no number", byteUns, "abc", 0, 0, "Invalid Numeric Value"},
        {"empty", byteUns, "", 0, 0, "Invalid Numeric Value"},
        {"sign only", byteUns, "-", 0, 0, "Invalid Numeric Value"},
        {"beyond 32 bits", byteUns, "4294967296", 0, 0, "Invalid Numeric Value"},
        {"signed -1 fills the mask", byteSgn, "-1", 0xff00, 0xffff, ""},
        {"signed -128", byteSgn, "-128", 0x1200, 0x1280, ""},
        {"signed above maximum", byteSgn, "300", 0, 0,
         "Numeric Value '300' Out of Range (-128 -> 127)"},
        {"signed mask 0 stores nothing", Parm(ParmKindBinSgn, 0, 0, 0, -10, 10), "5", 0xabcd,
         0xabcd, ""},
        {"BCD nibbles from decimal text", bcd, "1234", 0, 0x1234, ""},
        {"BCD above maximum", bcd, "12345", 0, 0, "Numeric Value '12345' Out of Range (0 -> 9999)"},
        {"BCD 12a4 checks 12, stores 12a4", bcd, "12a4", 0, 0x12a4, ""},
        {"BCD masked and shifted", bcdHigh, "12a4", 0xf00f, 0x2a4f, ""},
        {"BCD negative is no unsigned number", bcd, "-5", 0x1111, 0x1111, "Invalid Numeric Value"},
        {"BCD 0x is read as 0", bcd, "0x12", 0x5555, 0x0000, ""},
        {"BCD digits beyond 32 bits", bcd, "12aaaaaaaaa", 0x1111, 0x1111, "Invalid BCD Value"},
    };
    for (const EncodeCase& c : cases) {
        CfgWords words = {};
        words[c.Parm.Ofs] = c.Before;
        // The next word is filled so that any write outside the field shows up.
        words[c.Parm.Ofs + 1] = 0x5a5a; // a neighbour that must stay
        EXPECT_EQ(EncodeParm(c.Parm, {c.Text, -1}, words), c.Message) << c.Name;
        EXPECT_EQ(words[c.Parm.Ofs], c.After) << c.Name;
        EXPECT_EQ(words[c.Parm.Ofs + 1], 0x5a5a) << c.Name;
    }
}

TEST(ParmCodec, BcdUnsRangeMessageShowsUnsignedLimits) {
    BtModParm parm = Parm(ParmKindBcdUns, 0, 0, 0xffff, 10, 99);
    CfgWords words = {};
    // The message shows the parameter's own limits, 10 and 99, not the limits of the field width.
    EXPECT_EQ(EncodeParm(parm, {"5", -1}, words), "Numeric Value '5' Out of Range (10 -> 99)");
}

struct SignCase {
    const char* Name;
    BtModParm Parm;
    const char* Text;
    std::uint16_t Word0Before, Word1Before;
    std::uint16_t Word0After, Word1After;
    const char* Message;
};

TEST(ParmCodec, SignedBcdWritesSignBitThenField) {
    const BtModParm apart = SignedBcd(0, 0x0fff, 1, 3);   // sign in another word
    const BtModParm beside = SignedBcd(0, 0x0fff, 0, 15); // same word, outside the field
    const BtModParm inside = SignedBcd(0, 0xffff, 0, 15); // inside the field's own mask
    // Worked examples: for "apart" the sign is bit 3 of word 1, so "-25" sets 0x0008 there and
    // writes 0x025 into word 0's field, giving 0xf025. For "beside", -999 sets bit 15 of the same
    // word, giving 0x8999. For "inside", the sign bit is written first and then cleared by the
    // field write of 0xffff, giving 0x0025. A refused value leaves both words as they were.
    const SignCase cases[] = {
        {"negative sets the sign", apart, "-25", 0xf000, 0x0000, 0xf025, 0x0008, ""},
        {"positive clears the sign", apart, "25", 0x0000, 0xffff, 0x0025, 0xfff7, ""},
        {"-0 clears the sign", apart, "-0", 0x0123, 0x0008, 0x0000, 0x0000, ""},
        {"blank before the minus", apart, " -7", 0, 0, 0x0007, 0x0008, ""},
        {"sign bit beside the field", beside, "-999", 0x0000, 0, 0x8999, 0, ""},
        {"sign bit inside the field is overwritten", inside, "-25", 0x0000, 0, 0x0025, 0, ""},
        {"below minimum", apart, "-10000", 0x1111, 0x0008, 0x1111, 0x0008,
         "Numeric Value '-10000' Out of Range (-9999 -> 9999)"},
        {"no number", apart, "x1", 0x1111, 0x0008, 0x1111, 0x0008, "Invalid Numeric Value"},
        {"double minus", apart, "--1", 0x1111, 0x0008, 0x1111, 0x0008, "Invalid Numeric Value"},
    };
    for (const SignCase& c : cases) {
        CfgWords words = {};
        words[0] = c.Word0Before;
        words[1] = c.Word1Before;
        EXPECT_EQ(EncodeParm(c.Parm, {c.Text, -1}, words), c.Message) << c.Name;
        EXPECT_EQ(words[0], c.Word0After) << c.Name;
        EXPECT_EQ(words[1], c.Word1After) << c.Name;
    }
}

TEST(ParmCodec, SelectionStoresItsChoiceOrLeavesTheField) {
    // The field is bits 4-5. From 0xff3f, choice 1 (value 2) gives 0xff2f and choice 0 gives
    // 0xff0f, while -1 leaves the word as it is. The value 7 of choice 2 is shifted but not
    // masked, so it also sets bit 6: 0xff7f.
    BtModParm parm = Parm(ParmKindSelect, 0, 4, 0x3);
    AddChoice(parm, "Zero", 0);
    AddChoice(parm, "Two", 2);
    AddChoice(parm, "Wide", 0x7); // wider than the mask: stored as the template gives it
    CfgWords words = {};
    words[0] = 0xff3f;
    EXPECT_EQ(EncodeParm(parm, {"", 1}, words), "");
    EXPECT_EQ(words[0], 0xff2f);
    EXPECT_EQ(EncodeParm(parm, {"", 0}, words), "");
    EXPECT_EQ(words[0], 0xff0f);
    EXPECT_EQ(EncodeParm(parm, {"", -1}, words), "");
    EXPECT_EQ(words[0], 0xff0f);
    EXPECT_EQ(EncodeParm(parm, {"", 2}, words), "");
    EXPECT_EQ(words[0], 0xff7f);
}

TEST(ParmCodec, DecodeThenEncodeGivesTheWordsBack) {
    auto tpl = std::make_unique<BtModTemplate>();
    tpl->Parms.resize(5);
    tpl->Parms[0] = Parm(ParmKindBinSgn, 0, 0, 0x00ff, -128, 127);
    tpl->Parms[1] = Parm(ParmKindBinUns, 0, 8, 0x000f, 0, 15);
    tpl->Parms[2] = SignedBcd(1, 0x0fff, 0, 12);
    tpl->Parms[3] = Parm(ParmKindBcdUns, 2, 0, 0xffff, 0, 9999);
    tpl->Parms[4] = Parm(ParmKindSelect, 3, 0, 0x3);
    AddChoice(tpl->Parms[4], "A", 0);
    AddChoice(tpl->Parms[4], "B", 3);
    tpl->ParmCount = 5;
    // Worked trace: 0xe781 decodes to -127 in its low byte and 7 in bits 8-11. Bit 12 is clear, so
    // word 1 reads as +999. Word 2 is BCD 4095. Word 3's low bits 3 pick choice B. Word 4 belongs
    // to no parameter. Encoding all of these back must rebuild each word.
    CfgWords words = {0xe781, 0x0999, 0x4095, 0xfff3, 0x1234};
    CfgWords copy;
    std::memcpy(copy, words, sizeof(words));
    RecordingPrompter prompter;
    EXPECT_TRUE(EncodeParms(*tpl, DecodeParms(*tpl, words), copy, prompter));
    EXPECT_EQ(std::memcmp(copy, words, sizeof(words)), 0);
}

TEST(ParmCodec, EncodingStopsAtTheFirstRefusedParameter) {
    auto tpl = std::make_unique<BtModTemplate>();
    tpl->Parms.resize(3);
    tpl->Parms[0] = Parm(ParmKindBinUns, 0, 0, 0xff, 0, 100);
    tpl->Parms[1] = Parm(ParmKindBinSgn, 1, 0, 0xff, -10, 10);
    std::strcpy(tpl->Parms[1].Desc, "Offset");
    tpl->Parms[2] = Parm(ParmKindBinUns, 2, 0, 0xff, 0, 100);
    tpl->ParmCount = 3;
    CfgWords words = {};
    RecordingPrompter prompter;
    prompter.Script({MsgAnswer::Ok});
    // Parameters are encoded in order: the first is written, the second is refused and shows one
    // box captioned with its Desc, and the third is never reached.
    EXPECT_FALSE(EncodeParms(*tpl, {{"50", -1}, {"11", -1}, {"60", -1}}, words, prompter));
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"Numeric Value '11' Out of Range (-10 -> 10)",
                                              "Offset", MsgButtons::Ok, MsgIcon::Exclamation}));
    EXPECT_EQ(words[0], 50); // encoded before the refusal
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(words[2], 0); // never reached
}

TEST(ParmCodec, TemplateWithoutParametersLeavesTheWords) {
    // A value-initialized template has no parameters, so decoding gives nothing and encoding
    // changes nothing.
    auto tpl = std::make_unique<BtModTemplate>();
    CfgWords words = {1, 2, 3};
    RecordingPrompter prompter;
    EXPECT_TRUE(EncodeParms(*tpl, DecodeParms(*tpl, words), words, prompter));
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[2], 3);
}

TEST(ParmCodec, DialogTitleNamesTheSlotWithTheRackInOctal) {
    auto tpl = std::make_unique<BtModTemplate>();
    std::strcpy(tpl->Name, "AI8-VI");
    // 10*16 + 3*2 + 1 is rack 10, group 3, slot 1; the rack is shown in octal as 12.
    EXPECT_EQ(ParmDialogTitle(*tpl, 10 * 16 + 3 * 2 + 1),
              "BT Module Parameterization - AI8-VI - R12_G3_S1");
}

} // namespace
