// Reading project files: the example and a hand-edited variant give the same
// model, the header rules, line numbering and cuts, mapping lines for
// entries already mapped, and the all-or-nothing outcome of a read.

#include "ProjectFileReader.h"
#include "BtModLineParser.h"
#include "LineFields.h"
#include "ProjectFileTestSupport.h"
#include "ProjectFileWriter.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "TemplateCache.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

namespace {

struct Parsed {
    std::unique_ptr<RioConfigModel> Model = MakeEmptyModel();
    ProjectReadError Error;
    bool Ok = false;
};

Parsed Parse(const std::string& text) {
    Parsed p;
    std::istringstream in(text);
    p.Ok = ParseProjectStream(*p.Model, in, p.Error);
    return p;
}

const char* const Header = "TELVA-AB-RIO-Scanner\r\n";

// The templates the reads look up; each test's folder is its own.
TemplateCache& Templates() {
    static TemplateCache cache{TemplateFreshness::EveryLookup};
    return cache;
}

const std::string FixtureTemplates = std::string(PROJECTFILE_FIXTURES) + "/Templates";

std::istringstream ExampleStream() {
    return std::istringstream(ReadFixture("example.TelvaAbRioScan"));
}

TEST(ProjectFileReader, ExampleGivesTheModelItWasWrittenFrom) {
    Parsed p = Parse(ReadFixture("example.TelvaAbRioScan"));
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    EXPECT_EQ(ModelDifference(*p.Model, *MakeExampleModel()), "");
    EXPECT_EQ(CheckModelInvariants(*p.Model), "");
}

TEST(ProjectFileReader, HandEditedFileWithAnyCaseCommentsAndBasesGivesTheSameModel) {
    Parsed p = Parse(ReadFixture("lenient.TelvaAbRioScan"));
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    EXPECT_EQ(ModelDifference(*p.Model, *MakeExampleModel()), "");
}

TEST(ProjectFileReader, HeaderRules) {
    EXPECT_TRUE(Parse("tElVa-Ab-RiO-sCaNnEr\r\n").Ok);
    EXPECT_TRUE(Parse("TELVA-AB-RIO-Scanner").Ok);
    struct {
        const char* Text;
        const char* Error;
    } refused[] = {
        {"TELVA-AB-RIO-Scanner \r\n",
         "Error: File is not a 'TELVA-AB-RIO-Scanner' configuration file - Line 1\r\n"},
        {"TELVA-AB-RIO-Scanner ; comment\r\n",
         "Error: File is not a 'TELVA-AB-RIO-Scanner' configuration file - Line 1\r\n"},
        {"\r\nTELVA-AB-RIO-Scanner\r\n",
         "Error: File is not a 'TELVA-AB-RIO-Scanner' configuration file - Line 1\r\n"},
        {"", "Error: File is not a 'TELVA-AB-RIO-Scanner' configuration file - Line 1\r\n"},
        {"telva-ab-rio-adapter\r\nBaud, 115k\r\n",
         "Error: File is a 'TELVA-AB-RIO-Adapter' configuration file - Line 1\r\n"},
    };
    for (const auto& c : refused) {
        Parsed p = Parse(c.Text);
        EXPECT_FALSE(p.Ok) << c.Text;
        EXPECT_EQ(p.Error.Caption, "Parse AB-RIO Config File");
        EXPECT_EQ(p.Error.Text, c.Error);
    }
}

TEST(ProjectFileReader, LineNumbersCountEmptyAndCommentLines) {
    // The first Rack line of a written file is line 7, or 9 with LED debug mode.
    std::string plain = "TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, \"\"\r\n\r\nBaud,  57k\r\n\r\n"
                        "Rack, 0o77, 0, 7\r\n";
    EXPECT_EQ(Parse(plain).Error.Line, 7u);
    std::string led = "TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, \"\"\r\n\r\nBaud,  57k\r\n\r\n"
                      "LedDebugMode\r\n\r\nRack, 0o77, 0, 7\r\n";
    Parsed p = Parse(led);
    EXPECT_EQ(p.Error.Line, 9u);
    EXPECT_EQ(p.Error.Text, "Error: Rack Number Invalid '77' (0-0o76) - Line 9\r\n");
    EXPECT_EQ(Parse(std::string(Header) + "; one\n   \n\t; two\n\nbad\n").Error.Line, 6u);
}

TEST(ProjectFileReader, LinesEndAtLfOrCrLfAndALoneCrIsABlank) {
    Parsed p = Parse("TELVA-AB-RIO-Scanner\nTelvaName, \"A\"\r\nBaud,\r230k\nLedDebugMode\r\n");
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    EXPECT_STREQ(p.Model->Cfg.TelvaName, "A");
    EXPECT_EQ(p.Model->Cfg.BaudCode, 2);
    EXPECT_EQ(p.Model->Cfg.CfgFlags, CfgFlagLedDebugMode);
}

TEST(ProjectFileReader, LongLineIsCutAfter2048CharactersAndTheRestIsTheNextLine) {
    // A comment of exactly 2048 characters is one line, CR LF or not.
    std::string exact = ";" + std::string(2047, 'c');
    EXPECT_TRUE(Parse(std::string(Header) + exact + "\r\n" + exact + "\n" + exact).Ok);
    // One character more: the rest, "Q", is a line of its own and is refused.
    Parsed p = Parse(std::string(Header) + exact + "Q\r\nBaud, 115k\r\n");
    EXPECT_FALSE(p.Ok);
    EXPECT_EQ(p.Error.Text, "Error: Invalid RIO Config Command 'Q' (TelvaName, Rack, BtMod, "
                            "MapRackInp, MapRackOut) - Line 3\r\n");
    // Line numbers after a cut count the rest as a line.
    Parsed q = Parse(std::string(Header) + exact + " \r\nBad\r\n");
    EXPECT_EQ(q.Error.Line, 4u);
    // The CR of a 2047-character line falls on the cut: still one line.
    std::string shorter = exact.substr(0, 2047);
    q = Parse(std::string(Header) + shorter + "\r\nBad\r\n");
    EXPECT_EQ(q.Error.Line, 3u);
    q = Parse(std::string(Header) + "LedBanner" + std::string(2038, 'x') + "\r\nBad\r\n");
    EXPECT_EQ(q.Error.Line, 3u);
}

TEST(ProjectFileReader, NameRules) {
    Parsed p = Parse(std::string(Header) + "TelvaName, \"a;b, \"c\"\r\n");
    ASSERT_TRUE(p.Ok);
    EXPECT_STREQ(p.Model->Cfg.TelvaName, "a;b, ");
    p = Parse(std::string(Header) + "TelvaName, \"1234567890123456789012345678901\"\r\n"
                                    "TelvaName, \"\"\r\n");
    ASSERT_TRUE(p.Ok);
    EXPECT_STREQ(p.Model->Cfg.TelvaName, "");
    p = Parse(std::string(Header) + "TelvaName, \"1234567890123456789012345678901\"\r\n");
    EXPECT_STREQ(p.Model->Cfg.TelvaName, "1234567890123456789012345678901");
}

TEST(ProjectFileReader, NameWithQuoteWrittenUnchangedReadsBackToTheQuote) {
    auto m = MakeEmptyModel();
    std::strcpy(m->Cfg.TelvaName, "Press \"4\"");
    std::ostringstream out;
    WriteProjectFile(*m, out);
    Parsed p = Parse(out.str());
    ASSERT_TRUE(p.Ok);
    EXPECT_STREQ(p.Model->Cfg.TelvaName, "Press ");
}

TEST(ProjectFileReader, UnknownCodesAsWrittenReadBackAsThree) {
    // The writer gives every baud and mode code without a text as "????"
    // and "????????"; a module's image can hold such codes.
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    m->Cfg.BaudCode = BaudUnknown;
    AddRack(*m, 1, 0, 3, quiet);
    DefineBt(*m, BtIndex(1, 2, 0), "TC8", BtModeUnknown, 10, 3);
    m->Cfg.BtMod[BtIndex(1, 2, 0)].CfgLen = 5;
    std::ostringstream out;
    WriteProjectFile(*m, out);
    ASSERT_NE(out.str().find("Baud, ????\r\n"), std::string::npos);
    ASSERT_NE(out.str().find("Mode=????????, Type=\"TC8\""), std::string::npos);
    Parsed p = Parse(out.str());
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    EXPECT_EQ(ModelDifference(*p.Model, *m), "");

    // Each line after the header and a Rack line (line 3).
    struct Case {
        const char* line;
        const char* error; // "" when read: the code is then 3
    } cases[] = {
        {"Baud, ????", ""},
        {"Baud, ???", "Invalid Baud Rate '?\?\?' (57k, 115k or 230k)"},
        {"BtMod, 0o01, 0, 0, Mode=????????", ""},
        {"BtMod, 0o01, 0, 0, Mode=????",
         "BT Module Mode Invalid '?\?\?\?' (Auto, SemiAuto, Manual)"},
    };
    for (const Case& c : cases) {
        Parsed q = Parse(std::string(Header) + "Rack, 0o01, 0, 7\r\n" + c.line + "\r\n");
        if (*c.error) {
            EXPECT_EQ(q.Error.Text, "Error: " + std::string(c.error) + " - Line 3\r\n") << c.line;
            continue;
        }
        ASSERT_TRUE(q.Ok) << c.line << ": " << q.Error.Text;
        const bool baud = c.line[1] == 'a';
        EXPECT_EQ(baud ? q.Model->Cfg.BaudCode : q.Model->Cfg.BtMod[BtIndex(1, 0, 0)].Mode, 3)
            << c.line;
    }
}

TEST(ProjectFileReader, LenientLines) {
    Parsed p = Parse(std::string(Header) +
                     "rack, 1, 0, 7\r\n"
                     "Baud, 115kbaud\r\n"
                     "LedBanner, anything at all\r\n"
                     "BtMod, 1, 0, 0, btrlen=12abc, mode=semiauto, cfglen=2, cfgforce, "
                     "BtrLen=3 ; last value wins\r\n"
                     "BtMod, 1, 0, 1, Mode=Auto, CfgLen=0, , BtwLen=1\r\n"
                     "BtMod, 1, 1, 0, Mode=Auto, CfgLen=2,0x1    'A,Mode=Manual\r\n"
                     "BtMod, 1, 1, 1\r\n");
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    const RioConfigModel& m = *p.Model;
    EXPECT_EQ(m.RackGrpMask[1], 0xFF);
    EXPECT_EQ(m.Cfg.BaudCode, 1);
    const BtModRec& a = m.Cfg.BtMod[BtIndex(1, 0, 0)];
    EXPECT_EQ(a.BtrLen, 3);
    EXPECT_EQ(a.Mode, BtModeSemiAuto);
    EXPECT_EQ(a.CfgLen, 2);
    EXPECT_EQ(a.BtFlags, BtFlagPresent | BtFlagCfgForce);
    EXPECT_EQ(m.Cfg.BtMod[BtIndex(1, 0, 1)].BtwLen, 1);
    EXPECT_EQ(m.CfgDataTbl[BtIndex(1, 1, 0)][0], 1);
    EXPECT_EQ(m.CfgDataTbl[BtIndex(1, 1, 0)][1], 'A');
    EXPECT_EQ(m.Cfg.BtMod[BtIndex(1, 1, 0)].Mode, BtModeManual);
    EXPECT_EQ(m.Cfg.BtMod[BtIndex(1, 1, 1)].BtFlags, BtFlagPresent);
}

// Words in the writer's form and in every other notation, mixed on a line.
TEST(ProjectFileReader, CfgWordsInAnyForm) {
    Parsed p = Parse(std::string(Header) +
                     "Rack, 1, 0, 7\r\n"
                     "BtMod, 1, 0, 0, Mode=Auto, CfgLen=10, 0x0001 0X0002\t0x0003  0x0004 0x5 "
                     "0x00006 0x0007z 'A 0xffff 0x00FF, BtrLen=2\r\n");
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    const std::uint16_t expected[10] = {1, 2, 3, 4, 5, 6, 7, 'A', 0xFFFF, 0xFF};
    const std::uint16_t* words = p.Model->CfgDataTbl[BtIndex(1, 0, 0)];
    for (unsigned w = 0; w < 10; ++w) {
        EXPECT_EQ(words[w], expected[w]) << "word " << w;
    }
    EXPECT_EQ(p.Model->Cfg.BtMod[BtIndex(1, 0, 0)].BtrLen, 2);
}

// Words in the writer's form are read apart from other numbers. Whatever
// stands in any place of the last word, at the end of a line, of the input or
// before another parameter, the outcome must be that of the same word read
// as any number is: a second blank before it sends it the general way.
TEST(ProjectFileReader, LastCfgWordReadsAsAnyNumberWhateverStandsInIt) {
    const std::string start = std::string(Header) + "Rack, 1, 0, 7\r\n"
                                                    "BtMod, 1, 0, 0, Mode=Auto, CfgLen=2, 0x1234 ";
    const unsigned bt = BtIndex(1, 0, 0);
    auto fast = MakeEmptyModel();
    auto general = MakeEmptyModel();
    for (const char* ending : {"", "\r\n", ", BtrLen=2\r\n"}) {
        // Places 0 to 5 replace a character of the word, place 6 is glued to it.
        for (std::size_t place = 0; place <= 6; ++place) {
            for (int code = 0; code < 256; ++code) {
                std::string word = "0xa1F9";
                const char c = static_cast<char>(code);
                if (place < word.size()) {
                    word[place] = c;
                } else {
                    word += c;
                }
                SCOPED_TRACE(::testing::Message() << "place " << place << " code " << code
                                                  << " ending '" << ending << "'");
                ClearModel(*fast, nullptr);
                ClearModel(*general, nullptr);
                ProjectReadError fastError;
                ProjectReadError generalError;
                std::istringstream fastIn(start + word + ending);
                std::istringstream generalIn(start + " " + word + ending);
                const bool fastOk = ParseProjectStream(*fast, fastIn, fastError);
                ASSERT_EQ(fastOk, ParseProjectStream(*general, generalIn, generalError));
                ASSERT_EQ(fastError.Text, generalError.Text);
                ASSERT_EQ(fastError.Line, generalError.Line);
                ASSERT_EQ(std::memcmp(fast->CfgDataTbl[bt], general->CfgDataTbl[bt],
                                      sizeof fast->CfgDataTbl[bt]),
                          0);
                ASSERT_EQ(fast->Cfg.BtMod[bt].BtrLen, general->Cfg.BtMod[bt].BtrLen);
            }
        }
    }
    // The writer's own form is read, whatever case its digits have.
    std::istringstream in(start + "0xa1F9");
    ProjectReadError error;
    ClearModel(*fast, nullptr);
    ASSERT_TRUE(ParseProjectStream(*fast, in, error)) << error.Text;
    EXPECT_EQ(fast->CfgDataTbl[bt][0], 0x1234);
    EXPECT_EQ(fast->CfgDataTbl[bt][1], 0xA1F9);
}

// The same project read in one go and the general way ends alike: outcome,
// error text, line number and the model as stored.
void ExpectReadAlike(const Parsed& fast, const Parsed& slow) {
    ASSERT_EQ(fast.Ok, slow.Ok);
    ASSERT_EQ(fast.Error.Text, slow.Error.Text);
    ASSERT_EQ(fast.Error.Line, slow.Error.Line);
    ASSERT_EQ(ModelDifference(*fast.Model, *slow.Model), "");
}

// The lengths and times of a module line in the writer's form are read in one
// go; the same text with "btrLen=" goes the general way. Both must end alike:
// outcome, error text, line number and the module as stored.
void ExpectLengthsAndTimesReadAsTheGeneralWay(const std::string& middle) {
    const std::string start = std::string(Header) + "Rack, 1, 0, 7\r\n"
                                                    "BtMod, 1, 0, 0, Mode=Auto, Type=\"T\", ";
    std::string general = middle;
    if (general.rfind("BtrLen=", 0) == 0) {
        general[0] = 'b';
    }
    Parsed fast = Parse(start + middle + "\r\nMapBtModInp, 1, 0, 0, 1, 0\r\n");
    Parsed slow = Parse(start + general + "\r\nMapBtModInp, 1, 0, 0, 1, 0\r\n");
    ExpectReadAlike(fast, slow);
}

struct LengthsAndTimesCase {
    const char* Middle;
    bool Taken; // read in one go
    unsigned BtrLen = 0, BtwLen = 0, BtrTme = 0, BtwTme = 0;
};

TEST(ProjectFileReader, LengthsAndTimesInTheWritersFormAreTakenInOneGoAndNothingElse) {
    const LengthsAndTimesCase cases[] = {
        {"BtrLen= 4, BtwLen=64, BtrTme=    0, BtwTme=16383", true, 4, 64, 0, 16383},
        {"BtrLen= 0, BtwLen= 0, BtrTme=  125, BtwTme=    7, CfgLen=0", true, 0, 0, 125, 7},
        {"BtrLen=64, BtwLen= 9, BtrTme=16383, BtwTme=    1 , CfgForce", true, 64, 9, 16383, 1},
        {"BtrLen=04, BtwLen=00, BtrTme=00020, BtwTme= 0003\t", true, 4, 0, 20, 3},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=    4;x", false},
        {"BtrLen=65, BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen= 4, BtwLen=65, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=16384, BtwTme=    4", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=16384", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=99999", false},
        {"BtrLen=4, BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen=  4, BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen=\t4, BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen=4 , BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen=  , BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen= x, BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen= 4,BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen= 4, btwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BTRLEN= 4, BtwLen= 4, BtrTme=    4, BtwTme=    4", false},
        {"BtrLen= 4, BtwLen= 4, BtwTme=    4, BtrTme=    4", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=   4", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=    45", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=    4x", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=    4.5", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=0x004", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4, BtwTme=", false},
        {"BtrLen= 4, BtwLen= 4, BtrTme=    4", false},
        {"BtrLen= 4", false},
    };
    for (const LengthsAndTimesCase& c : cases) {
        SCOPED_TRACE(c.Middle);
        std::string text = c.Middle;
        char* cursor = text.data();
        BtModRec rec{};
        rec.BtrLen = 99;
        ASSERT_EQ(ReadWriterLengthsAndTimes(cursor, text.data() + text.size(), rec), c.Taken);
        if (c.Taken) {
            EXPECT_EQ(cursor, text.data() + 48);
            EXPECT_EQ(rec.BtrLen, c.BtrLen);
            EXPECT_EQ(rec.BtwLen, c.BtwLen);
            EXPECT_EQ(rec.BtrTme, c.BtrTme);
            EXPECT_EQ(rec.BtwTme, c.BtwTme);
        } else {
            EXPECT_EQ(cursor, text.data());
            EXPECT_EQ(rec.BtrLen, 99);
        }
        ExpectLengthsAndTimesReadAsTheGeneralWay(c.Middle);
    }
}

// Each variant of a part in the writer's form that a reader must take as
// the general way does: the part cut at every place, and every byte value
// put at every place of it (or after its end).
void ForEachVariant(const std::string& writer, const std::function<void(std::string)>& check) {
    for (std::size_t place = 0; place <= writer.size(); ++place) {
        SCOPED_TRACE(::testing::Message() << writer << " cut at " << place);
        check(writer.substr(0, place));
        for (int code = 0; code < 256; ++code) {
            std::string variant = writer;
            const char c = static_cast<char>(code);
            if (place < variant.size()) {
                variant[place] = c;
            } else {
                variant += c;
            }
            SCOPED_TRACE(::testing::Message() << "code " << code);
            check(variant);
        }
    }
}

// Any character in any place of the writer's form, and the line ending
// anywhere in it: read in one go or not, the outcome is the general one.
TEST(ProjectFileReader, LengthsAndTimesReadAsTheGeneralWayWhateverStandsInThem) {
    for (const char* ending : {"", ", CfgForce", " ; comment"}) {
        SCOPED_TRACE(::testing::Message() << "ending '" << ending << "'");
        ForEachVariant("BtrLen= 4, BtwLen=64, BtrTme=  125, BtwTme=16383",
                       [ending](const std::string& middle) {
                           ExpectLengthsAndTimesReadAsTheGeneralWay(middle + ending);
                       });
    }
}

// A module's location in the writer's form is read in one go on module and
// module map lines; with a blank before its comma it goes the general way.
// Both must end alike: outcome, error text, line number and the model.
void ExpectLocationReadAsTheGeneralWay(const std::string& location) {
    const auto text = [&](const char* blank) {
        return std::string(Header) + "Rack, 0o01, 0, 7\r\nRack, 0o76, 2, 3\r\n" + "BtMod" + blank +
               location + ", BtrLen=4, BtwLen=2\r\nMapBtModInp" + blank + location +
               ", 1, 0\r\nMapBtModOut" + blank + location + ", 2, 6\r\n";
    };
    Parsed fast = Parse(text(""));
    Parsed slow = Parse(text(" "));
    ExpectReadAlike(fast, slow);
}

struct LocationCase {
    const char* Text;
    bool Taken; // read in one go
    unsigned Rack = 0, IoGroup = 0, Slot = 0;
};

TEST(ProjectFileReader, LocationInTheWritersFormIsTakenInOneGoAndNothingElse) {
    const LocationCase cases[] = {
        {", 0o01, 3, 1", true, 1, 3, 1},
        {", 0o76, 7, 0, 1, 0", true, 076, 7, 0},
        {", 0o00, 0, 0 ", true, 0, 0, 0},
        {", 0o01, 0, 1\t", true, 1, 0, 1},
        {", 0o77, 0, 0", false},
        {", 0o01, 8, 0", false},
        {", 0o01, 0, 2", false},
        {", 0o08, 0, 0", false},
        {", 0o1, 0, 0", false},
        {", 0o001, 0, 0", false},
        {", 0O01, 0, 0", false},
        {", 01, 0, 0", false},
        {", 0x01, 0, 0", false},
        {",0o01, 0, 0", false},
        {" , 0o01, 0, 0", false},
        {", 0o01,0, 0", false},
        {", 0o01, 0 , 0", false},
        {", 0o01, 0, 00", false},
        {", 0o01, 0, 0x", false},
        {", 0o01, 0, 0;", false},
        {", 0o01, 0, 0.5", false},
        {", 0o01, 0, ", false},
        {", 0o01, 0", false},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string text = c.Text;
        char* cursor = text.data();
        std::uint32_t rack = 99;
        std::uint32_t ioGroup = 99;
        std::uint32_t slot = 99;
        ASSERT_EQ(ReadWriterLocation(cursor, text.data() + text.size(), rack, ioGroup, slot),
                  c.Taken);
        if (c.Taken) {
            EXPECT_EQ(cursor, text.data() + 12);
            EXPECT_EQ(rack, c.Rack);
            EXPECT_EQ(ioGroup, c.IoGroup);
            EXPECT_EQ(slot, c.Slot);
        } else {
            EXPECT_EQ(cursor, text.data());
            EXPECT_EQ(rack, 99u);
        }
        ExpectLocationReadAsTheGeneralWay(c.Text);
    }
}

// Any character in any place of the writer's form, and the line ending
// anywhere in it: read in one go or not, the outcome is the general one.
TEST(ProjectFileReader, LocationReadsAsTheGeneralWayWhateverStandsInIt) {
    ForEachVariant(", 0o01, 3, 1", ExpectLocationReadAsTheGeneralWay);
}

// A map line's block and offset in the writer's form are read in one go; with
// a blank before their comma they go the general way. Both must end alike.
void ExpectBlockAndOffsetReadAsTheGeneralWay(const std::string& blockAndOffset) {
    const auto text = [&](const char* blank) {
        return std::string(Header) +
               "Rack, 0o01, 0, 7\r\nBtMod, 0o01, 0, 1, BtrLen=4, BtwLen=2\r\n" +
               "MapBtModInp, 0o01, 0, 1" + blank + blockAndOffset + "\r\nMapBtModOut, 0o01, 0, 1" +
               blank + blockAndOffset + "\r\nMapRackInp, 0o01" + blank + blockAndOffset +
               "\r\nMapRackOut, 0o01" + blank + blockAndOffset + "\r\n";
    };
    // Without its comma the text is no writer's form, and a blank before it
    // would end a number glued to it.
    Parsed fast = Parse(text(""));
    Parsed slow = Parse(text(blockAndOffset.rfind(",", 0) == 0 ? " " : ""));
    ExpectReadAlike(fast, slow);
}

TEST(ProjectFileReader, BlockAndOffsetInTheWritersFormReadAsTheGeneralWay) {
    const NumberField block = {"B '%s'", "BP '%s'", "BI '%u'", 14};
    const NumberField offset = {"O '%s'", "OP '%s'", "OI '%u'", 240};
    struct Case {
        const char* Text;
        const char* Error; // nullptr: read, with the values
        unsigned Block = 0, Offset = 0;
        std::size_t Taken = 0; // characters read
    };
    const Case cases[] = {
        {", 1,   0", nullptr, 1, 0, 8},
        {", 14, 240", nullptr, 14, 240, 9},
        {", 3,  16, 7", nullptr, 3, 16, 8},
        {", 03, 016\t", nullptr, 3, 16, 9},
        {", 1, 0", nullptr, 1, 0, 6},
        {", 1,  0x10", nullptr, 1, 16, 10},
        {", 15,   0", "BI '15'"},
        {", 1, 241", "OI '241'"},
        {", 1, 2400", "OI '2400'"},
        {", 1,   x", "OP 'Invalid Decimal Numeric String x'"},
        {", 1,", "OP 'Invalid Decimal Numeric String '"},
        {", 1", "O ''"},
        {",", "BP 'Invalid Decimal Numeric String '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string text = c.Text;
        char* cursor = text.data();
        std::uint32_t b = 99;
        std::uint32_t o = 99;
        const std::string error =
            ReadBlockAndOffset(cursor, text.data() + text.size(), block, offset, b, o);
        if (c.Error) {
            EXPECT_EQ(error, c.Error);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(b, c.Block);
            EXPECT_EQ(o, c.Offset);
            EXPECT_EQ(cursor, text.data() + c.Taken);
        }
        ExpectBlockAndOffsetReadAsTheGeneralWay(c.Text);
    }
}

// Any character in any place of the writer's form, and the line ending
// anywhere in it: read in one go or not, the outcome is the general one.
TEST(ProjectFileReader, BlockAndOffsetReadAsTheGeneralWayWhateverStandsInThem) {
    for (const char* form : {", 1,   0", ", 12, 200"}) {
        ForEachVariant(form, ExpectBlockAndOffsetReadAsTheGeneralWay);
    }
}

TEST(ProjectFileReader, BtMapAtTheEndOfTheInputBlock) {
    Parsed p = Parse(std::string(Header) +
                     "Rack, 1, 0, 7\r\nBtMod, 1, 0, 0\r\nMapBtModInp, 1, 0, 0, 4, 248\r\n"
                     "MapBtModOut, 0o01, 0, 0, 4, 246\r\n");
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    EXPECT_NE(p.Model->InpUsed[4][248], 0u);
    EXPECT_NE(p.Model->InpUsed[4][249], 0u);
    EXPECT_EQ(p.Model->InpUsed[4][247], 0u);
    EXPECT_TRUE(p.Model->BlockInUse[4]);
    EXPECT_EQ(CheckModelInvariants(*p.Model), "");
}

// A second map line for a mapped entry moves the entry: the earlier range is
// freed, so that the occupancy equals the mapped ranges.
TEST(ProjectFileReader, SecondMapLineMovesTheEntry) {
    Parsed p =
        Parse(std::string(Header) + "Rack, 1, 0, 7\r\nBtMod, 1, 0, 0, BtrLen=4\r\n"
                                    "MapRackInp, 1, 0, 0\r\nMapRackInp, 1, 0, 5\r\n"
                                    "MapRackOut, 1, 2, 0\r\nMapRackOut, 1, 3, 0\r\n"
                                    "MapBtModInp, 1, 0, 0, 0, 20\r\nMapBtModInp, 1, 0, 0, 0, 17\r\n"
                                    "MapBtModOut, 1, 0, 0, 1, 0\r\nMapBtModOut, 1, 0, 0, 1, 0\r\n");
    ASSERT_TRUE(p.Ok) << p.Error.Text;
    const RioConfigModel& m = *p.Model;
    EXPECT_EQ(m.Cfg.RackMapTbl[1].InpOfs, 5);
    EXPECT_EQ(m.Cfg.RackMapTbl[1].OutBlk, 3);
    EXPECT_EQ(m.Cfg.BtMapTbl[BtIndex(1, 0, 0)].InpOfs, 17);
    EXPECT_EQ(m.InpUsed[0][4], 0u);
    EXPECT_EQ(m.InpUsed[0][23], 0u);
    EXPECT_FALSE(m.BlockInUse[2]);
    EXPECT_EQ(CheckModelInvariants(m), "");
}

TEST(ProjectFileReader, SecondMapLineOntoAnotherRangeIsRefusedAndKeepsTheFirst) {
    auto m = MakeEmptyModel();
    std::istringstream in(std::string(Header) +
                          "Rack, 1, 0, 7\r\nRack, 2, 0, 7\r\nMapRackInp, 1, 0, 0\r\n"
                          "MapRackInp, 2, 0, 10\r\nMapRackInp, 1, 0, 15\r\n");
    ProjectReadError error;
    ASSERT_FALSE(ParseProjectStream(*m, in, error));
    EXPECT_EQ(error.Text, "Error: RackMapInp: Overlap - Line 6\r\n");
    EXPECT_EQ(m->Cfg.RackMapTbl[1].InpOfs, 0);
    EXPECT_NE(m->InpUsed[0][0], 0u);
    EXPECT_EQ(CheckModelInvariants(*m), "");
}

TEST(ProjectFileReader, RefusedBtModLineLeavesNoTrace) {
    auto m = MakeEmptyModel();
    std::istringstream in(std::string(Header) + "Rack, 1, 0, 7\r\n"
                                                "BtMod, 1, 0, 0, Mode=Auto, BtrLen=9, CfgLen=2, "
                                                "0x5 0x6, Type=\"LONGER-THAN-FIFTEEN\"\r\n");
    ProjectReadError error;
    ASSERT_FALSE(ParseProjectStream(*m, in, error));
    const BtModRec& rec = m->Cfg.BtMod[BtIndex(1, 0, 0)];
    EXPECT_EQ(rec.BtFlags, 0u);
    EXPECT_EQ(rec.BtrLen, 0);
    EXPECT_EQ(m->CfgDataTbl[BtIndex(1, 0, 0)][0], 0);
}

TEST(ReadProjectFile, FailureShowsOneBoxAndLeavesTheModelEmpty) {
    auto m = MakeExampleModel();
    RecordingPrompter prompter;
    RecordingNotifications notify;
    prompter.Script({MsgAnswer::Ok});
    std::istringstream in(std::string(Header) + "Rack, 1, 0, 7\r\nRack, 1, 0, 1\r\n");
    EXPECT_FALSE(ReadProjectFile(*m, in, "/nonexistent", Templates(), prompter, notify));
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0],
              (RecordedBox{"Error: AddRack: Rack Overlaps existing Rack - Line 3\r\n",
                           "Parse RIO Config File", MsgButtons::Ok, MsgIcon::Stop}));
    EXPECT_EQ(ModelDifference(*m, *MakeEmptyModel()), "");
    EXPECT_TRUE(notify.Contains("RebuildTree"));
    EXPECT_GE(notify.ModifiedCount, 1);
}

TEST(ReadProjectFile, WrongHeaderShowsItsOwnCaption) {
    auto m = MakeEmptyModel();
    RecordingPrompter prompter;
    RecordingNotifications notify;
    prompter.Script({MsgAnswer::Ok});
    std::istringstream in("TELVA-AB-RIO-Adapter\r\n");
    EXPECT_FALSE(ReadProjectFile(*m, in, "/nonexistent", Templates(), prompter, notify));
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0].Caption, "Parse AB-RIO Config File");
    EXPECT_EQ(prompter.Boxes[0].Text,
              "Error: File is a 'TELVA-AB-RIO-Adapter' configuration file - Line 1\r\n");
}

TEST(ReadProjectFile, SucceedsWhenEveryTemplateLoads) {
    auto m = MakeEmptyModel();
    RecordingPrompter prompter;
    RecordingNotifications notify;
    std::istringstream in = ExampleStream();
    EXPECT_TRUE(ReadProjectFile(*m, in, FixtureTemplates, Templates(), prompter, notify));
    EXPECT_TRUE(prompter.Boxes.empty());
    EXPECT_EQ(ModelDifference(*m, *MakeExampleModel()), "");
    EXPECT_EQ(notify.Calls.back(), "RebuildTree");
    const TemplateLookup read = Templates().Find(FixtureTemplates, "IFE16");
    ASSERT_TRUE(read.Template);
    EXPECT_EQ(read.Template->BtrLen, 20);
}

const RecordedBox MissingTemplateBox{"Unable to Open BtModule Template File IFE16.BtModTpl\r\n",
                                     "BT Module Template", MsgButtons::AbortRetryIgnore,
                                     MsgIcon::Exclamation};

TEST(ReadProjectFile, MissingTemplateIgnoredKeepsTheProject) {
    auto m = MakeEmptyModel();
    RecordingPrompter prompter;
    RecordingNotifications notify;
    prompter.Script({MsgAnswer::Retry, MsgAnswer::Ignore});
    std::istringstream in = ExampleStream();
    EXPECT_TRUE(ReadProjectFile(*m, in, "/nonexistent", Templates(), prompter, notify));
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{MissingTemplateBox, MissingTemplateBox}));
    EXPECT_EQ(ModelDifference(*m, *MakeExampleModel()), "");
}

TEST(ReadProjectFile, MissingTemplateAbortedEmptiesTheProjectWithoutFurtherMessage) {
    auto m = MakeEmptyModel();
    RecordingPrompter prompter;
    RecordingNotifications notify;
    prompter.Script({MsgAnswer::Abort});
    std::istringstream in = ExampleStream();
    EXPECT_FALSE(ReadProjectFile(*m, in, "/nonexistent", Templates(), prompter, notify));
    EXPECT_EQ(prompter.Boxes, (std::vector<RecordedBox>{MissingTemplateBox}));
    EXPECT_EQ(ModelDifference(*m, *MakeEmptyModel()), "");
    EXPECT_EQ(notify.Calls.back(), "RebuildTree");
}

} // namespace
