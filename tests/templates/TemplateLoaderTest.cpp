// The template loader: what each statement stores, every message with its
// line, the line cut, the capacities, and that a failed load keeps nothing.

#include "TemplateLoader.h"
#include "support/TempFolder.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The template has room for 256 parameters with 256 choices each, so tests make it on the heap
// rather than the stack.
std::unique_ptr<BtModTemplate> NewTemplate() {
    return std::make_unique<BtModTemplate>();
}

// Nothing in it: every text and number zero, no parameters.
bool IsAllZero(const BtModTemplate& tpl) {
    // Compares against a value-initialized template with the type's own operator==, so any byte of
    // text or any count left set makes this false.
    return tpl == BtModTemplate{};
}

// Every call overwrites the same T.BtModTpl and loads it by name T, so one folder serves many
// loads; the result is the loader's message, "" on success.
std::string LoadText(const TempFolder& folder, const std::string& text, BtModTemplate& tpl) {
    folder.Write("T.BtModTpl", text);
    return LoadBtModTemplate(folder.Path(), "T", tpl);
}

// Covers CR LF endings, keywords in lower case (cfgdata, select), blanks around brackets, '=' and
// ',', a ';' comment after a statement, a keyword glued to a closing quote and a last ParmDesc
// with no ParmEnd.
const char* const FullTemplate =
    "; analog input, four channels\r\n"
    "Desc=\"Four channel analog input\"   Note=\"Ranges per channel\"\r\n"
    "BtrLen=5 BtwLen=2\r\n"
    "CfgLen=3\r\n"
    "CfgForce\r\n"
    "CfgData[2]=0x1234 CfgData[4]=-1\r\n"
    "cfgdata[ 3 ] = 0o17\r\n"
    "\r\n"
    "ParmDesc=\"Range\" Col=1 Row=2 Ofs=2 Shift=4 Mask=0x3\r\n"
    "Select=\"0-10V\",0 select=\"4-20mA\" , 2\r\n"
    "ParmEnd\r\n"
    "ParmDesc=\"Offset\";a comment\r\n"
    "BinSgn MinVal=-100 MaxVal=65535 Ofs=3 Mask=0xff ParmEnd\r\n"
    "ParmDesc=\"Count\" BinUns MinVal=-1 MaxVal=1000 Row=5 ParmEnd\r\n"
    "ParmDesc=\"Setpoint\"BcdSgn SgnOfs=4 SgnShift=15 Ofs=4 Mask=0x0fff MinVal=-999 "
    "MaxVal=999 ParmEnd\r\n"
    "ParmDesc=\"Filter\" MinVal=5 BcdUnsMaxVal=9999 ParmEnd\r\n"
    "AliasInp[0]=\"Ch1\",\"Channel 1 value\"\r\n"
    "AliasOut[ 1 ] = \"Ctl\" , \"Control word\"\r\n"
    "ParmDesc=\"Leftover\"\r\n";

TEST(TemplateLoader, StoresEveryStatementKind) {
    TempFolder folder;
    auto tpl = NewTemplate();
    ASSERT_EQ(LoadText(folder, FullTemplate, *tpl), "");

    EXPECT_STREQ(tpl->Name, "T");
    EXPECT_STREQ(tpl->Desc, "Four channel analog input");
    EXPECT_STREQ(tpl->Note, "Ranges per channel");
    EXPECT_EQ(tpl->BtrLen, 5);
    EXPECT_EQ(tpl->BtwLen, 2);
    EXPECT_EQ(tpl->CfgLen, 3);
    // CfgForce is the only flag statement in the text, so TplFlags holds that flag alone.
    EXPECT_EQ(tpl->TplFlags, TplFlagCfgForce);
    // Offsets in the file count from the start of the write; stored relative to BtwLen.
    EXPECT_EQ(tpl->CfgData[0], 0x1234);
    // With BtwLen=2 the file offset 3 lands at index 1; the 0o prefix reads octal, so 0o17 is 15,
    // written 017 here.
    EXPECT_EQ(tpl->CfgData[1], 017);
    // CfgData[4]=-1 goes to index 2 and keeps only 16 bits, so it reads back as 0xffff.
    EXPECT_EQ(tpl->CfgData[2], 0xffff);
    EXPECT_EQ(tpl->ParmCount, 5);
    // These are the highest Col and Row any parameter gave: Col=1 from Range and Row=5 from Count.
    EXPECT_EQ(tpl->MaxCol, 1);
    EXPECT_EQ(tpl->MaxRow, 5);

    const BtModParm& range = tpl->Parms[0];
    EXPECT_EQ(range.Kind, ParmKindSelect);
    EXPECT_STREQ(range.Desc, "Range");
    EXPECT_EQ(range.Col, 1);
    EXPECT_EQ(range.Row, 2);
    // Ofs=2 in the file minus BtwLen=2 gives 0; Offset's Ofs=3 below gives 1 the same way.
    EXPECT_EQ(range.Ofs, 0);
    EXPECT_EQ(range.Shift, 4);
    EXPECT_EQ(range.Mask, 3);
    ASSERT_EQ(range.SelCount, 2);
    EXPECT_STREQ(range.Choices[0].Text, "0-10V");
    EXPECT_EQ(range.Choices[0].Value, 0);
    EXPECT_STREQ(range.Choices[1].Text, "4-20mA");
    EXPECT_EQ(range.Choices[1].Value, 2);

    const BtModParm& offset = tpl->Parms[1];
    EXPECT_STREQ(offset.Desc, "Offset");
    EXPECT_EQ(offset.Kind, ParmKindBinSgn);
    EXPECT_EQ(offset.MinVal, -100);
    EXPECT_EQ(offset.MaxVal, -1); // 65535 sign-extended from 16 bits
    EXPECT_EQ(offset.Ofs, 1);
    EXPECT_EQ(offset.Mask, 0xff);

    const BtModParm& count = tpl->Parms[2];
    EXPECT_EQ(count.Kind, ParmKindBinUns);
    EXPECT_EQ(count.MinVal, 65535); // -1 zero-extended from 16 bits
    EXPECT_EQ(count.MaxVal, 1000);

    const BtModParm& setpoint = tpl->Parms[3];
    EXPECT_EQ(setpoint.Kind, ParmKindBcdSgn);
    // SgnOfs=4 is also rebased on BtwLen=2, giving 2, like Ofs.
    EXPECT_EQ(setpoint.SgnOfs, 2);
    EXPECT_EQ(setpoint.SgnShift, 15);
    EXPECT_EQ(setpoint.Ofs, 2);
    EXPECT_EQ(setpoint.Mask, 0x0fff);
    EXPECT_EQ(setpoint.MinVal, -999);
    EXPECT_EQ(setpoint.MaxVal, 999);

    // MinVal before the kind has no effect; a kind keyword is six characters only.
    const BtModParm& filter = tpl->Parms[4];
    EXPECT_EQ(filter.Kind, ParmKindBcdUns);
    // MinVal=5 came before BcdUns, and the stored 0 shows that setting the kind puts MinVal back
    // to 0.
    EXPECT_EQ(filter.MinVal, 0);
    EXPECT_EQ(filter.MaxVal, 9999);

    EXPECT_STREQ(tpl->AliasInp[0].Name, "Ch1");
    EXPECT_STREQ(tpl->AliasInp[0].Desc, "Channel 1 value");
    EXPECT_STREQ(tpl->AliasOut[1].Name, "Ctl");
    EXPECT_STREQ(tpl->AliasOut[1].Desc, "Control word");
    // AliasOut[0] was never given, so its name stays empty.
    EXPECT_STREQ(tpl->AliasOut[0].Name, "");

    // Statements after the last ParmEnd fill a parameter that is not counted.
    EXPECT_STREQ(tpl->Parms[5].Desc, "Leftover");
}

TEST(TemplateLoader, CommentsAndBlankLinesOnlyGiveAnEmptyTemplate) {
    TempFolder folder;
    auto tpl = NewTemplate();
    // Besides a comment and empty lines, this has a line of only a blank and a tab, a
    // commented-out Desc and a last line ended by LF alone.
    ASSERT_EQ(LoadText(folder, "; nothing here\r\n\r\n   \t\r\n;Desc=\"x\"\n", *tpl), "");
    EXPECT_STREQ(tpl->Name, "T");
    // The loader stores the name even when the file sets nothing, so it is cleared before the
    // all-zero check.
    tpl->Name[0] = '\0';
    EXPECT_TRUE(IsAllZero(*tpl));
}

TEST(TemplateLoader, ParameterWithoutKindIsAnEmptySelectionList) {
    TempFolder folder;
    auto tpl = NewTemplate();
    ASSERT_EQ(LoadText(folder, "ParmDesc=\"Bare\" ParmEnd\n", *tpl), "");
    EXPECT_EQ(tpl->ParmCount, 1);
    // A parameter without BinSgn, BinUns, BcdSgn or BcdUns keeps the Select kind, here with no
    // choices at all.
    EXPECT_EQ(tpl->Parms[0].Kind, ParmKindSelect);
    EXPECT_EQ(tpl->Parms[0].SelCount, 0);
}

// One statement that must fail, and the message the loader must give for it.
struct ErrorCase {
    const char* Text;
    const char* Message; // the statement's message; the loader adds the line
};

// One line each (line 1 unless the text has more lines).
const ErrorCase ErrorCases[] = {
    {"Descr=\"x\"", "Invalid BT Module Template Main Command 'Descr=\"x\"' (Desc=, BtrLen=, "
                    "BtwLen=, CfgLen=, CfgData[)"},
    // After a number a statement needs a blank: glued letters go with the number.
    {"BtrLen=4BtwLen=2", "Invalid BT Module Template Main Command '=2' (Desc=, BtrLen=, "
                         "BtwLen=, CfgLen=, CfgData[)"},
    {"Desc=abc", "Description Open Quote Expected ''"},
    {"Desc=\"abc", "Description Close Quote Expected 'abc'"},
    {"Desc=\"abc;def\"", "Description Close Quote Expected 'abc'"},
    {"Note=abc", "'Note' Open Quote Expected ''"},
    {"Note=\"abc", "'Note' Close Quote Expected 'abc'"},
    {"BtrLen=abc", "BtrLen Parse Error 'Invalid Decimal Numeric String abc'"},
    {"BtrLen=65", "BtrLen Invalid '65' (0-64)"},
    {"BtrLen=-1", "BtrLen Invalid '4294967295' (0-64)"},
    {"BtwLen=0x", "BtwLen Parse Error 'Invalid Hex Numeric String 0x'"},
    {"BtwLen=65", "BtwLen Invalid '65' (0-64)"},
    {"CfgLen=30 BtwLen=40", "(BtwLen + CfgLen) Invalid '70' (0-64)"},
    {"CfgLen=0o9", "CfgLen Parse Error 'Invalid Octal Numeric String 0o9'"},
    {"CfgLen=65", "CfgLen Invalid '65' (0-64)"},
    {"BtwLen=40 CfgLen=30", "(BtwLen + CfgLen) Invalid '70' (0-64)"},
    {"CfgData[4=5", "CfgData - ']' Expected '4=5'"},
    {"CfgData[x]=5", "CfgData Offset Parse Error 'Invalid Decimal Numeric String x'"},
    {"BtwLen=4 CfgData[3]=5", "CfgData Offset Invalid '3' Range: BtwLen to 63)"},
    {"CfgData[64]=5", "CfgData Offset Invalid '64' Range: BtwLen to 63)"},
    {"CfgData[4] 5", "CfgData - '=' Expected '5'"},
    {"CfgData[4]=", "CfgData Parse Error 'Invalid Decimal Numeric String '"},
    {"CfgData[10]=0x10000", "CfgData Invalid '10000' (0x0000-0xffff)"},
    {"ParmDesc=x", "ParmDesc Open Quote Expected ''"},
    {"ParmDesc=\"x", "ParmDesc Close Quote Expected 'x'"},
    {"Col=y", "Col Parse Error 'Invalid Decimal Numeric String y'"},
    {"Col=3", "Col Invalid '3' (0-2)"},
    {"Row=y", "Row Parse Error 'Invalid Decimal Numeric String y'"},
    {"Row=64", "Row Invalid '64' (0-63)"},
    {"Ofs=y", "Ofs Parse Error 'Invalid Decimal Numeric String y'"},
    {"BtwLen=4 Ofs=3", "Ofs Invalid '3' Range: BtwLen to 63"},
    {"Ofs=64", "Ofs Invalid '64' Range: BtwLen to 63"},
    {"Mask=y", "Mask Parse Error 'Invalid Decimal Numeric String y'"},
    {"Mask=0x10000", "Mask Invalid '0x10000' (0x0000-0xffff)"},
    {"Shift=y", "Shift Parse Error 'Invalid Decimal Numeric String y'"},
    {"Shift=16", "Shift Invalid '16' (0-15)"},
    {"Select=x", "Select Open Quote Expected ''"},
    {"Select=\"x", "Select Close Quote Expected 'x'"},
    {"Select=\"x\"", "Select Value Expected ''"},
    {"Select=\"x\" y,5", "Select Value Expected ',5'"},
    {"Select=\"x\",q", "Select Value Parse Error 'Invalid Decimal Numeric String q'"},
    {"Select=\"x\",65536", "Select Value Invalid '65536' (0-65535)"},
    {"MinVal=q", "MinVal Parse Error 'Invalid Decimal Numeric String q'"},
    {"MaxVal=q", "MaxVal Parse Error 'Invalid Decimal Numeric String q'"},
    {"BinSgn SgnOfs=5", "SgnOfs can only be specified for 'BcdSgn' Parameter"},
    {"BcdSgn SgnOfs=z", "SgnOfs Parse Error 'Invalid Decimal Numeric String z'"},
    {"BtwLen=2 BcdSgn SgnOfs=1", "SgnOfs Invalid '1' Range: BtwLen to 63"},
    {"SgnShift=1", "SgnShift can only be specified for 'BcdSgn' Parameter"},
    {"BcdSgn SgnShift=z", "SgnShift Parse Error 'Invalid Decimal Numeric String z'"},
    {"BcdSgn SgnShift=16", "SgnShift Invalid '16' (0-15)"},
    {"AliasInp[3=\"a\",\"b\"", "Alias - ']' Expected '3=\"a\",\"b\"'"},
    {"AliasOut[q]=\"a\",\"b\"", "Alias Offset Parse Error 'Invalid Decimal Numeric String q'"},
    {"AliasInp[64]=\"a\",\"b\"", "Alias Offset Invalid '64' (0-63)"},
    {"AliasInp[1] \"a\",\"b\"", "Alias '=' Expected '\"a\",\"b\"'"},
    {"AliasInp[1]=a", "Alias Name Open Quote Expected ''"},
    {"AliasInp[1]=\"a", "Alias Name Close Quote Expected 'a'"},
    {"AliasOut[1]=\"0123456789abcdef\",\"b\"",
     "Alias Name Text Too Long (15 chars Max) '0123456789abcdef'"},
    {"AliasInp[1]=\"a\" \"b\"", "Alias Description Expected 'b\"'"},
    {"AliasInp[1]=\"a\"", "Alias Description Expected ''"},
    {"AliasInp[1]=\"a\",b", "Alias Description Open Quote Expected ''"},
    {"AliasInp[1]=\"a\",\"b", "Alias Description Close Quote Expected 'b'"},
};

// Messages quote what the loader looked at: often the text after the keyword, and a negative
// number as its 32-bit unsigned value, so BtrLen=-1 reports 4294967295.
TEST(TemplateLoader, EachFailingStatementGivesItsMessageAndLine) {
    TempFolder folder;
    auto tpl = NewTemplate();
    for (const ErrorCase& c : ErrorCases) {
        std::string text = std::string("; first line\r\n\r\n") + c.Text + "\r\n";
        // A parse failure returns "Error: ", the message, " - Line " with the number and a CR LF.
        EXPECT_EQ(LoadText(folder, text, *tpl),
                  std::string("Error: ") + c.Message + " - Line 3\r\n")
            << c.Text;
        // The same template is reused across cases, and each failure must leave it all zero, its
        // name included; an open failure, tested below, keeps the name.
        EXPECT_TRUE(IsAllZero(*tpl)) << c.Text;
    }
}

TEST(TemplateLoader, TooLongTextsAreRefusedWithTheWholeText) {
    struct LongCase {
        const char* Before;
        // The text's length in characters, one more than the limit its message names.
        unsigned Chars;
        const char* After;
        const char* Message;
    };
    // Desc, Note and the alias description take 79 characters; ParmDesc and Select take 39.
    const LongCase cases[] = {
        {"Desc=\"", 80, "\"", "Description Text Too Long (79 chars Max) '%s'"},
        {"Note=\"", 80, "\"", "'Note' Text Too Long (79 chars Max) '%s'"},
        {"ParmDesc=\"", 40, "\"", "ParmDesc Text Too Long (39 chars Max) '%s'"},
        {"Select=\"", 40, "\",1", "Select Text Too Long (39 chars Max) '%s'"},
        {"AliasInp[0]=\"a\",\"", 80, "\"", "Alias Description Text Too Long (79 chars Max) '%s'"},
    };
    TempFolder folder;
    auto tpl = NewTemplate();
    for (const LongCase& c : cases) {
        std::string text(c.Chars, 'x');
        std::string message = c.Message;
        // The refused text is put in place of %s, so the expected message quotes the whole 80- or
        // 40-character text.
        message.replace(message.find("%s"), 2, text);
        EXPECT_EQ(LoadText(folder, c.Before + text + c.After + "\n", *tpl),
                  "Error: " + message + " - Line 1\r\n");
        // One character less is the longest text accepted.
        text.pop_back();
        // The same file and template serve the refused and the accepted load, so a success must
        // follow a failure cleanly.
        EXPECT_EQ(LoadText(folder, c.Before + text + c.After + "\n", *tpl), "") << c.Before;
    }
}

TEST(TemplateLoader, RowOutOfRangeOnLineTwelveClearsTheWholeTemplate) {
    TempFolder folder;
    auto tpl = NewTemplate();
    std::string text = "Desc=\"Kept until the error\"\nBtrLen=4\n";
    for (int line = 3; line < 12; ++line) {
        text += (line % 2) ? "; comment\n" : "\n";
    }
    text += "ParmDesc=\"P\" Row=64\n";
    EXPECT_EQ(LoadText(folder, text, *tpl), "Error: Row Invalid '64' (0-63) - Line 12\r\n");
    EXPECT_TRUE(IsAllZero(*tpl));
}

TEST(TemplateLoader, BtwLenInEffectDecidesTheOffsets) {
    TempFolder folder;
    auto tpl = NewTemplate();
    ASSERT_EQ(LoadText(folder,
                       "BtwLen=4 CfgLen=3 CfgData[4]=5 CfgData[6]=7\n"
                       "ParmDesc=\"A\" Ofs=5 BcdSgn SgnOfs=6 ParmEnd\n"
                       "BtwLen=0 CfgData[4]=9\n",
                       *tpl),
              "");
    // With BtwLen=4, CfgData[4] and CfgData[6] go to indexes 0 and 2.
    EXPECT_EQ(tpl->CfgData[0], 5);
    EXPECT_EQ(tpl->CfgData[2], 7);
    // After BtwLen=0, CfgData[4] goes to index 4, and the values stored before are not moved
    // again.
    EXPECT_EQ(tpl->CfgData[4], 9);
    // Ofs=5 and SgnOfs=6 less BtwLen=4 give 1 and 2.
    EXPECT_EQ(tpl->Parms[0].Ofs, 1);
    EXPECT_EQ(tpl->Parms[0].SgnOfs, 2);
}

TEST(TemplateLoader, LongLinesAreReadInPiecesCountedAsLines) {
    TempFolder folder;
    auto tpl = NewTemplate();
    // 2047 blanks fill the first piece; the rest of the physical line is line 2.
    std::string text = std::string(TemplateLineChars, ' ') + "Row=64\r\n";
    EXPECT_EQ(LoadText(folder, text, *tpl), "Error: Row Invalid '64' (0-63) - Line 2\r\n");

    // A quoted text cut by the piece boundary has no closing quote in its piece.
    text = std::string(TemplateLineChars - 8, ' ') + "Desc=\"abcdef\"\n";
    // 2039 blanks and the 8 characters Desc="ab fill the 2047-character piece, so the message
    // quotes ab.
    EXPECT_EQ(LoadText(folder, text, *tpl),
              "Error: Description Close Quote Expected 'ab' - Line 1\r\n");

    // 2046 characters and CR LF fit one piece: the next line is line 2.
    text = std::string(TemplateLineChars - 1, ' ') + "\r\nRow=64\r\n";
    EXPECT_EQ(LoadText(folder, text, *tpl), "Error: Row Invalid '64' (0-63) - Line 2\r\n");
}

TEST(TemplateLoader, LoneCarriageReturnsAreBlanks) {
    TempFolder folder;
    auto tpl = NewTemplate();
    // A CR not followed by LF separates statements like a blank, so the first line holds two
    // statements.
    ASSERT_EQ(LoadText(folder, "BtrLen=3\rBtwLen=2\r\n\r\n", *tpl), "");
    EXPECT_EQ(tpl->BtrLen, 3);
    EXPECT_EQ(tpl->BtwLen, 2);
}

// Gives count complete BinUns parameters P0, P1, … one per line, so line N holds parameter N-1.
std::string Parameters(unsigned count) {
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        text += "ParmDesc=\"P" + std::to_string(i) + "\" BinUns ParmEnd\n";
    }
    return text;
}

std::string Choices(unsigned count) {
    std::string text = "ParmDesc=\"Choice\"\n";
    for (unsigned i = 0; i < count; ++i) {
        text += "Select=\"C" + std::to_string(i) + "\"," + std::to_string(i) + "\n";
    }
    return text + "ParmEnd\n";
}

TEST(TemplateLoader, CapacitiesAreFilledButNeverPassed) {
    TempFolder folder;
    auto tpl = NewTemplate();
    ASSERT_EQ(LoadText(folder, Parameters(256), *tpl), "");
    EXPECT_EQ(tpl->ParmCount, 256);
    EXPECT_STREQ(tpl->Parms[255].Desc, "P255");

    EXPECT_EQ(LoadText(folder, Parameters(256) + "ParmEnd\n", *tpl),
              "Error: Too Many Parameters (256 Max) - Line 257\r\n");
    EXPECT_TRUE(IsAllZero(*tpl));
    EXPECT_EQ(LoadText(folder, Parameters(256) + "\nMinVal=1\n", *tpl),
              "Error: Too Many Parameters (256 Max) - Line 258\r\n");

    ASSERT_EQ(LoadText(folder, Choices(256), *tpl), "");
    EXPECT_EQ(tpl->Parms[0].SelCount, 256);
    EXPECT_STREQ(tpl->Parms[0].Choices[255].Text, "C255");
    EXPECT_EQ(LoadText(folder, Choices(257), *tpl),
              "Error: Too Many Select Choices (256 Max) 'C256' - Line 258\r\n");
    EXPECT_TRUE(IsAllZero(*tpl));
}

TEST(TemplateLoader, ReloadingLeavesNothingOfTheEarlierTemplate) {
    TempFolder folder;
    // Big sets every main field, 200 choices and 40 more parameters, so much is left for a
    // careless reload to keep.
    folder.Write("Big.BtModTpl", std::string(FullTemplate) + Choices(200) + Parameters(40));
    folder.Write("Small.BtModTpl", "BtrLen=1\nParmDesc=\"Only\" Select=\"A\",1 ParmEnd\n");
    auto reused = NewTemplate();
    ASSERT_EQ(LoadBtModTemplate(folder.Path(), "Big", *reused), "");
    ASSERT_EQ(LoadBtModTemplate(folder.Path(), "Small", *reused), "");
    auto fresh = NewTemplate();
    ASSERT_EQ(LoadBtModTemplate(folder.Path(), "Small", *fresh), "");
    // Reused and fresh templates match, so a load clears every field first, not only the ones the
    // new file sets.
    EXPECT_TRUE(*reused == *fresh);
}

TEST(TemplateLoader, OpenFailureKeepsOnlyTheName) {
    TempFolder folder;
    auto tpl = NewTemplate();
    ASSERT_EQ(LoadText(folder, FullTemplate, *tpl), "");
    // An open failure has no "Error: " prefix and no line number, only the file name and a CR LF.
    EXPECT_EQ(LoadBtModTemplate(folder.Path(), "Missing", *tpl),
              "Unable to Open BtModule Template File Missing.BtModTpl\r\n");
    // The name is stored before the file is opened, so it stays after the failure.
    EXPECT_STREQ(tpl->Name, "Missing");
    // The whole name field is zeroed, so the check does not depend on bytes after its terminator.
    std::memset(tpl->Name, 0, sizeof(tpl->Name));
    // Everything FullTemplate had loaded is gone, although the file could not even be opened.
    EXPECT_TRUE(IsAllZero(*tpl));
}

TEST(TemplateLoader, NamesThatAreNoPlainFileNameAreNeverOpened) {
    TempFolder folder;
    folder.Write("Outside.BtModTpl", "BtrLen=1\n");
    folder.Write("0123456789abcdef.BtModTpl", "BtrLen=1\n");
    std::string inner = folder.Path() + "/Templates";
    std::filesystem::create_directories(inner);
    auto tpl = NewTemplate();
    // ../Outside.BtModTpl exists, but a name that leaves the folder is refused as if absent.
    EXPECT_EQ(LoadBtModTemplate(inner, "../Outside", *tpl),
              "Unable to Open BtModule Template File ../Outside.BtModTpl\r\n");
    // The file exists, but its 16-character name exceeds the name field, so it is refused; the
    // message keeps the whole name while Name is cut.
    EXPECT_EQ(LoadBtModTemplate(folder.Path(), "0123456789abcdef", *tpl),
              "Unable to Open BtModule Template File 0123456789abcdef.BtModTpl\r\n");
    EXPECT_STREQ(tpl->Name, "0123456789abcde"); // the name field holds 15 characters
    // An empty name is refused, and the message shows only the extension.
    EXPECT_EQ(LoadBtModTemplate(folder.Path(), "", *tpl),
              "Unable to Open BtModule Template File .BtModTpl\r\n");
}

TEST(TemplateLoader, AFolderInPlaceOfTheFileIsNoTemplate) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "/Dir.BtModTpl");
    auto tpl = NewTemplate();
    // A folder carrying a template's name is refused with the same open failure as a missing file.
    EXPECT_EQ(LoadBtModTemplate(folder.Path(), "Dir", *tpl),
              "Unable to Open BtModule Template File Dir.BtModTpl\r\n");
}

} // namespace

namespace {

// Anyone who can write to the templates folder can put these there; each must
// give the open failure at once, never a hang, an endless read or a parse of
// gigabytes.
TEST(TemplateLoader, OnlyARegularFileOfBoundedSizeIsRead) {
    TempFolder folder;
    const std::string dir = folder.Path() + "/";
    folder.Write("Good.BtModTpl", "BtrLen=5\n");
    // A symbolic link to a regular file is accepted, as Linked's expected "" shows.
    ASSERT_EQ(::symlink((dir + "Good.BtModTpl").c_str(), (dir + "Linked.BtModTpl").c_str()), 0);
    // Opening a FIFO for reading would wait for a writer.
    ASSERT_EQ(::mkfifo((dir + "Fifo.BtModTpl").c_str(), 0644), 0);
    // /dev/zero is a character device that never ends.
    ASSERT_EQ(::symlink("/dev/zero", (dir + "Zero.BtModTpl").c_str()), 0);
    const int fd = ::open((dir + "Sparse.BtModTpl").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Makes a sparse file of 20 << 30 bytes, 20 GiB, without writing its data.
    ASSERT_EQ(::ftruncate(fd, off_t{20} << 30), 0);
    ::close(fd);
    // Comment lines: a file that parses, only too long.
    const std::string line = "; " + std::string(61, 'x') + "\n";
    std::string atLimit;
    // Lines are added until the text reaches the limit, then it is cut to one byte short and ends
    // with a newline, giving exactly TemplateFileMaxBytes bytes with the last line whole.
    while (atLimit.size() < TemplateFileMaxBytes) {
        atLimit += line;
    }
    atLimit.resize(TemplateFileMaxBytes - 1);
    atLimit += "\n";
    folder.Write("AtLimit.BtModTpl", atLimit);
    // One byte over the limit is refused, although every line would parse.
    folder.Write("OverLimit.BtModTpl", atLimit + "\n");

    struct Case {
        const char* Name;
        const char* Result;
    };
    const Case cases[] = {
        {"Linked", ""},
        {"AtLimit", ""},
        {"Fifo", "Unable to Open BtModule Template File Fifo.BtModTpl\r\n"},
        {"Zero", "Unable to Open BtModule Template File Zero.BtModTpl\r\n"},
        {"Sparse", "Unable to Open BtModule Template File Sparse.BtModTpl\r\n"},
        {"OverLimit", "Unable to Open BtModule Template File OverLimit.BtModTpl\r\n"},
    };
    auto tpl = NewTemplate();
    for (const Case& c : cases) {
        EXPECT_EQ(LoadBtModTemplate(folder.Path(), c.Name, *tpl), c.Result) << c.Name;
        // The name is stored whether the open succeeds or fails.
        EXPECT_STREQ(tpl->Name, c.Name);
    }
    ASSERT_EQ(LoadBtModTemplate(folder.Path(), "Linked", *tpl), "");
    // BtrLen=5 shows the link's target was read after the earlier failures.
    EXPECT_EQ(tpl->BtrLen, 5);
}

} // namespace
