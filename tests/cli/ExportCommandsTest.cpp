// corvane-cli export-aliases and params end to end, with the shipped
// templates beside the program: options, exact messages, exit status and
// the files written.

#include "CliRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// This is the mapped project the export and params tests read. small.TelvaAbRioScan is used where
// an unmapped project is needed.
const std::string Project = Fixture("aliases.TelvaAbRioScan");

// This is a substring test, so single CSV records can be checked without comparing the whole file.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The fixture gives each test a fresh temporary folder and an output path inside it. TearDown
// unlinks only that one file and then removes the folder. A test that writes another file there
// must unlink it itself, or rmdir leaves the folder behind.
class CliExport : public testing::Test {
  protected:
    void TearDown() override {
        ::unlink(Out.c_str());
        ::rmdir(Folder.c_str());
    }
    std::string Folder = MakeTempFolder();
    std::string Out = Folder + "/aliases.csv";
};

// Without options the file starts with the version line, the header, a blank line and the first
// alias, all ending in CRLF. rfind at position 0 acts as a starts-with test. The defaults give the
// RIO_ prefix and the NoName base tag.
TEST_F(CliExport, DefaultsAreTheDialogs) {
    CliResult r = RunCli({"export-aliases", Project, "-o", Out});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    std::string csv = ReadFile(Out);
    EXPECT_EQ(
        csv.rfind("0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n"
                  "ALIAS,\"\",\"RIO_R02_STS\",\"Rack-02 Status\",\"\",\"NoName:0:I.Data[0]\"\r\n",
                  0),
        0u);
    // A BT module alias carries rack, group and slot in lower case. r02g1s0 is the module at rack
    // 02, group 1, slot 0.
    EXPECT_TRUE(Contains(csv, "ALIAS,\"\",\"RIO_r02g1s0_BTRCnt1\",\"Counter 1 count, BCD\",\"\","
                              "\"NoName:0:I.Data[13]\"\r\n"));
    // Diagnostic counters and TELVA2 are on unless switched off.
    EXPECT_TRUE(Contains(csv, "COMMENT,,NoName:15:I,\"RIO_ UDP TX Count\",,"
                              "\"NoName:15:I.Data[35]\"\r\n"));
    // The output side is checked too, since --input-only below must drop it.
    EXPECT_TRUE(Contains(csv, "COMMENT,,NoName:15:O,\"RIO_ Zero Diagnostic Counters on bit 0 "
                              "transition to 1\",,\"NoName:15:O.Data[0]\"\r\n"));
}

TEST_F(CliExport, OptionsReachTheFile) {
    // All naming and filter options are given at once. The first expectation shows prefix and base
    // tag both replacing the defaults in one record.
    CliResult r = RunCli({"export-aliases", Project, "-o", Out, "--prefix", "L4_", "--base-tag",
                          "Press4", "--input-only", "--no-telva2"});
    EXPECT_EQ(r.Exit, 0);
    std::string csv = ReadFile(Out);
    EXPECT_TRUE(Contains(csv, "ALIAS,\"\",\"L4_r02g2s1_BTR_DN\",\"BTR Done Bit\",\"\","
                              "\"Press4:1:I.Data[0].12\"\r\n"));
    // With --input-only no specifier may name an output tag. With --no-telva2 the UDP counter line
    // present by default is gone, while the slot 15 input comment lines remain.
    EXPECT_FALSE(Contains(csv, ":O."));
    EXPECT_FALSE(Contains(csv, "UDP"));
    EXPECT_TRUE(Contains(csv, "COMMENT,,Press4:15:I,\"L4_ TELVA -> CLX Slot 15 Upd Time (*100us, "
                              "Running Max)\",,\"Press4:15:I.Data[198]\"\r\n"));

    // Each run overwrites the same file. --no-diagnostics must remove every COMMENT line even with
    // --telva2 switched on.
    r = RunCli({"export-aliases", Project, "-o", Out, "--no-diagnostics", "--telva2"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_FALSE(Contains(ReadFile(Out), "COMMENT"));
}

// Both the "--opt=" form and the separate empty argument must count as a given empty value, not a
// missing one. The alias then loses its prefix, and the specifier starts with a bare colon.
TEST_F(CliExport, AnEmptyPrefixOrBaseTagIsAValue) {
    for (auto args : {std::vector<std::string>{"--prefix=", "--base-tag="},
                      std::vector<std::string>{"--prefix", "", "--base-tag", ""}}) {
        std::vector<std::string> command = {"export-aliases", Project, "-o", Out};
        command.insert(command.end(), args.begin(), args.end());
        CliResult r = RunCli(command);
        EXPECT_EQ(r.Exit, 0) << r.Err;
        EXPECT_TRUE(Contains(ReadFile(Out), "\r\nALIAS,\"\",\"R02_STS\",\"Rack-02 Status\",\"\","
                                            "\":0:I.Data[0]\"\r\n"));
    }
}

// An unmapped project fails the export with status 1 and the check's own message. No output file
// may be created, whether partial or empty.
TEST_F(CliExport, UnmappedProjectIsRefusedAndNothingWritten) {
    CliResult r = RunCli({"export-aliases", Fixture("small.TelvaAbRioScan"), "-o", Out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Check Scheduled Addresses: Rack 10 Input Not Mapped\n");
    EXPECT_EQ(::access(Out.c_str(), F_OK), -1);
}

TEST_F(CliExport, UsageErrors) {
    EXPECT_EQ(RunCli({"export-aliases", Project}).Exit, 2); // no -o
    // Sixteen characters is one over the 15 allowed. The length check is a usage error with status
    // 2, and nothing is written.
    CliResult r = RunCli({"export-aliases", Project, "-o", Out, "--prefix", "0123456789abcdef"});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err,
              "corvane-cli: export-aliases: --prefix: Please enter no more than 15 characters.\n");
    EXPECT_EQ(::access(Out.c_str(), F_OK), -1);
}

TEST_F(CliExport, FolderThatDoesNotExist) {
    std::string bad = Folder + "/missing/aliases.csv";
    // The missing parent folder is not created. Opening fails with status 1, and the system error
    // follows on its own line.
    CliResult r = RunCli({"export-aliases", Project, "-o", bad});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Export Aliases: Unable to Open RSLogix5000 Alias File " + bad +
                         "\nNo such file or directory\n");
}

// This is the text listing of the module at 02,1,0 in the project as it stands, one "desc = value"
// line per parameter.
const char* const CounterParams = "Counter 1 Mode = Up/down inputs\n"
                                  "Counter 2 Mode = Up/down inputs\n"
                                  "Input Filter = None (100 kHz)\n"
                                  "Counter 1 Preset = 0\n"
                                  "Counter 2 Preset = 0\n"
                                  "Counter 1 Rollover = 9999\n"
                                  "Counter 2 Rollover = 9999\n"
                                  "Rate Period (ms) = 100\n";

// Listing alone writes only to standard output and reports no messages.
TEST(CliParams, ListsEachParameterWithItsValue) {
    CliResult r = RunCli({"params", Project, "--module", "02,1,0"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, CounterParams);
}

// The third --set shows that spaces around '=' are accepted. The expected CfgLen line holds the
// words in hex: preset 1234 as 0x1234, rollovers 9999 as 0x9999, and rate 120 as 0x0078, since
// 0x78 is 120.
TEST_F(CliExport, SetEncodesAndWritesTheProject) {
    std::string out = Folder + "/set.TelvaAbRioScan";
    CliResult r =
        RunCli({"params", Project, "--module", "02,1,0", "--set", "Counter 1 Preset=1234", "--set",
                "Counter 2 Mode=Quadrature x4", "--set", "Rate Period (ms) = 120", "-o", out});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_TRUE(
        Contains(ReadFile(out), "CfgLen= 6, 0x0030 0x1234 0x0000 0x9999 0x9999 0x0078\r\n"));
    // Reading the written project back must list the same parameters with only the three set
    // values changed.
    r = RunCli({"params", out, "--module", "02,1,0"});
    EXPECT_EQ(r.Out, "Counter 1 Mode = Up/down inputs\n"
                     "Counter 2 Mode = Quadrature x4\n"
                     "Input Filter = None (100 kHz)\n"
                     "Counter 1 Preset = 1234\n"
                     "Counter 2 Preset = 0\n"
                     "Counter 1 Rollover = 9999\n"
                     "Counter 2 Rollover = 9999\n"
                     "Rate Period (ms) = 120\n");
    ::unlink(out.c_str());
}

TEST_F(CliExport, RefusedValueShowsTheDialogsMessageAndWritesNothing) {
    std::string out = Folder + "/set.TelvaAbRioScan";
    // 12345 lies outside 0 to 9999. The run fails with status 1 and the field's own message, and
    // no project is written.
    CliResult r = RunCli(
        {"params", Project, "--module", "02,1,0", "--set", "Counter 1 Preset=12345", "-o", out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Counter 1 Preset: Numeric Value '12345' Out of Range (0 -> 9999)\n");
    EXPECT_EQ(::access(out.c_str(), F_OK), -1);

    // Without -o, a value that is not a number still fails with status 1, and standard output
    // stays empty.
    r = RunCli({"params", Project, "--module", "02,1,0", "--set", "Rate Period (ms)=fast"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Rate Period (ms): Invalid Numeric Value\n");
}

// A malformed module address or --set text without '=' is usage, status 2. Rack 77 is outside
// octal 00 to 76, and group 8 is outside 0 to 7. A well-formed address with no module, an unknown
// parameter or a value outside the choices gives status 1 without the program prefix.
TEST(CliParams, UsageAndModuleErrors) {
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        const char* Err;
    } cases[] = {
        {{"params", Project, "--module", "02,8,0"},
         2,
         "corvane-cli: params: --module: '02,8,0' is not RR,G,S (rack 00-76 in octal, group 0-7, "
         "slot 0-1)\n"},
        {{"params", Project, "--module", "77,0,0"},
         2,
         "corvane-cli: params: --module: '77,0,0' is not RR,G,S (rack 00-76 in octal, group 0-7, "
         "slot 0-1)\n"},
        {{"params", Project, "--module", "02,0,0"}, 1, "params: no BT module at R02_G0_S0\n"},
        // What the template refuses is refused; what is no "desc=value" is usage.
        {{"params", Project, "--module", "02,1,0", "--set", "Speed=3"},
         1,
         "params: --set: no parameter of 'CTR2-HS' is named by 'Speed=3'\n"},
        {{"params", Project, "--module", "02,1,0", "--set", "Counter 1 Preset"},
         2,
         "corvane-cli: params: --set: 'Counter 1 Preset' is not \"desc=value\"\n"},
        {{"params", Project, "--module", "02,1,0", "--set", "Input Filter=2 kHz"},
         1,
         "params: --set: '2 kHz' is not a choice of 'Input Filter' (None (100 kHz), 20 kHz, 1 kHz, "
         "50 Hz)\n"},
        {{"--templates", "/nonexistent", "params", Project, "--module", "02,1,0"},
         1,
         "BT Module Template: Unable to Open BtModule Template File CTR2-HS.BtModTpl\n"
         "corvane-cli: Unable to load '/nonexistent/CTR2-HS.BtModTpl'\n"
         "BT Module Template: Unable to Open BtModule Template File TC8.BtModTpl\n"
         "corvane-cli: Unable to load '/nonexistent/TC8.BtModTpl'\n"
         "Load BT Module Template: Unable to Open BtModule Template File CTR2-HS.BtModTpl\n"
         "corvane-cli: Unable to load '/nonexistent/CTR2-HS.BtModTpl'\n"},
    };
    // Every case also expects empty standard output. With --templates pointing at no folder, each
    // missing template is reported where it is needed, so CTR2-HS appears twice.
    for (const Case& c : cases) {
        CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.Exit, c.Exit) << c.Err;
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "");
    }
}

} // namespace
