// The writer against hand-written files: exact bytes, section order, widths.

#include "ProjectFileWriter.h"
#include "ProjectFileTestSupport.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Runs the writer into a string stream and returns every byte, so tests compare whole files.
std::string Written(const RioConfigModel& model) {
    std::ostringstream out;
    WriteProjectFile(model, out);
    return out.str();
}

// The lines between the header part and the end, LED mode off, no name.
std::string Body(const std::string& racks, const std::string& btMods,
                 const std::string& maps = "\r\n\r\n\r\n\r\n") {
    // The rack lines and the module lines each end with a blank line. The default maps argument is
    // four bare CR LF, one for each empty mapping section.
    return "TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, \"\"\r\n\r\nBaud,  57k\r\n\r\n" + racks +
           "\r\n" + btMods + "\r\n" + maps;
}

TEST(ProjectFileWriter, ExampleProjectByteForByte) {
    // The hand-built example must equal the fixture byte for byte.
    EXPECT_EQ(Written(*MakeExampleModel()), ReadFixture("example.TelvaAbRioScan"));
}

TEST(ProjectFileWriter, EmptyProject) {
    auto m = MakeEmptyModel();
    EXPECT_EQ(Written(*m), ReadFixture("empty.TelvaAbRioScan"));
    // After the header come six bare CR LF: one closing the empty rack list, one closing the empty
    // module list, and four for the mapping sections.
    EXPECT_EQ(Written(*m), "TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, \"\"\r\n\r\nBaud,  57k\r\n\r\n"
                           "\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(ProjectFileWriter, BaudTextsAndUnknownCode) {
    auto m = MakeEmptyModel();
    const char* expected[] = {"Baud,  57k\r\n", "Baud, 115k\r\n", "Baud, 230k\r\n",
                              "Baud, ????\r\n"};
    for (std::uint8_t code = 0; code < 4; ++code) {
        m->Cfg.BaudCode = code;
        EXPECT_NE(Written(*m).find(expected[code]), std::string::npos) << unsigned{code};
    }
}

TEST(ProjectFileWriter, PartialRacksOfOneRackInModuleGroupOrder) {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    ASSERT_EQ(AddRack(*m, 1, 3, 3, quiet), "");
    ASSERT_EQ(AddRack(*m, 1, 0, 1, quiet), "");
    // 076 is octal, i.e. rack 62, written as "0o76". Each group range is written as doubled
    // columns: groups 3..3 give "6, 7", 0..1 give "0, 3" and 2..2 give "4, 5". Lines are ordered
    // by rack and then by group, not by the order they were added.
    ASSERT_EQ(AddRack(*m, 076, 2, 2, quiet), "");
    EXPECT_EQ(Written(*m),
              Body("Rack, 0o01, 0, 3\r\nRack, 0o01, 6, 7\r\nRack, 0o76, 4, 5\r\n", ""));
}

TEST(ProjectFileWriter, BtModFieldsFlagsAndWords) {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    ASSERT_EQ(AddRack(*m, 3, 0, 3, quiet), "");
    // CfgForce without configuration words is not written.
    DefineBt(*m, BtIndex(3, 0, 0), "A", BtModeManual, 0, 64);
    m->Cfg.BtMod[BtIndex(3, 0, 0)].BtFlags |= BtFlagCfgForce;
    // SemiAuto keeps its CfgLen, not its words.
    DefineBt(*m, BtIndex(3, 0, 1), "SEMI", BtModeSemiAuto, 64, 1);
    m->Cfg.BtMod[BtIndex(3, 0, 1)].CfgLen = 5;
    m->Cfg.BtMod[BtIndex(3, 0, 1)].BtrTme = 16383;
    m->CfgDataTbl[BtIndex(3, 0, 1)][0] = 0x1234;
    // A full-width type gets one blank; an unknown mode shows as question marks.
    DefineBt(*m, BtIndex(3, 7, 1), "FIFTEEN-CHARS-X", 3, 2, 3);
    m->Cfg.BtMod[BtIndex(3, 7, 1)].CfgLen = 1;
    m->Cfg.BtMod[BtIndex(3, 7, 1)].BtFlags |= BtFlagCfgForce;
    // Type is padded to a fixed width after its closing quote, lengths are two wide and times five
    // wide. SemiAuto and the unknown mode 3 write CfgLen with no words, and CfgForce appears only
    // beside a nonzero CfgLen.
    EXPECT_EQ(Written(*m),
              Body("Rack, 0o03, 0, 7\r\n",
                   "BtMod, 0o03, 0, 0, Mode=Manual  , Type=\"A\"               , BtrLen= 0, "
                   "BtwLen=64, BtrTme=    0, BtwTme=    0\r\n"
                   "BtMod, 0o03, 0, 1, Mode=SemiAuto, Type=\"SEMI\"            , BtrLen=64, "
                   "BtwLen= 1, BtrTme=16383, BtwTme=    0, CfgLen= 5\r\n"
                   "BtMod, 0o03, 7, 1, Mode=????????, Type=\"FIFTEEN-CHARS-X\" , BtrLen= 2, "
                   "BtwLen= 3, BtrTme=    0, BtwTme=    0, CfgForce, CfgLen= 1\r\n"));
}

TEST(ProjectFileWriter, AutoModuleWithSixtyFourWordsOnOneLine) {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    ASSERT_EQ(AddRack(*m, 0, 0, 0, quiet), "");
    // Rack 0, group 1, slot 1. Rack 0 covers group 0 only, written as "0, 1".
    unsigned bt = BtIndex(0, 1, 1);
    DefineBt(*m, bt, "BIG", BtModeAuto, 1, 2);
    m->Cfg.BtMod[bt].CfgLen = 64;
    m->Cfg.BtMod[bt].BtFlags |= BtFlagCfgForce;
    std::string words;
    for (unsigned w = 0; w < 64; ++w) {
        // The product is cut to 16 bits: for w = 63, 63 * 0x0411 = 65583, which is stored as
        // 0x002f.
        m->CfgDataTbl[bt][w] = static_cast<std::uint16_t>(w * 0x0411);
        char word[16];
        std::snprintf(word, sizeof word, " 0x%04x", (w * 0x0411) & 0xFFFF);
        words += word;
    }
    // All 64 words follow "CfgLen=64," on the same line, each as a blank and four lowercase hex
    // digits.
    EXPECT_EQ(Written(*m), Body("Rack, 0o00, 0, 1\r\n",
                                "BtMod, 0o00, 1, 1, Mode=Auto    , Type=\"BIG\"             , "
                                "BtrLen= 1, BtwLen= 2, BtrTme=    0, BtwTme=    0, CfgForce, "
                                "CfgLen=64," +
                                    words + "\r\n"));
}

// Hundreds of KiB: the text reaches the stream in pieces, and every line must
// arrive once and in order.
TEST(ProjectFileWriter, EveryModuleWithSixtyFourWords) {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    std::string racks;
    std::string btMods;
    // Every rack gets all four groups, which is written as "0, 7".
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        ASSERT_EQ(AddRack(*m, rack, 0, 3, quiet), "");
        char line[64];
        std::snprintf(line, sizeof line, "Rack, 0o%02o, 0, 7\r\n", rack);
        racks += line;
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        DefineBt(*m, bt, "W", BtModeAuto, 0, 0);
        m->Cfg.BtMod[bt].CfgLen = 64;
        char line[128];
        std::snprintf(line, sizeof line,
                      "BtMod, 0o%02o, %u, %u, Mode=Auto    , Type=\"W\"               , "
                      "BtrLen= 0, BtwLen= 0, BtrTme=    0, BtwTme=    0, CfgLen=64,",
                      BtRack(bt), BtIoGroup(bt), BtSlot(bt));
        btMods += line;
        for (unsigned w = 0; w < 64; ++w) {
            // The words run by slot and then by word index, so a line that arrives twice or out of
            // order changes the text.
            auto word = static_cast<std::uint16_t>(bt * 64 + w);
            m->CfgDataTbl[bt][w] = word;
            std::snprintf(line, sizeof line, " 0x%04x", word);
            btMods += line;
        }
        btMods += "\r\n";
    }
    std::string written = Written(*m);
    // The size check confirms the output really reached the large size that this test is meant to
    // cover.
    EXPECT_GT(written.size(), 512u * 1024);
    EXPECT_EQ(written, Body(racks, btMods));
}

TEST(ProjectFileWriter, AutoModuleWithCfgLenZeroWritesNoFieldAndNoComma) {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    ASSERT_EQ(AddRack(*m, 0, 0, 0, quiet), "");
    DefineBt(*m, BtIndex(0, 0, 0), "Z", BtModeAuto, 0, 0);
    // With CfgLen 0 the line ends right after BtwTme.
    EXPECT_EQ(Written(*m), Body("Rack, 0o00, 0, 1\r\n",
                                "BtMod, 0o00, 0, 0, Mode=Auto    , Type=\"Z\"               , "
                                "BtrLen= 0, BtwLen= 0, BtrTme=    0, BtwTme=    0\r\n"));
}

TEST(ProjectFileWriter, MappingLinesInRackAndSlotOrderNotBlockOrder) {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    ASSERT_EQ(AddRack(*m, 0, 0, 0, quiet), "");
    ASSERT_EQ(AddRack(*m, 010, 0, 0, quiet), "");
    // Rack 010 is mapped first and rack 0 sits at the higher block (14 against 0), yet the output
    // lists rack 0 first.
    MapRack(*m, 010, 0, 0, 0, 0);
    MapRack(*m, 0, 14, 240, 2, 238);
    DefineBt(*m, BtIndex(010, 1, 1), "B", BtModeManual, 64, 0);
    DefineBt(*m, BtIndex(0, 0, 0), "A", BtModeManual, 0, 64);
    MapBt(*m, BtIndex(010, 1, 1), 1, 0, 1, 0);
    MapBt(*m, BtIndex(0, 0, 0), 3, 248, 3, 5);
    // Offsets are right-aligned three wide, as in "0,   0". In these lines Len is the module's
    // read or write length plus two, e.g. BtrLen 64 gives "Len= 66".
    EXPECT_EQ(Written(*m),
              Body("Rack, 0o00, 0, 1\r\nRack, 0o10, 0, 1\r\n",
                   "BtMod, 0o00, 0, 0, Mode=Manual  , Type=\"A\"               , BtrLen= 0, "
                   "BtwLen=64, BtrTme=    0, BtwTme=    0\r\n"
                   "BtMod, 0o10, 1, 1, Mode=Manual  , Type=\"B\"               , BtrLen=64, "
                   "BtwLen= 0, BtrTme=    0, BtwTme=    0\r\n",
                   "MapRackInp, 0o00, 14, 240\r\nMapRackInp, 0o10, 0,   0\r\n\r\n"
                   "MapRackOut, 0o00, 2, 238\r\nMapRackOut, 0o10, 0,   0\r\n\r\n"
                   "MapBtModInp, 0o00, 0, 0, 3, 248 ; Len=  2 words\r\n"
                   "MapBtModInp, 0o10, 1, 1, 1,   0 ; Len= 66 words\r\n\r\n"
                   "MapBtModOut, 0o00, 0, 0, 3,   5 ; Len= 66 words\r\n"
                   "MapBtModOut, 0o10, 1, 1, 1,   0 ; Len=  2 words\r\n\r\n"));
}

TEST(ProjectFileWriter, NameIsWrittenUnchanged) {
    auto m = MakeEmptyModel();
    std::strcpy(m->Cfg.TelvaName, "Line \"3\"; A,B");
    EXPECT_NE(Written(*m).find("TelvaName, \"Line \"3\"; A,B\"\r\n\r\n"), std::string::npos);
}

TEST(ProjectFileWriter, FieldsWithoutTerminatorFromAModuleImageStayInside) {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    // The name fills all NameChars bytes with no terminator, so the writer must stop at the
    // field's size.
    std::memset(m->Cfg.TelvaName, 'N', NameChars);
    ASSERT_EQ(AddRack(*m, 0, 0, 0, quiet), "");
    DefineBt(*m, 0, "", BtModeAuto, 0, 0);
    std::memset(m->Cfg.BtMod[0].Type, 'T', TypeChars);
    // The writer still prints CfgLen=200 but emits only CfgWordsPerModule words, all zero here.
    m->Cfg.BtMod[0].CfgLen = 200; // beyond the 64 words a module row holds
    std::string text = Written(*m);
    EXPECT_NE(text.find("TelvaName, \"" + std::string(NameChars, 'N') + "\"\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Type=\"" + std::string(TypeChars, 'T') + "\", BtrLen"), std::string::npos);
    std::string words;
    for (unsigned w = 0; w < CfgWordsPerModule; ++w) {
        words += " 0x0000";
    }
    EXPECT_NE(text.find("CfgLen=200," + words + "\r\n"), std::string::npos);
}

} // namespace
