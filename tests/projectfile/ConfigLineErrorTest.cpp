// Every refused line gives its own exact text; the failing line is the last
// line of each case and the message names it.

#include "ProjectFileReader.h"

#include "support/ModelInvariants.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One row of the parameter table: the body text fed to the parser after the header line, and the
// message the parser must give for the last line of that body. Earlier lines in the body set up
// racks or modules so that the last line reaches the check being tested.
struct LineCase {
    const char* Lines; // after the header; the last line is the one refused
    // The message core only. The test wraps it as "Error: " + Error + " - Line N\r\n", so a row
    // never holds the prefix, the line number or the line end.
    const char* Error;
};

// A fixture with no state of its own. All three suites below instantiate it, so each LineCase runs
// through the single test body once.
class ConfigLineError : public ::testing::TestWithParam<LineCase> {};

// Builds a stream from the header line and the case's lines, then parses it into a fresh model. It
// checks that parsing fails, that the caption, the full message text and the line number match,
// and that the model is still consistent.
TEST_P(ConfigLineError, RefusesWithExactTextAndLineNumber) {
    const LineCase& c = GetParam();
    // The case text is copied into a std::string so that it can be scanned for newlines and joined
    // with the header.
    std::string lines = c.Lines;
    unsigned count = 1;
    for (char ch : lines) {
        count += ch == '\n';
    }
    // The header and the last body line end in CR LF, but inner lines of a multi-line case end in
    // a bare LF. A passing case therefore shows that the parser accepts both line ends and counts
    // lines the same way for each.
    std::istringstream in("TELVA-AB-RIO-Scanner\r\n" + lines + "\r\n");
    // The parser writes into this model. Because it starts empty, the only contents when the
    // invariants are checked are what the earlier lines of the case added.
    auto m = MakeEmptyModel();
    // Filled in by the parser when it refuses a line. Its Caption, Text and Line fields are
    // compared below.
    ProjectReadError error;
    // ASSERT rather than EXPECT: if parsing unexpectedly succeeds, the test stops here instead of
    // comparing error fields the parser never set.
    ASSERT_FALSE(ParseProjectStream(*m, in, error));
    // The same caption is expected for every case in all three suites, whatever keyword failed.
    EXPECT_EQ(error.Caption, "Parse RIO Config File");
    EXPECT_EQ(error.Text,
              "Error: " + std::string(c.Error) + " - Line " + std::to_string(count + 1) + "\r\n");
    // The numeric line must agree with the number written into the text, so a caller can use
    // either one.
    EXPECT_EQ(error.Line, count + 1);
    // Whatever was read before the refused line is still consistent.
    EXPECT_EQ(CheckModelInvariants(*m), "");
}

// Errors for each top-level keyword, roughly in the order a line's fields are read. Most messages
// quote the rest of the line from where the parser stopped, which pins down exactly how much each
// field consumed. Rack numbers are reported in octal: 63 shows as '77' against the range 0-0o76,
// and -1 shows as '37777777777', the 32-bit unsigned value 4294967295 in octal. The overlap rows
// define two racks and map them so that their scheduled blocks collide on the last line.
INSTANTIATE_TEST_SUITE_P(
    Keywords, ConfigLineError,
    ::testing::Values(
        LineCase{"Frobnicate, 1",
                 "Invalid RIO Config Command 'Frobnicate, 1' (TelvaName, Rack, BtMod, MapRackInp, "
                 "MapRackOut)"},
        LineCase{"LedDebugMode ; on",
                 "Invalid RIO Config Command 'LedDebugMode ; on' (TelvaName, Rack, BtMod, "
                 "MapRackInp, MapRackOut)"},
        LineCase{"TelvaName \"x\"", "TelvaName Text Expected 'x\"'"},
        LineCase{"TelvaName", "TelvaName Text Expected ''"},
        LineCase{"TelvaName, x", "TelvaName Open Quote Expected ''"},
        LineCase{"TelvaName, \"Press 4", "TelvaName Close Quote Expected 'Press 4'"},
        LineCase{"TelvaName, \"12345678901234567890123456789012\"",
                 "TelvaName Text Too Long (31 chars Max) '12345678901234567890123456789012'"},
        LineCase{"Baud 57k", "Baud Expected '7k'"},
        LineCase{"Baud, 9600", "Invalid Baud Rate '9600' (57k, 115k or 230k)"},
        LineCase{"Rack 0o01, 0, 7", "Rack Number Expected 'o01, 0, 7'"},
        LineCase{"Rack, 0o08, 0, 7",
                 "Rack Number Parse Error 'Invalid Octal Numeric String 0o08, 0, 7'"},
        LineCase{"Rack, 0o77, 0, 7", "Rack Number Invalid '77' (0-0o76)"},
        LineCase{"Rack, -1, 0, 7", "Rack Number Invalid '37777777777' (0-0o76)"},
        LineCase{"Rack, 1 0, 7", "Start I/O Group Expected ', 7'"},
        LineCase{"Rack, 1, x, 7",
                 "Start I/O Group Parse Error 'Invalid Decimal Numeric String x, 7'"},
        LineCase{"Rack, 1, 3, 7", "Start I/O Group Invalid '3' (0, 2, 4, 6)"},
        LineCase{"Rack, 1, 8, 7", "Start I/O Group Invalid '8' (0, 2, 4, 6)"},
        LineCase{"Rack, 1, 0", "End I/O Group Expected ''"},
        LineCase{"Rack, 1, 0, ;", "End I/O Group Parse Error 'Invalid Decimal Numeric String '"},
        LineCase{"Rack, 1, 0, 6", "End I/O Group Invalid '6' (1, 3, 5, 7)"},
        LineCase{"Rack, 1, 0, 9", "End I/O Group Invalid '9' (1, 3, 5, 7)"},
        LineCase{"Rack, 0o01, 4, 3", "Start I/O group must be less than end I/O Group"},
        LineCase{"Rack, 0o01, 0, 3\nRack, 0o01, 2, 5", "AddRack: Rack Overlaps existing Rack"},
        LineCase{"MapRackInp 1", "RackMapInp: Rack Expected ''"},
        LineCase{"MapRackInp: 1, 0, 0", "RackMapInp: Rack Expected ' 1, 0, 0'"},
        LineCase{"MapRackInp, z", "RackMapInp:Rack Parse Error 'Invalid Decimal Numeric String z'"},
        LineCase{"MapRackInp, 63, 0, 0", "RackMapInp:Invalid Rack '77' (0-0o76)"},
        LineCase{"MapRackInp, 1; 0, 0", "RackMapInp: Input Scheduled Block Expected ''"},
        LineCase{"MapRackInp, 1, 0x, 0",
                 "RackMapInp: Input Scheduled Block Parse Error 'Invalid Hex Numeric String 0x, "
                 "0'"},
        LineCase{"MapRackInp, 1, 15, 0", "RackMapInp: Invalid Input Scheduled Block '15' (0-14)"},
        LineCase{"MapRackInp, 1, 0 0", "RackMapInp: Input Scheduled Block Ofs Expected ''"},
        LineCase{"MapRackInp, 1, 0, a",
                 "RackMapInp: Input Scheduled Block Ofs Parse Error 'Invalid Decimal Numeric "
                 "String a'"},
        LineCase{"MapRackInp, 1, 0, 241",
                 "RackMapInp: Invalid Input Scheduled Block Ofs '241' (0-240)"},
        LineCase{"MapRackInp, 1, 0, 0", "RackMapInp: Rack is not configured"},
        LineCase{"Rack, 1, 0, 7\nRack, 2, 0, 7\nMapRackInp, 1, 0, 5\nMapRackInp, 2, 0, 14",
                 "RackMapInp: Overlap"},
        LineCase{"MapRackOut 1", "RackMapOut: Rack Expected ''"},
        LineCase{"MapRackOut, z",
                 "RackMapOut: Rack Parse Error 'Invalid Decimal Numeric String z'"},
        LineCase{"MapRackOut, 63, 0, 0", "RackMapOut: Invalid Rack '77' (0-0o76)"},
        LineCase{"MapRackOut, 1 0, 0", "RackMapOut: Output Scheduled Block Expected ', 0'"},
        LineCase{"MapRackOut, 1, 0o9, 0",
                 "RackMapOut: Output Scheduled Block Parse Error 'Invalid Octal Numeric String "
                 "0o9, 0'"},
        LineCase{"MapRackOut, 1, 15, 0", "RackMapOut: Invalid Output Scheduled Block '15' (0-14)"},
        LineCase{"MapRackOut, 1, 0", "RackMapOut: Output Scheduled Block Ofs Expected ''"},
        LineCase{"MapRackOut, 1, 0, -",
                 "RackMapOut: Output Scheduled Block Ofs Parse Error 'Invalid Decimal Numeric "
                 "String -'"},
        LineCase{"MapRackOut, 1, 0, 239",
                 "RackMapOut: Invalid Output Scheduled Block Ofs '239' (0-238)"},
        LineCase{"MapRackOut, 1, 0, 0", "RackMapOut: Rack is not configured"},
        LineCase{"Rack, 1, 0, 7\nRack, 2, 0, 7\nMapRackOut, 1, 3, 238\nMapRackOut, 2, 3, 229",
                 "RackMapOut: Overlap"}));

// BtMod lines, in field order: rack, I/O group and slot, then a location check against racks
// defined earlier. For example, Rack 1 spanning groups 0-3 makes group 4 an inactive group, and a
// second BtMod at the same place is refused as already defined. After these come comma-separated
// Name=value parameters and, with Mode=Auto, the config data words. A negative value is reported
// as its 32-bit unsigned form: BtwLen=-1 shows as '4294967295' in decimal, and CfgData -1 as
// 'ffffffff' in hex. CfgData 0x10000 shows as '10000' against 0x0000-0xffff.
INSTANTIATE_TEST_SUITE_P(
    BtMod, ConfigLineError,
    ::testing::Values(
        LineCase{"BtMod 1", "BT Module Rack Number Expected ''"},
        LineCase{"BtMod, 0o1x",
                 "BT Module Rack Number Parse Error 'Invalid Octal Numeric String 0o1x'"},
        LineCase{"BtMod, 0o77, 0, 0", "BT Module Rack Number Invalid '77' (0-0o76)"},
        LineCase{"BtMod, 1", "BT Module I/O Group Expected ''"},
        LineCase{"BtMod, 1, g",
                 "BT Module I/O Group Parse Error 'Invalid Decimal Numeric String g'"},
        LineCase{"BtMod, 1, 8, 0", "BT Module I/O Group Invalid '8' (0-7)"},
        LineCase{"BtMod, 1, 0 0", "BT Module Slot Expected ''"},
        LineCase{"BtMod, 1, 0, s", "BT Module Slot Parse Error 'Invalid Decimal Numeric String s'"},
        LineCase{"BtMod, 1, 0, 2", "BT Module Slot Invalid '2' (0-1)"},
        LineCase{"BtMod, 1, 0, 0", "BT Module is in Inactive Rack I/O Group"},
        LineCase{"Rack, 1, 0, 3\nBtMod, 1, 4, 0", "BT Module is in Inactive Rack I/O Group"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0\nBtMod, 1, 0, 0",
                 "BT Module Already Defined at Location"},
        // A blank or comment right after the slot asks for a parameter.
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0 ", "BT Module Parameter Expected ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0; note", "BT Module Parameter Expected ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=1 BtwLen=2",
                 "BT Module Parameter Expected 'twLen=2'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Automatic",
                 "BT Module Parameter Expected 'atic'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode= Auto",
                 "BT Module Mode Invalid ' Auto' (Auto, SemiAuto, Manual)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Type=X", "BT Module Type Open Quote Expected ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Type=\"X, BtrLen=4",
                 "BT Module Type Close Quote Expected 'X, BtrLen=4'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Type=\"SIXTEEN-CHARS-XX\"",
                 "BT Module Type Text Too Long (15 chars Max) 'SIXTEEN-CHARS-XX'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=x",
                 "BT Module BtrLen Parse Error 'Invalid Decimal Numeric String x'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=65",
                 "BT Module BtrLen Invalid '65' (0-64)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtwLen=",
                 "BT Module BtwLen Parse Error 'Invalid Decimal Numeric String '"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtwLen=-1",
                 "BT Module BtwLen Invalid '4294967295' (0-64)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrTme=0xq",
                 "BT Module Btr Update Time Parse Error 'Invalid Hex Numeric String 0xq'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrTme=16384",
                 "BT Module Btr Update Time Invalid '16384' (0-16383)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtwTme=t",
                 "BT Module Btw Update Time Parse Error 'Invalid Decimal Numeric String t'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtwTme=0x4000",
                 "BT Module Btw Update Time Invalid '16384' (0-16383)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, CfgLen=n",
                 "BT Module CfgLen Parse Error 'Invalid Decimal Numeric String n'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, CfgLen=65",
                 "BT Module CfgLen Invalid '65' (0-64)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=1, Speed=3",
                 "BT Module Parameter Name Invalid 'Speed=3' (Mode=, Type=, BtrLen=, BtwLen=, "
                 "BtrTme=, BtwTme=, CfgLen=)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=1,",
                 "BT Module Parameter Name Invalid '' (Mode=, Type=, BtrLen=, BtwLen=, BtrTme=, "
                 "BtwTme=, CfgLen=)"},
        // The words are read only after the mode is Auto: here the first word
        // is taken for a parameter name.
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, CfgLen=2, Mode=Auto, 0x1 0x2",
                 "BT Module Parameter Name Invalid '0x1 0x2' (Mode=, Type=, BtrLen=, BtwLen=, "
                 "BtrTme=, BtwTme=, CfgLen=)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=2 0x1 0x2",
                 "BT Module Cfg Data Expected 'x1 0x2'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=3, 0x1 0x2",
                 "BT Module - Not enough Cfg Data ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=3, 0x1 0x2 ; 0x3",
                 "BT Module - Not enough Cfg Data ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=3, 0x1 0x2 0x3 0x4",
                 "BT Module Parameter Expected 'x4'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=2, 0x1, 0x2",
                 "BT Module CfgData Parse Error 'Invalid Decimal Numeric String , 0x2'"},
        // The same errors after words in the writer's form.
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=3, 0x0001 0x0002",
                 "BT Module - Not enough Cfg Data ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=3, 0x0001 0x0002 ;0x0003",
                 "BT Module - Not enough Cfg Data ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=2, 0x0001 0x0002 0x0003",
                 "BT Module Parameter Expected 'x0003'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=2, 0x0001,0x0002",
                 "BT Module CfgData Parse Error 'Invalid Decimal Numeric String ,0x0002'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=3, 0x0001 0x0002 0xg003",
                 "BT Module CfgData Parse Error 'Invalid Hex Numeric String 0xg003'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=2, 0x0001 0x10000",
                 "BT Module CfgData Invalid '10000' (0x0000-0xffff)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=1, 0x10000",
                 "BT Module CfgData Invalid '10000' (0x0000-0xffff)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, Mode=Auto, CfgLen=1, -1",
                 "BT Module CfgData Invalid 'ffffffff' (0x0000-0xffff)"},
        // 1.5 reads as 1 and leaves the point for the next comma check.
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=1.5", "BT Module Parameter Expected '5'"}));

// MapBtModInp and MapBtModOut lines share the rack, group and slot checks and need a BtMod already
// defined at that location. They then read a scheduled block (0-14) and an offset. Input offsets
// run 0-249 and output offsets 0-247, but the overrun check is separate: an offset inside its
// range is still refused once the module's length is added. Input offsets 245 with BtrLen=4 and
// 249 with no BtrLen both report '251' against 1-250. The overlap rows collide a BT map with a
// rack map, or with another module's map, in the same block.
INSTANTIATE_TEST_SUITE_P(
    BtMap, ConfigLineError,
    ::testing::Values(
        LineCase{"MapBtModInp 1", "MapBtModInp: Rack Number Expected ''"},
        LineCase{"MapBtModInp, r",
                 "MapBtModInp: Rack Number Parse Error 'Invalid Decimal Numeric String r'"},
        LineCase{"MapBtModInp, 63", "MapBtModInp: Rack Number Invalid '77' (0-0o76)"},
        LineCase{"MapBtModInp, 1", "MapBtModInp: I/O Group Expected ''"},
        LineCase{"MapBtModInp, 1, g",
                 "MapBtModInp: I/O Group Parse Error 'Invalid Decimal Numeric String g'"},
        LineCase{"MapBtModInp, 1, 8", "MapBtModInp: I/O Group Invalid '8' (0-7)"},
        LineCase{"MapBtModInp, 1, 0", "MapBtModInp: Slot Expected ''"},
        LineCase{"MapBtModInp, 1, 0, s",
                 "MapBtModInp: Slot Parse Error 'Invalid Decimal Numeric String s'"},
        LineCase{"MapBtModInp, 1, 0, 2", "MapBtModInp: Slot Invalid '2' (0-1)"},
        LineCase{"Rack, 1, 0, 7\nMapBtModInp, 1, 0, 0, 0, 0",
                 "MapBtModInp: BT Module not defined at Location"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModInp, 1, 0, 0",
                 "MapBtModInp: Scheduled Block Expected ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModInp, 1, 0, 0, b",
                 "MapBtModInp: Scheduled Block Parse Error 'Invalid Decimal Numeric String b'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModInp, 1, 0, 0, 15",
                 "MapBtModInp: Scheduled Block Invalid '15' (0-14)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModInp, 1, 0, 0, 1",
                 "MapBtModInp: Scheduled Offset Expected ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModInp, 1, 0, 0, 1, o",
                 "MapBtModInp: Scheduled Offset Parse Error 'Invalid Decimal Numeric String o'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModInp, 1, 0, 0, 1, 250",
                 "MapBtModInp: Scheduled Offset Invalid '250' (0-249)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0\nMapBtModInp, 1, 0, 0, 1, 249",
                 "MapBtModInp: Scheduled Offset + BtrLen Overrun '251' (1-250)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModInp, 1, 0, 0, 1, 245",
                 "MapBtModInp: Scheduled Offset + BtrLen Overrun '251' (1-250)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4\nMapRackInp, 1, 1, 9\n"
                 "MapBtModInp, 1, 0, 0, 1, 4",
                 "MapBtModInp: Overlap"},
        LineCase{"MapBtModOut 1", "MapBtModOut: Rack Number Expected ''"},
        LineCase{"MapBtModOut, r",
                 "MapBtModOut: Rack Number Parse Error 'Invalid Decimal Numeric String r'"},
        LineCase{"MapBtModOut, 63", "MapBtModOut: Rack Number Invalid '77' (0-0o76)"},
        LineCase{"MapBtModOut, 1", "MapBtModOut: I/O Group Expected ''"},
        LineCase{"MapBtModOut, 1, g",
                 "MapBtModOut: I/O Group Parse Error 'Invalid Decimal Numeric String g'"},
        LineCase{"MapBtModOut, 1, 8", "MapBtModOut: I/O Group Invalid '8' (0-7)"},
        LineCase{"MapBtModOut, 1, 0", "MapBtModOut: Slot Expected ''"},
        LineCase{"MapBtModOut, 1, 0, s",
                 "MapBtModOut: Slot Parse Error 'Invalid Decimal Numeric String s'"},
        LineCase{"MapBtModOut, 1, 0, 2", "MapBtModOut: Slot Invalid '2' (0-1)"},
        LineCase{"Rack, 1, 0, 7\nMapBtModOut, 1, 0, 0, 0, 0",
                 "MapBtModOut: BT Module not defined at Location"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModOut, 1, 0, 0",
                 "MapBtModOut: Scheduled Block Expected ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModOut, 1, 0, 0, b",
                 "MapBtModOut: Scheduled Block Parse Error 'Invalid Decimal Numeric String b'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModOut, 1, 0, 0, 15",
                 "MapBtModOut: Scheduled Block Invalid '15' (0-14)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModOut, 1, 0, 0, 1",
                 "MapBtModOut: Scheduled Offset Expected ''"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModOut, 1, 0, 0, 1, o",
                 "MapBtModOut: Scheduled Offset Parse Error 'Invalid Decimal Numeric String o'"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModOut, 1, 0, 0, 1, 248",
                 "MapBtModOut: Scheduled Offset Invalid '248' (0-247)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0, BtrLen=4, BtwLen=64\nMapBtModOut, 1, 0, 0, 1, 183",
                 "MapBtModOut: Scheduled Offset + BtwLen Overrun '249' (1-248)"},
        LineCase{"Rack, 1, 0, 7\nBtMod, 1, 0, 0\nBtMod, 1, 0, 1\nMapBtModOut, 1, 0, 0, 0, 0\n"
                 "MapBtModOut, 1, 0, 1, 0, 1",
                 "MapBtModOut: Overlap"}));

} // namespace
