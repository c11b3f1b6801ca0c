// corvane-cli blocks, report and where end to end, and the --json output of
// check, tree, blocks, params and where, parsed with the JSON library the
// program writes it with. gaps.TelvaAbRioScan has free words between its
// items: input block 0 holds rack 02 at 0-9, R02_G1_S0 (CTR2-HS) at 20-27
// and R02_G3_S1 (BT-MODULE, BtrLen 0, output not mapped) at 248-249;
// output block 0 R02_G1_S0 at 0-5; output block 3 rack 02 at 238-247.

#include "CliRun.h"
#include "ProjectText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// This is the fixture described above. Example is the shipped project, which the report tests also
// use.
const std::string Gaps = Fixture("gaps.TelvaAbRioScan");
const std::string Example = std::string(EXAMPLES) + "/Press-Line-4.TelvaAbRioScan";

// The parse does not throw. A parse failure records a test failure that shows the raw output and
// returns the discarded value, so later comparisons fail instead of the test aborting.
json Parsed(const CliResult& r) {
    json doc = json::parse(r.Out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << r.Out;
    return doc;
}

// Only blocks in use are listed, each with input then output. Every range is marked used or free
// in address order, with padded word numbers. Block 3 input holds nothing but is listed because
// block 3 output is used. Input blocks have 250 words and output blocks 248.
TEST(CliBlocks, EachBlockInUseWordByWordThenTheTotals) {
    CliResult r = RunCli({"blocks", Gaps});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    // In block 0 input, used is 10 + 8 + 2 = 20 and free is 250 - 20 = 230. Its free runs of 10
    // and 220 give a largest of 220. The overall largest free run is all of block 1, the first
    // block with no use at all.
    EXPECT_EQ(r.Out, "Block 0 input: 20 used, 230 free (250 words), largest free run 220\n"
                     "  I0.Data[  0] to I0.Data[  9]  10 words  Rack 02\n"
                     "  I0.Data[ 10] to I0.Data[ 19]  10 words  free\n"
                     "  I0.Data[ 20] to I0.Data[ 27]   8 words  R02_G1_S0 CTR2-HS\n"
                     "  I0.Data[ 28] to I0.Data[247] 220 words  free\n"
                     "  I0.Data[248] to I0.Data[249]   2 words  R02_G3_S1 BT-MODULE\n"
                     "Block 0 output: 6 used, 242 free (248 words), largest free run 242\n"
                     "  O0.Data[  0] to O0.Data[  5]   6 words  R02_G1_S0 CTR2-HS\n"
                     "  O0.Data[  6] to O0.Data[247] 242 words  free\n"
                     "Block 3 input: 0 used, 250 free (250 words), largest free run 250\n"
                     "  I3.Data[  0] to I3.Data[249] 250 words  free\n"
                     "Block 3 output: 10 used, 238 free (248 words), largest free run 238\n"
                     "  O3.Data[  0] to O3.Data[237] 238 words  free\n"
                     "  O3.Data[238] to O3.Data[247]  10 words  Rack 02\n"
                     "Blocks in use: 2; Required Connections: 0 3\n"
                     "Largest free run: input I1.Data[  0] to I1.Data[249] (250 words), output "
                     "O1.Data[  0] to O1.Data[247] (248 words)\n");

    // An empty project lists no blocks and offers all of block 0.
    r = RunCli({"blocks", Fixture("empty.TelvaAbRioScan")});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "Blocks in use: 0; Required Connections: 0\n"
                     "Largest free run: input I0.Data[  0] to I0.Data[249] (250 words), output "
                     "O0.Data[  0] to O0.Data[247] (248 words)\n");
}

// The JSON holds the same facts as numbers, with first and last inclusive, so length is last -
// first + 1: 20 to 27 gives 8. The free runs are the gaps between ranges, 10 to 19 and 28 to 247.
TEST(CliBlocks, JsonHoldsTheSameFactsAsNumbers) {
    CliResult r = RunCli({"blocks", Gaps, "--json"});
    EXPECT_EQ(r.Exit, 0);
    json doc = Parsed(r);
    EXPECT_EQ(doc["blocks_in_use"], 2);
    EXPECT_EQ(doc["blocks_needed"], 2);
    EXPECT_EQ(doc["required_connections"], json::array({0, 3}));
    EXPECT_EQ(doc["largest_free"], json::parse(R"({"input": {"block": 1, "first": 0, "length": 250},
                              "output": {"block": 1, "first": 0, "length": 248}})"));
    // Only used blocks appear, so element 1 of the array is block 3.
    ASSERT_EQ(doc["blocks"].size(), 2u);
    EXPECT_EQ(doc["blocks"][1]["block"], 3);
    EXPECT_EQ(doc["blocks"][0]["input"], json::parse(R"({
        "words": 250, "used": 20, "free": 230, "largest_free": 220,
        "ranges": [
          {"item": "Rack 02", "kind": "rack", "index": 2, "first": 0, "last": 9, "length": 10},
          {"item": "R02_G1_S0", "kind": "bt_module", "index": 34, "type": "CTR2-HS",
           "first": 20, "last": 27, "length": 8},
          {"item": "R02_G3_S1", "kind": "bt_module", "index": 39, "type": "BT-MODULE",
           "first": 248, "last": 249, "length": 2}],
        "free_runs": [{"first": 10, "last": 19, "length": 10},
                      {"first": 28, "last": 247, "length": 220}]})"));
}

// The CSV written to a file, and the CSV written to standard output with '-', must both match the
// hand-written reference byte for byte. The ASSERT stops an empty or missing reference from
// passing against empty output.
TEST(CliReport, CsvOfTheExampleProjectIsTheFileWrittenByHand) {
    const std::string expected = ReadFile(Fixture("Press-Line-4-report.csv"));
    ASSERT_FALSE(expected.empty());
    const std::string folder = MakeTempFolder();
    CliResult r = RunCli({"report", Example, "-o", folder + "/io.csv"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(ReadFile(folder + "/io.csv"), expected);

    // With '-' there is no extension to go by, so --format csv is given.
    r = RunCli({"report", Example, "-o", "-", "--format", "csv"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, expected);
}

// The extension test ignores case, so .HTML selects HTML. The checked alias row shows both naming
// options: the P4_ prefix in the name and the Press4 base tag in the specifier.
TEST(CliReport, HtmlByTheExtensionAndTheNamingOptions) {
    const std::string folder = MakeTempFolder();
    CliResult r = RunCli(
        {"report", Example, "-o", folder + "/io.HTML", "--base-tag", "Press4", "--prefix", "P4_"});
    EXPECT_EQ(r.Exit, 0);
    const std::string html = ReadFile(folder + "/io.HTML");
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n")) << html.substr(0, 80);
    EXPECT_NE(html.find("<title>I/O Report - Press Line 4</title>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"alias\"><td></td><td colspan=\"4\">P4_r03g5s0_BTRSign</td>"
                        "<td colspan=\"2\">Press4:0:I.Data[100]</td>"),
              std::string::npos);
}

// The format comes from a .html or .csv ending unless --format names it. Anything else is usage,
// status 2, with nothing on standard output.
TEST(CliReport, AFormatItCannotTellIsAUsageError) {
    const std::string folder = MakeTempFolder();
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } rows[] = {
        {{"report", Example, "-o", folder + "/io.txt"},
         "corvane-cli: report: -o: '" + folder +
             "/io.txt' ends neither in .html nor in .csv; say which with "
             "--format\n"},
        {{"report", Example, "-o", "-"},
         "corvane-cli: report: -o: '-' ends neither in .html nor in .csv; say which with "
         "--format\n"},
    };
    for (const auto& row : rows) {
        CliResult r = RunCli(row.Args);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, row.Err);
    }
    // An unsupported --format value is usage too; its message is not pinned here.
    CliResult r = RunCli({"report", Example, "-o", "-", "--format", "pdf"});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Out, "");
}

// An owned word gives its item, its word number within the range and its alias line: I0.Data[27]
// is word 27 - 20 = 7 of R02_G1_S0. A free word gives its free run and the bare specifier. The
// controller form Plant:3:O.Data[247] is accepted and shown as O3.Data[247], word 247 - 238 = 9 of
// rack 02. Bad block, word or syntax is usage, with the valid range in the message.
TEST(CliWhere, NamesTheItemAndWordOrTheFreeRunOrRefusesTheAddress) {
    const struct {
        std::vector<std::string> Extra;
        const char* Address;
        int Exit;
        const char* Out;
        const char* Err;
    } rows[] = {
        {{},
         "I0.Data[0]",
         0,
         "I0.Data[  0]: Rack 02, input word 0 of I0.Data[  0] to I0.Data[  9] (10 words)\n"
         "NoName:0:I.Data[0] RIO_R02_STS \"Rack-02 Status\"\n",
         ""},
        {{},
         "I0.Data[15]",
         0,
         "I0.Data[ 15]: free, in I0.Data[ 10] to I0.Data[ 19] (10 words)\n"
         "NoName:0:I.Data[15]\n",
         ""},
        {{},
         "I0.Data[ 27]",
         0,
         "I0.Data[ 27]: R02_G1_S0 (CTR2-HS), input word 7 of I0.Data[ 20] to I0.Data[ 27] (8 "
         "words)\n"
         "NoName:0:I.Data[27] RIO_r02g1s0_BTROutSts \"Output states, bits 0-3\"\n",
         ""},
        {{},
         "I0.Data[249]",
         0,
         "I0.Data[249]: R02_G3_S1 (BT-MODULE), input word 1 of I0.Data[248] to I0.Data[249] (2 "
         "words)\n"
         "NoName:0:I.Data[249] RIO_r02g3s1_BTW_STS \"0-7:BtwCtr, 8-10:BtwErrCde, 11:BTW.ERR, "
         "12:BTW.DN\"\n",
         ""},
        {{"--base-tag", "Plant", "--prefix", "X_"},
         "Plant:3:O.Data[247]",
         0,
         "O3.Data[247]: Rack 02, output word 9 of O3.Data[238] to O3.Data[247] (10 words)\n"
         "Plant:3:O.Data[247] X_O027 \"Rack-02 Grp-7 Discrete Output\"\n",
         ""},
        {{}, "I0.Data[250]", 2, "", "corvane-cli: where: Word Invalid '250' (0-249)\n"},
        {{}, "O0.Data[248]", 2, "", "corvane-cli: where: Word Invalid '248' (0-247)\n"},
        {{}, "I15.Data[0]", 2, "", "corvane-cli: where: Block Invalid '15' (0-14)\n"},
        {{},
         "Q1",
         2,
         "",
         "corvane-cli: where: Address Invalid 'Q1' (I0.Data[0] to I14.Data[249], O0.Data[0] to "
         "O14.Data[247])\n"},
    };
    for (const auto& row : rows) {
        // This labels each expectation with the address, since all rows share one loop.
        SCOPED_TRACE(row.Address);
        std::vector<std::string> args = {"where", Gaps, row.Address};
        // The naming options go after the address.
        args.insert(args.end(), row.Extra.begin(), row.Extra.end());
        CliResult r = RunCli(args);
        EXPECT_EQ(r.Exit, row.Exit);
        EXPECT_EQ(r.Out, row.Out);
        EXPECT_EQ(r.Err, row.Err);
    }
}

// word_in_range is word minus first, here 21 - 20 = 1. For an owned word, item is filled and
// free_run is null.
TEST(CliWhere, Json) {
    CliResult r = RunCli({"where", Gaps, "I0.Data[21]", "--json"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(Parsed(r), json::parse(R"({
        "address": "I0.Data[ 21]", "direction": "input", "block": 0, "word": 21,
        "controller": "NoName:0:I.Data[21]", "use": "owned",
        "item": {"item": "R02_G1_S0", "kind": "bt_module", "index": 34, "type": "CTR2-HS",
                 "first": 20, "last": 27, "length": 8, "word_in_range": 1},
        "alias": {"name": "RIO_r02g1s0_BTW_STS",
                  "description": "0-7:BtwCtr, 8-10:BtwErrCde, 11:BTW.ERR, 12:BTW.DN"},
        "free_run": null})"));

    // O0.Data[100] lies in the output free run that follows the six words of R02_G1_S0, words 6 to
    // 247.
    r = RunCli({"where", Gaps, "O0.Data[100]", "--json"});
    json doc = Parsed(r);
    EXPECT_EQ(doc["use"], "free");
    EXPECT_EQ(doc["item"], nullptr);
    EXPECT_EQ(doc["free_run"], json::parse(R"({"first": 6, "last": 247, "length": 242})"));
}

// The document has the counts, a ready flag and the problem list. Exit status follows readiness: 1
// with problems, 0 with none.
TEST(CliJson, CheckSaysWhatTheTextSays) {
    CliResult r = RunCli({"check", Fixture("small.TelvaAbRioScan"), "--json"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(Parsed(r), json::parse(R"({
        "racks": 2, "partial_racks": 2, "bt_modules": 2, "unmapped_items": 3, "ready": false,
        "problems": ["Rack 10 Input Not Mapped", "Rack 10 Output Not Mapped",
                     "BT Module 03 1 0 Input Not Mapped", "BT Module 03 1 0 Output Not Mapped",
                     "BT Module 10 5 1 Input Not Mapped", "BT Module 10 5 1 Output Not Mapped"]})"));

    r = RunCli({"check", Fixture("aliases.TelvaAbRioScan"), "--json"});
    EXPECT_EQ(r.Exit, 0);
    json doc = Parsed(r);
    EXPECT_EQ(doc["ready"], true);
    EXPECT_EQ(doc["problems"], json::array());

    // A project that does not read prints no document, only the messages.
    r = RunCli({"check", Fixture("bad-rack.TelvaAbRioScan"), "--json"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
}

// Each partial rack holds sixteen slots, two for each of groups 0 to 7. Element 7 is therefore
// group 3, slot 1 (3 × 2 + 1). Empty slots have a null bt_module.
TEST(CliJson, TreeNestsRacksPartialRacksAndSlots) {
    CliResult r = RunCli({"tree", Gaps, "--json"});
    EXPECT_EQ(r.Exit, 0);
    json doc = Parsed(r);
    EXPECT_EQ(doc["label"], "RIO Config - [Gaps] - 230k Baud - Required Connections: 0 3");
    EXPECT_EQ(doc["name"], "Gaps");
    EXPECT_EQ(doc["baud"], "230k");
    EXPECT_EQ(doc["required_connections"], json::array({0, 3}));
    ASSERT_EQ(doc["racks"].size(), 1u);
    const json& rack = doc["racks"][0];
    EXPECT_EQ(rack["rack"], 2);
    // rack_octal is the two-digit octal form beside the numeric rack.
    EXPECT_EQ(rack["rack_octal"], "02");
    EXPECT_EQ(rack["input"], json::parse(R"({"block": 0, "offset": 0, "length": 10})"));
    EXPECT_EQ(rack["output"], json::parse(R"({"block": 3, "offset": 238, "length": 10})"));
    ASSERT_EQ(rack["partial_racks"].size(), 1u);
    const json& partial = rack["partial_racks"][0];
    EXPECT_EQ(partial["first_group"], 0);
    EXPECT_EQ(partial["last_group"], 7);
    ASSERT_EQ(partial["slots"].size(), 16u);
    EXPECT_EQ(partial["slots"][0]["bt_module"], nullptr);
    // An unmapped side is null in the module object and Ox.Data[xxx] in the label.
    EXPECT_EQ(partial["slots"][7], json::parse(R"({
        "bt_index": 39, "group": 3, "slot": 1,
        "label": "R02_G3_S1: BT-MODULE - I0.Data[248] - Ox.Data[xxx]",
        "bt_module": {"type": "BT-MODULE", "mode": "Manual", "btr_len": 0, "btw_len": 64,
                      "cfg_len": 0, "btr_time": 0, "btw_time": 0, "cfg_force": false,
                      "input": {"block": 0, "offset": 248, "length": 2}, "output": null}})"));
}

// The JSON is checked against the text listing of the same module, so the test needs no copy of
// the template's values.
TEST(CliJson, ParamsListsTheParametersWithNumbersAsNumbers) {
    CliResult text = RunCli({"params", Gaps, "--module", "02,1,0"});
    CliResult r = RunCli({"params", Gaps, "--module", "02,1,0", "--json"});
    EXPECT_EQ(r.Exit, 0);
    json doc = Parsed(r);
    EXPECT_EQ(doc["module"], "R02_G1_S0");
    EXPECT_EQ(doc["bt_index"], 34);
    EXPECT_EQ(doc["type"], "CTR2-HS");
    // One parameter per line of the text listing, the same values.
    std::size_t lines = 0;
    // This counts newline bytes, one per parameter line of the text listing.
    for (char c : text.Out) {
        lines += c == '\n';
    }
    ASSERT_EQ(doc["parameters"].size(), lines);
    for (const json& parm : doc["parameters"]) {
        // Numbers are dumped without quotes, so they read as the text listing shows them. Select
        // values are already strings.
        const std::string value =
            parm["value"].is_string() ? parm["value"].get<std::string>() : parm["value"].dump();
        EXPECT_NE(text.Out.find(parm["desc"].get<std::string>() + " = " + value + "\n"),
                  std::string::npos)
            << parm.dump();
        if (parm["kind"] == "select") {
            EXPECT_TRUE(parm["choices"].is_array());
        } else {
            EXPECT_TRUE(parm["value"].is_number()) << parm.dump();
        }
    }

    // --json together with --set is a usage error, status 2.
    r = RunCli({"params", Gaps, "--module", "02,1,0", "--json", "--set", "A=1"});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_EQ(r.Err,
              "corvane-cli: params: --json lists the parameters; it does not go with --set\n");
}

// Every rack of the network, all I/O groups, named "S\xfcd" with a DEL, and
// one BT module whose type is "S\xe4ge" with a DEL: a tree document of about
// 200 KB, written in several pieces.
std::string WriteWholeNetwork(const std::string& folder) {
    // The literal is split after \xfc because a hex escape takes every following hex digit, and
    // "d" would join it.
    std::string text = "TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, \"S\xfc"
                       "d\x7f\"\r\n\r\n";
    // This writes 63 racks, each with groups 0 to 7, the number printed in octal: rack 62 prints
    // as 0o76.
    for (unsigned rack = 0; rack < 63; ++rack) {
        char line[32];
        std::snprintf(line, sizeof line, "Rack, 0o%02o, 0, 7\r\n", rack);
        text += line;
    }
    // One BT module sits at rack 02, group 3, slot 1, with its input mapped to block 0 word 200.
    text += "\r\nBtMod, 0o02, 3, 1, Mode=Manual, Type=\"S\xe4ge\x7f\", BtrLen=2, BtwLen=4, "
            "BtrTme=0, BtwTme=0\r\nMapBtModInp, 0o02, 3, 1, 0, 200\r\n";
    const std::string project = folder + "/network.TelvaAbRioScan";
    WriteFile(project, text);
    return project;
}

// Project text is decoded once, where it enters the document: a second
// decoding would make "\u00c3\u00bc" of the ü.
TEST(CliJson, NamesAndTypesAreDecodedOnce) {
    const std::string project = WriteWholeNetwork(MakeTempFolder());
    CliResult tree = RunCli({"tree", project, "--json"});
    EXPECT_EQ(tree.Exit, 0);
    for (const char* line : {
             "\n  \"label\": \"RIO Config - [S\\u00fcd\\u007f] -  57k Baud - Required "
             "Connections: 0\",\n",
             "\n  \"name\": \"S\\u00fcd\\u007f\",\n",
             "\n              \"label\": \"R02_G3_S1: S\\u00e4ge\\u007f - I0.Data[200] - "
             "Ox.Data[xxx]\",\n",
             "\n                \"type\": \"S\\u00e4ge\\u007f\",\n",
         }) {
        EXPECT_NE(tree.Out.find(line), std::string::npos) << line;
    }
    // blocks and where embed the same module type and must escape it the same way.
    CliResult blocks = RunCli({"blocks", project, "--json"});
    EXPECT_EQ(blocks.Exit, 0);
    EXPECT_NE(blocks.Out.find("\n            \"type\": \"S\\u00e4ge\\u007f\",\n"),
              std::string::npos);
    CliResult where = RunCli({"where", project, "I0.Data[200]", "--json"});
    EXPECT_EQ(where.Exit, 0);
    EXPECT_NE(where.Out.find("\n    \"type\": \"S\\u00e4ge\\u007f\",\n"), std::string::npos)
        << where.Out;
}

// The output is written in pieces as the library writes it; whole, it is the
// document as the library's own dump gives it, DEL escaped, with a line end.
TEST(CliJson, ALargeDocumentComesOutWhole) {
    const std::string project = WriteWholeNetwork(MakeTempFolder());
    for (const char* command : {"tree", "blocks"}) {
        CliResult r = RunCli({command, project, "--json"});
        EXPECT_EQ(r.Exit, 0);
        // ordered_json keeps key order, so its dump can be compared with the output text directly.
        const auto doc = nlohmann::ordered_json::parse(r.Out, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << command;
        // The output must equal the library's indented ASCII-only dump after WithDeleteEscaped,
        // plus one newline.
        EXPECT_EQ(r.Out, WithDeleteEscaped(doc.dump(2, ' ', true)) + "\n") << command;
        if (std::string(command) == "tree") {
            // The output is over 3 × 64 × 1024 = 196,608 bytes, which confirms the tree document
            // is as large as intended.
            EXPECT_GT(r.Out.size(), 3 * 64 * 1024u);
        }
    }
}

// Text from files can do nothing to a terminal, in a pipe or on one, and is
// read as ISO 8859-1: every byte its own character, a valid document always.
TEST(CliJson, OnlyAsciiIsWritten) {
    const std::string folder = MakeTempFolder();
    const std::string project = folder + "/named.TelvaAbRioScan";
    // The name holds control bytes, a two-byte sequence above 0x7f and a lone byte above 0x7f.
    WriteFile(project,
              "TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, \"A\x1b[2J\x07 caf\xc3\xa9 \xe9\"\r\n");
    CliSetup terminal;
    terminal.OnTerminal = true;
    // One run goes to a pipe and one as if on a terminal. Both must give the same document.
    for (bool onTerminal : {false, true}) {
        CliResult r = onTerminal ? RunCli({"tree", project, "--json"}, terminal)
                                 : RunCli({"tree", project, "--json"});
        EXPECT_EQ(r.Exit, 0);
        // Every output byte must be printable ASCII or a line end, so all control and high bytes
        // reach the output escaped.
        for (char c : r.Out) {
            EXPECT_TRUE(c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f)) << int(c);
        }
        std::string out = r.Out;
        // A terminal turns the line ends into CR LF.
        for (std::size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r')) {
            out.erase(at, 1);
        }
        // Without the no-throw flag, parse throws on invalid JSON, which GoogleTest reports as a
        // failure.
        json doc = json::parse(out);
        // Each input byte becomes one character. \xc3 and \xa9 become two characters, written in
        // UTF-8 as \xc3\x83 and \xc2\xa9, and the lone \xe9 becomes \xc3\xa9.
        EXPECT_EQ(doc["name"], "A\x1b[2J\x07 caf\xc3\x83\xc2\xa9 \xc3\xa9");
    }
}

} // namespace
