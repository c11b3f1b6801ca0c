// Pairs of small projects and the differences a user reads between them,
// written out by hand: module, racks, BT modules with their decoded
// parameters, mappings; and what a project file cannot hold counting for
// nothing.
#include "ModelComparison.h"
#include "DifferenceReport.h"
#include "ProjectFileReader.h"
#include "TemplateCache.h"
#include "support/ModelInvariants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Rack 01 whole with a TC8 in Auto mode, rack 02 half with a generic module
// in Manual mode, everything mapped.
const std::string Base = R"(TELVA-AB-RIO-Scanner
TelvaName, "Line 1"
Baud, 115k
Rack, 0o01, 0, 7
Rack, 0o02, 0, 3
BtMod, 0o01, 0, 0, Mode=Auto    , Type="TC8"             , BtrLen=10, BtwLen= 0, BtrTme=  500, BtwTme= 5000, CfgLen= 3, 0x0200 0x0000 0x0000
BtMod, 0o02, 1, 0, Mode=Manual  , Type="BT-MODULE"       , BtrLen= 8, BtwLen= 8, BtrTme=  200, BtwTme=  200
MapRackInp, 0o01, 0,   0
MapRackOut, 0o01, 0,   0
MapRackInp, 0o02, 0,  10
MapRackOut, 0o02, 0,  10
MapBtModInp, 0o01, 0, 0, 0,  20
MapBtModOut, 0o01, 0, 0, 0,  20
MapBtModInp, 0o02, 1, 0, 0,  32
MapBtModOut, 0o02, 1, 0, 0,  22
)";

using Edits = std::vector<std::pair<std::string, std::string>>;

// Base with each text replaced once; a missing text fails the test.
std::string Edited(const Edits& edits) {
    std::string text = Base;
    for (const auto& [from, to] : edits) {
        // Only the first occurrence is replaced. Edits apply in order to the already edited text,
        // so a later edit can match text an earlier one wrote.
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

// A parse failure fails the test without stopping it, and the model is returned anyway.
std::unique_ptr<RioConfigModel> Parsed(const std::string& text) {
    auto model = MakeEmptyModel();
    std::istringstream in(text);
    ProjectReadError error;
    EXPECT_TRUE(ParseProjectStream(*model, in, error)) << error.Text << " - Line " << error.Line;
    return model;
}

std::string DifferencesOf(const RioConfigModel& a, const RioConfigModel& b,
                          const std::string& templatesDir = SHIPPED_TEMPLATES_DIR) {
    // A new cache for each comparison means no template carries over from one case to the next.
    TemplateCache templates{TemplateFreshness::EveryLookup};
    return DifferencesText(CompareModels(a, b, templatesDir, templates));
}

struct PairCase {
    const char* Name;
    std::string Before;
    std::string After;
    std::string Expected;
};

// Printing only the name keeps gtest's failure messages readable; by default it would dump the
// case's bytes.
std::ostream& operator<<(std::ostream& out, const PairCase& c) {
    return out << c.Name;
}

class ProjectPairs : public testing::TestWithParam<PairCase> {};

// An empty Expected means no difference. Lines come out grouped as module, racks, BT modules, then
// mappings, whatever the order of the edits, as EveryGroupInItsOrder shows. A rack's removal lists
// its partial racks, and its BT module follows under its own name. A mapping that disappears shows
// as Ox.Data[xxx].
const PairCase PairCases[] = {
    {"Equal", Base, Base, ""},
    {"LayoutCommentsAndOrderOfLinesCountForNothing", Base,
     R"(TELVA-AB-RIO-Scanner
; the same project, written by hand
Baud,115k

TelvaName, "Line 1"
Rack, 0o02, 0, 3
Rack, 0o01, 0, 7
BtMod, 0o02, 1, 0, Mode=Manual, Type="BT-MODULE", BtrLen=8, BtwLen=8, BtrTme=200, BtwTme=200
BtMod, 0o01, 0, 0, Mode=Auto, Type="TC8", BtrLen=10, BtwLen=0, BtrTme=500, BtwTme=5000, CfgLen=3, 0x200 0 0
MapRackOut, 0o02, 0, 10   ; moved up
MapRackInp, 0o02, 0, 10
MapRackInp, 0o01, 0, 0
MapRackOut, 0o01, 0, 0
MapBtModOut, 0o02, 1, 0, 0, 22
MapBtModInp, 0o02, 1, 0, 0, 32
MapBtModInp, 0o01, 0, 0, 0, 20
MapBtModOut, 0o01, 0, 0, 0, 20
)",
     ""},
    {"NameBaudAndLedDebugMode", Base,
     Edited({{"\"Line 1\"", "\"Line 2\""}, {"Baud, 115k", "Baud, 57k\nLedDebugMode"}}),
     "RIO Config: name 'Line 1' -> 'Line 2'\n"
     "RIO Config: baud 115k -> 57k\n"
     "RIO Config: LED debug mode off -> on\n"},
    {"NameGivenToAnUnnamedProject", Edited({{"TelvaName, \"Line 1\"\n", ""}}), Base,
     "RIO Config: name '' -> 'Line 1'\n"},
    {"RacksAddedRemovedAndResized", Base,
     Edited({{"Rack, 0o01, 0, 7\nRack, 0o02, 0, 3\n",
              "Rack, 0o01, 0, 3\nRack, 0o01, 6, 7\nRack, 0o05, 0, 3\nRack, 0o05, 6, 7\n"},
             {"BtMod, 0o02, 1, 0, Mode=Manual  , Type=\"BT-MODULE\"       , BtrLen= 8, BtwLen= 8, "
              "BtrTme=  200, BtwTme=  200\n",
              ""},
             {"MapRackInp, 0o02, 0,  10\nMapRackOut, 0o02, 0,  10\n", ""},
             {"MapBtModInp, 0o02, 1, 0, 0,  32\nMapBtModOut, 0o02, 1, 0, 0,  22\n", ""}}),
     "Rack 01: partial rack I/O Grp 0->7 -> I/O Grp 0->3\n"
     "Rack 01: added partial rack I/O Grp 6->7\n"
     "Rack 02: removed\n"
     "Rack 02: removed partial rack I/O Grp 0->3\n"
     "Rack 05: added\n"
     "Rack 05: added partial rack I/O Grp 0->3\n"
     "Rack 05: added partial rack I/O Grp 6->7\n"
     "R02_G1_S0: removed 'BT-MODULE'\n"},
    {"BtModuleAdded", Base,
     Edited({{"BtrTme=  200, BtwTme=  200\n",
              "BtrTme=  200, BtwTme=  200\n"
              "BtMod, 0o02, 3, 1, Mode=Manual  , Type=\"BT-MODULE\"       , BtrLen= 2, BtwLen= 2, "
              "BtrTme=   10, BtwTme=   10\n"}}),
     "R02_G3_S1: added 'BT-MODULE'\n"},
    {"BtModuleFields", Base,
     Edited({{"Mode=Manual  , Type=\"BT-MODULE\"       , BtrLen= 8, BtwLen= 8, BtrTme=  200, "
              "BtwTme=  200",
              "Mode=SemiAuto, Type=\"BT-MODULE\"       , BtrLen= 6, BtwLen= 8, BtrTme=  200, "
              "BtwTme=  250, CfgForce, CfgLen= 4"}}),
     "R02_G1_S0: Mode Manual -> SemiAuto\n"
     "R02_G1_S0: BtrLen 8 -> 6\n"
     "R02_G1_S0: BtwTme 200 -> 250\n"
     "R02_G1_S0: CfgLen 0 -> 4\n"
     "R02_G1_S0: CfgForce off -> on\n"},
    {"TypeChangedWordsKept", Base, Edited({{"Type=\"TC8\"", "Type=\"AI8-VI\""}}),
     "R01_G0_S0: Type 'TC8' -> 'AI8-VI'\n"},
    // The TC8's words: type K, degrees F, BCD, filter 3; offset -1.0; channel 3 off.
    {"ConfigurationWordsWithTheirParameters", Base,
     Edited({{"0x0200 0x0000 0x0000", "0x0319 0x00f6 0x0004"}}),
     "R01_G0_S0: configuration word 0 0x0200 -> 0x0319\n"
     "R01_G0_S0: configuration word 1 0x0000 -> 0x00f6\n"
     "R01_G0_S0: configuration word 2 0x0000 -> 0x0004\n"
     "R01_G0_S0: parameter 'Thermocouple Type' 'J' -> 'K'\n"
     "R01_G0_S0: parameter 'Units' 'Degrees C' -> 'Degrees F'\n"
     "R01_G0_S0: parameter 'Data Format' 'Binary, 0.1 degree' -> 'BCD, whole degrees'\n"
     "R01_G0_S0: parameter 'Filter (x100 ms)' 2 -> 3\n"
     "R01_G0_S0: parameter 'CJC Offset (0.1 deg)' 0 -> -10\n"
     "R01_G0_S0: parameter 'Channel 3' 'Enabled' -> 'Disabled'\n"},
    {"AFieldNoChoiceNames", Base, Edited({{"0x0200 0x0000", "0x0230 0x0000"}}),
     "R01_G0_S0: configuration word 0 0x0200 -> 0x0230\n"
     "R01_G0_S0: parameter 'Data Format' Binary, 0.1 degree -> no choice for 3\n"},
    {"MoreConfigurationWords", Base,
     Edited({{"CfgLen= 3, 0x0200 0x0000 0x0000", "CfgLen= 4, 0x0200 0x0000 0x0000 0x0007"}}),
     "R01_G0_S0: CfgLen 3 -> 4\n"
     "R01_G0_S0: configuration word 3 none -> 0x0007\n"},
    {"OutOfAutoModeTheWordsGo", Base,
     Edited({{"Mode=Auto    , Type=\"TC8\"", "Mode=SemiAuto, Type=\"TC8\""},
             {"CfgLen= 3, 0x0200 0x0000 0x0000", "CfgLen= 3"}}),
     "R01_G0_S0: Mode Auto -> SemiAuto\n"
     "R01_G0_S0: configuration word 0 0x0200 -> none\n"
     "R01_G0_S0: configuration word 1 0x0000 -> none\n"
     "R01_G0_S0: configuration word 2 0x0000 -> none\n"},
    {"MappingsMoved", Base,
     Edited({{"MapRackInp, 0o02, 0,  10", "MapRackInp, 0o02, 3,  40"},
             {"MapBtModOut, 0o01, 0, 0, 0,  20\n", ""}}),
     "Rack 02: input I0.Data[ 10] -> I3.Data[ 40]\n"
     "R01_G0_S0: output O0.Data[ 20] -> Ox.Data[xxx]\n"},
    {"EveryGroupInItsOrder", Base,
     Edited({{"MapRackOut, 0o01, 0,   0", "MapRackOut, 0o01, 1,   0"},
             {"BtrTme=  500", "BtrTme=  600"},
             {"Rack, 0o02, 0, 3", "Rack, 0o02, 0, 5"},
             {"Baud, 115k", "Baud, 230k"}}),
     "RIO Config: baud 115k -> 230k\n"
     "Rack 02: partial rack I/O Grp 0->3 -> I/O Grp 0->5\n"
     "R01_G0_S0: BtrTme 500 -> 600\n"
     "Rack 01: output O0.Data[  0] -> O1.Data[  0]\n"},
};

TEST_P(ProjectPairs, ListTheDifferencesAsTheUserReadsThem) {
    const PairCase& c = GetParam();
    auto before = Parsed(c.Before);
    auto after = Parsed(c.After);
    EXPECT_EQ(DifferencesOf(*before, *after), c.Expected);
}

// Each case's Name becomes its test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Compare, ProjectPairs, testing::ValuesIn(PairCases),
                         [](const testing::TestParamInfo<PairCase>& info) {
                             return std::string(info.param.Name);
                         });

// What a project file cannot hold differs only in memory or in an image
// from the module; a comparison with the module must not show it.
struct InvisibleCase {
    const char* Name;
    // A lambda with no captures converts to this plain function pointer.
    void (*Change)(RioConfigModel& model);
};

std::ostream& operator<<(std::ostream& out, const InvisibleCase& c) {
    return out << c.Name;
}

class InvisibleChanges : public testing::TestWithParam<InvisibleCase> {};

constexpr unsigned Tc8 = 16;     // R01_G0_S0, Auto
constexpr unsigned Generic = 34; // R02_G1_S0, Manual

// Each Change edits a copy of the same starting model. Every edit touches only what the project
// text cannot express.
const InvisibleCase InvisibleCases[] = {
    {"WordsOfAModuleNotInAutoMode", [](RioConfigModel& m) { m.CfgDataTbl[Generic][0] = 0x1234; }},
    {"WordsBeyondCfgLen", [](RioConfigModel& m) { m.CfgDataTbl[Tc8][3] = 0x1234; }},
    {"CfgForceWithoutConfigurationWords",
     [](RioConfigModel& m) { m.Cfg.BtMod[Generic].BtFlags |= BtFlagCfgForce; }},
    {"OneUnknownBaudCodeForAnother",
     [](RioConfigModel& m) { m.Cfg.BaudCode = 7; }}, // against code 3, below
    {"UnknownModeCodes", [](RioConfigModel& m) { m.Cfg.BtMod[Generic].Mode = 9; }},
    {"OffsetOfAnUnmappedDirection",
     [](RioConfigModel& m) {
         // With the output already unmapped in the starting model, this case differs only in
         // OutOfs.
         m.Cfg.BtMapTbl[Generic].OutBlk = NotMapped;
         m.Cfg.BtMapTbl[Generic].OutOfs = 99;
     }},
    {"BytesAfterTheEndOfTheType", [](RioConfigModel& m) { m.Cfg.BtMod[Tc8].Type[10] = 'x'; }},
    {"RecordOfAnEmptySlot",
     [](RioConfigModel& m) {
         // The slot after the TC8 is empty in Base.
         m.Cfg.BtMod[Tc8 + 1].BtrLen = 7;
         std::strcpy(m.Cfg.BtMod[Tc8 + 1].Type, "TC8");
     }},
    {"ReservedFieldsAndPackingOffsets",
     [](RioConfigModel& m) {
         // Packing offsets, reserved fields and checksum fields are all changed at once.
         m.Cfg.BtMod[Tc8].CfgDataOfs = 40;
         m.Cfg.BtMod[Tc8].Reserved = 1;
         m.Cfg.Reserved2 = 5;
         m.Cfg.CfgCheck = 0x45AB24BA;
         m.Cfg.CfgSum = 77;
         m.Cfg.CfgWordCount = 3;
     }},
};

TEST_P(InvisibleChanges, CountForNothing) {
    auto before = Parsed(Base);
    // The starting model gets baud code 3, mode code 3 for the generic module, and an unmapped
    // output for it, all set directly in memory. Each Change can then be measured against values
    // of the same kind.
    before->Cfg.BaudCode = 3;
    before->Cfg.BtMod[Generic].Mode = 3;
    before->Cfg.BtMapTbl[Generic].OutBlk = NotMapped;
    // The copy starts equal, so any reported line can come only from Change.
    auto after = std::make_unique<RioConfigModel>(*before);
    GetParam().Change(*after);
    EXPECT_EQ(DifferencesOf(*before, *after), "");
}

INSTANTIATE_TEST_SUITE_P(Compare, InvisibleChanges, testing::ValuesIn(InvisibleCases),
                         [](const testing::TestParamInfo<InvisibleCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(CompareModels, WithoutItsTemplateAModuleShowsOnlyItsWords) {
    auto before = Parsed(Base);
    auto after = Parsed(Edited({{"0x0200 0x0000", "0x0201 0x0000"}}));
    // Without its template the TC8 is reported by its changed word alone, with no parameter line.
    EXPECT_EQ(DifferencesOf(*before, *after, "/nonexistent/Templates"),
              "R01_G0_S0: configuration word 0 0x0200 -> 0x0201\n");
}

// Every module's template is loaded once, whatever their order; a module
// whose template fails still shows its words, the others their parameters.
TEST(CompareModels, ModulesOfSeveralTypesEachDecodedByItsOwnTemplate) {
    // Two modules go in before the generic one: an Auto module of a type with no template, and a
    // second TC8. The replacement text ends with the line it replaced, so the generic module
    // stays.
    const Edits modules = {
        {"BtMod, 0o02, 1, 0",
         "BtMod, 0o01, 0, 1, Mode=Auto    , Type=\"NOSUCH\"          , BtrLen= 1, BtwLen= 0, "
         "BtrTme=    0, BtwTme=    0, CfgLen= 1, 0x0000\n"
         "BtMod, 0o01, 1, 0, Mode=Auto    , Type=\"TC8\"             , BtrLen=10, BtwLen= 0, "
         "BtrTme=    0, BtwTme=    0, CfgLen= 3, 0x0000 0x0000 0x0000\n"
         "BtMod, 0o02, 1, 0"}};
    auto before = Parsed(Edited(modules));
    auto after = std::make_unique<RioConfigModel>(*before);
    // Flipping the lowest bit of word 0 changes the TC8s from 0x0200 to 0x0201, which they report
    // as type J to K. The module without a template shows its word line alone.
    for (unsigned bt : {16u, 17u, 18u}) {
        after->CfgDataTbl[bt][0] ^= 1;
    }
    EXPECT_EQ(DifferencesOf(*before, *after),
              "R01_G0_S0: configuration word 0 0x0200 -> 0x0201\n"
              "R01_G0_S0: parameter 'Thermocouple Type' 'J' -> 'K'\n"
              "R01_G0_S1: configuration word 0 0x0000 -> 0x0001\n"
              "R01_G1_S0: configuration word 0 0x0000 -> 0x0001\n"
              "R01_G1_S0: parameter 'Thermocouple Type' 'J' -> 'K'\n");
}

TEST(DifferenceReport, JsonHoldsTheSameListWithNullForTheMissingSide) {
    // An added item has "old" null and a removed one "new" null. The added rack has "new" null as
    // well.
    ModelDifferences list = {
        // Project text is ISO 8859-1: "Presse S\xfcd" and "Presse S\xe4d" stay apart.
        {DifferenceGroup::Module, DifferenceKind::Changed, "RIO Config", "name",
         "Presse S\xfc"
         "d",
         "Presse S\xe4"
         "d\x7f\"2\"\xff",
         true},
        {DifferenceGroup::Racks, DifferenceKind::Added, "Rack 05", "", "", ""},
        {DifferenceGroup::Racks, DifferenceKind::Removed, "Rack 02", "partial rack", "I/O Grp 0->3",
         ""},
        {DifferenceGroup::BtModules, DifferenceKind::Added, "R02_G3_S1", "", "", "TC8", true},
        {DifferenceGroup::Mappings, DifferenceKind::Changed, "Rack 02", "input", "I0.Data[ 10]",
         "Ix.Data[xxx]"},
    };
    EXPECT_EQ(DifferencesJson(list), R"([
  {
    "group": "module",
    "kind": "changed",
    "item": "RIO Config",
    "field": "name",
    "old": "Presse S\u00fcd",
    "new": "Presse S\u00e4d\u007f\"2\"\u00ff"
  },
  {
    "group": "racks",
    "kind": "added",
    "item": "Rack 05",
    "field": "",
    "old": null,
    "new": null
  },
  {
    "group": "racks",
    "kind": "removed",
    "item": "Rack 02",
    "field": "partial rack",
    "old": "I/O Grp 0->3",
    "new": null
  },
  {
    "group": "bt-modules",
    "kind": "added",
    "item": "R02_G3_S1",
    "field": "",
    "old": null,
    "new": "TC8"
  },
  {
    "group": "mappings",
    "kind": "changed",
    "item": "Rack 02",
    "field": "input",
    "old": "I0.Data[ 10]",
    "new": "Ix.Data[xxx]"
  }
]
)");
    // An empty list gives "[]" and a newline in JSON, and no text at all.
    EXPECT_EQ(DifferencesJson({}), "[]\n");
    EXPECT_EQ(DifferencesText({}), "");
}

// The network an auto-scan heard: racks and baud only, in the scan's words.
TEST(CompareScannedNetwork, RacksHeardAgainstTheProjectsRacks) {
    auto project = Parsed(Base);
    // The heard network holds only a baud rate and racks, as a scan reports it.
    auto heard = Parsed(R"(TELVA-AB-RIO-Scanner
Baud, 230k
Rack, 0o01, 0, 5
Rack, 0o03, 0, 7
)");
    const ModelDifferences list = CompareScannedNetwork(*project, *heard);
    // ModuleWords words the report from the module's side: a rack the project has and the scan
    // lacks is "missing", one the scan alone heard is "extra". Base's BT modules and mappings add
    // nothing to this list.
    EXPECT_EQ(DifferencesText(list, ModuleWords),
              "RIO Config: baud 115k -> 230k\n"
              "Rack 01: partial rack I/O Grp 0->7 -> I/O Grp 0->5\n"
              "Rack 02: missing\n"
              "Rack 02: missing partial rack I/O Grp 0->3\n"
              "Rack 03: extra\n"
              "Rack 03: extra partial rack I/O Grp 0->7\n");
    // Edited with no edits is Base itself, so the same racks and baud give an empty list.
    EXPECT_EQ(CompareScannedNetwork(*project, *Parsed(Edited({}))), ModelDifferences{});
}

} // namespace
