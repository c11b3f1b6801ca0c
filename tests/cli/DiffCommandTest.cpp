// corvane-cli diff end to end: two projects, the exact list and the exit
// status (0 none, 1 some or failed, 2 usage), as text, as JSON, to a file.

#include "CliRun.h"

#include <gtest/gtest.h>

namespace {

// Fixture paths are resolved once, at static initialisation. The first two cases show that
// small-changed differs from small in exactly the six lines of SmallToChanged.
const std::string Small = Fixture("small.TelvaAbRioScan");
const std::string Changed = Fixture("small-changed.TelvaAbRioScan");
// This is the folder the program loads BT templates from by default. It builds the expected path
// in the --strict message below.
const std::string ShippedTemplates = ShippedTemplatesFolder();

// This is the expected text listing for small to changed, one difference per line: project name,
// racks, BT module configuration, then mapping. Swapping the arguments swaps old and new and turns
// added into removed, as the third case shows.
const std::string SmallToChanged = "RIO Config: name 'Line 2' -> 'Line 2b'\n"
                                   "Rack 10: partial rack I/O Grp 4->7 -> I/O Grp 4->5\n"
                                   "Rack 11: added\n"
                                   "Rack 11: added partial rack I/O Grp 0->1\n"
                                   "R03_G1_S0: configuration word 1 0x00ff -> 0x0010\n"
                                   "Rack 03: input I2.Data[100] -> I2.Data[110]\n";

// Each argument list is run through the program, and exit status, standard output and standard
// error are compared exactly. An identical pair gives status 0 and no output, or an empty JSON
// array with --json.
TEST(CliDiff, ListsTheDifferencesAndExitsOneForSome) {
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Out;
    };
    // The JSON case against an empty project shows the shape of every entry: group, kind, item and
    // field. Old and new are null where a side has no value, so a removed rack has both null while
    // a removed BT module keeps its old type.
    const Case cases[] = {
        {{"diff", Small, Small}, 0, ""},
        {{"diff", Small, Changed}, 1, SmallToChanged},
        {{"diff", Changed, Small},
         1,
         "RIO Config: name 'Line 2b' -> 'Line 2'\n"
         "Rack 10: partial rack I/O Grp 4->5 -> I/O Grp 4->7\n"
         "Rack 11: removed\n"
         "Rack 11: removed partial rack I/O Grp 0->1\n"
         "R03_G1_S0: configuration word 1 0x0010 -> 0x00ff\n"
         "Rack 03: input I2.Data[110] -> I2.Data[100]\n"},
        {{"diff", Small, Fixture("empty.TelvaAbRioScan"), "--json"},
         1,
         R"([
  {
    "group": "module",
    "kind": "changed",
    "item": "RIO Config",
    "field": "name",
    "old": "Line 2",
    "new": ""
  },
  {
    "group": "module",
    "kind": "changed",
    "item": "RIO Config",
    "field": "baud",
    "old": "115k",
    "new": "57k"
  },
  {
    "group": "racks",
    "kind": "removed",
    "item": "Rack 03",
    "field": "",
    "old": null,
    "new": null
  },
  {
    "group": "racks",
    "kind": "removed",
    "item": "Rack 03",
    "field": "partial rack",
    "old": "I/O Grp 0->7",
    "new": null
  },
  {
    "group": "racks",
    "kind": "removed",
    "item": "Rack 10",
    "field": "",
    "old": null,
    "new": null
  },
  {
    "group": "racks",
    "kind": "removed",
    "item": "Rack 10",
    "field": "partial rack",
    "old": "I/O Grp 4->7",
    "new": null
  },
  {
    "group": "bt-modules",
    "kind": "removed",
    "item": "R03_G1_S0",
    "field": "",
    "old": "BT-MODULE",
    "new": null
  },
  {
    "group": "bt-modules",
    "kind": "removed",
    "item": "R10_G5_S1",
    "field": "",
    "old": "BT-MODULE",
    "new": null
  }
]
)"},
        {{"diff", Small, Small, "--json"}, 0, "[]\n"},
    };
    for (const Case& c : cases) {
        CliResult r = RunCli(c.Args);
        // Args[2] is the second project path, which labels a failing expectation.
        EXPECT_EQ(r.Exit, c.Exit) << c.Args[2];
        EXPECT_EQ(r.Out, c.Out) << c.Args[2];
        EXPECT_EQ(r.Err, "") << c.Args[2];
    }
}

// Formatting, comments and the order of lines are no differences.
TEST(CliDiff, AProjectAndItsFormattedFileAreEqual) {
    CliSetup setup;
    // The format command's output is fed as standard input and named by '-', so only content is
    // compared and layout is not.
    setup.Input = RunCli({"format", Changed}).Out;
    // This guards the test: if format reproduced the file byte for byte, equality would prove
    // nothing about ignoring layout.
    ASSERT_NE(setup.Input, ReadFile(Changed));
    CliResult r = RunCli({"diff", Changed, "-"}, setup);
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
}

TEST(CliDiff, WritesTheListToAFile) {
    const std::string folder = MakeTempFolder();
    const std::string out = folder + "/differences.txt";
    // With -o the list goes only to the file. Standard output stays empty while the exit status
    // still reports that differences exist.
    CliResult r = RunCli({"diff", Small, Changed, "-o", out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(ReadFile(out), SmallToChanged);
}

// Each case expects nothing on standard output and the exact messages on standard error. A project
// that cannot be opened or read gives status 3, with the parser's own line before the program's.
// Usage errors give status 2.
TEST(CliDiff, FailuresAndUsage) {
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Err;
    };
    const Case cases[] = {
        {{"diff", Small, Fixture("no-such.TelvaAbRioScan")},
         3,
         "corvane-cli: Unable to open '" + Fixture("no-such.TelvaAbRioScan") +
             "': No such file or directory\n"},
        {{"diff", Fixture("bad-rack.TelvaAbRioScan"), Small},
         3,
         "Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 3\n"
         "corvane-cli: Unable to read '" +
             Fixture("bad-rack.TelvaAbRioScan") + "': Unexpected file format.\n"},
        // The second file is the broken one: the message names it.
        {{"diff", Small, Fixture("bad-rack.TelvaAbRioScan")},
         3,
         "Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 3\n"
         "corvane-cli: Unable to read '" +
             Fixture("bad-rack.TelvaAbRioScan") + "': Unexpected file format.\n"},
        {{"diff", Small, "-"},
         3,
         "Parse AB-RIO Config File: Error: File is not a 'TELVA-AB-RIO-Scanner' configuration "
         "file - Line 1\n"
         "corvane-cli: Unable to read standard input: Unexpected file format.\n"},
        {{"--strict", "diff", Small, Fixture("missing-template.TelvaAbRioScan")},
         3,
         "BT Module Template: Unable to Open BtModule Template File NOPE.BtModTpl\n"
         "corvane-cli: Unable to load '" +
             ShippedTemplates +
             "/NOPE.BtModTpl'\n"
             "corvane-cli: Unable to read '" +
             Fixture("missing-template.TelvaAbRioScan") + "': Unexpected file format.\n"},
        {{"diff", "-", "-"},
         2,
         "corvane-cli: diff: only one of the two projects can come from standard input\n"},
        {{"diff", Small},
         2,
         "corvane-cli: diff: B is required\nRun 'corvane-cli diff --help' for more "
         "information.\n"},
    };
    for (const Case& c : cases) {
        CliSetup setup;
        // Standard input always holds text that is not a project, so the '-' case fails in the
        // parser instead of waiting for input.
        setup.Input = "not a project\n";
        CliResult r = RunCli(c.Args, setup);
        // The expected message labels a failure, since the argument lists alone look alike.
        EXPECT_EQ(r.Exit, c.Exit) << c.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, c.Err);
    }
}

} // namespace
