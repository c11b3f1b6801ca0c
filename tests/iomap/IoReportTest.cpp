// The I/O report of a small project: the CSV against text written by hand,
// cells a spreadsheet must take as text, the HTML page standing on its own
// with every text escaped, and the file written or refused as a whole.

#include "IoReport.h"
#include "IoMapProject.h"

namespace {

using IoReportTest = IoMapProject;

// The box each report build is expected to raise: the module typed Missing has no template file in
// the test's folder, so every build answers one prompt, which each test scripts as Ok beforehand.
const RecordedBox MissingTemplateBox{"Unable to Open BtModule Template File Missing.BtModTpl\r\n",
                                     "I/O Report - BT MOD Template", MsgButtons::Ok, MsgIcon::None};

// Written from the project's layout in IoMapProject.h and the templates'
// alias lines, not from the report's own output.
const char* const ExpectedCsv =
    "Item,Kind,Type,Mode,BtrLen,BtwLen,Input,Input Words,Output,Output Words,Alias,Description,"
    "Address\r\n"
    "Rack 12,Rack,\"I/O Grp 0->3, 6->7\",,,,Plant1:0:I.Data[0],10,Plant1:1:O.Data[0],10,,,\r\n"
    "R12_G2_S0,BT Module,TestAI,Manual,4,2,Plant1:0:I.Data[12],6,Plant1:2:O.Data[20],4,,,\r\n"
    "R12_G2_S0,Alias,,,,,,,,,RIO_r12g2s0_BTRCh1,Channel 1,Plant1:0:I.Data[14]\r\n"
    "R12_G2_S0,Alias,,,,,,,,,RIO_r12g2s0_BTRCh4,Channel 4,Plant1:0:I.Data[17]\r\n"
    "R12_G2_S0,Alias,,,,,,,,,RIO_r12g2s0_BTWCtl,Control word,Plant1:2:O.Data[23]\r\n"
    "R12_G6_S1,BT Module,TestAO,Auto,1,2,Plant1:0:I.Data[18],3,Plant1:1:O.Data[10],4,,,\r\n"
    "R12_G6_S1,Alias,,,,,,,,,RIO_r12g6s1_BTRDiag,\"Diagnostics, open wire\","
    "Plant1:0:I.Data[20]\r\n"
    "R12_G6_S1,Alias,,,,,,,,,RIO_r12g6s1_BTWCh1,\"'=SUM(A1) volts, max\",Plant1:1:O.Data[12]\r\n"
    "R12_G7_S0,BT Module,Missing,SemiAuto,2,2,Plant1:0:I.Data[21],4,,4,,,\r\n";

TEST_F(IoReportTest, CsvListsEveryItemAndTemplateAliasInTreeOrder) {
    // One Ok answers the missing-template box; the recorded boxes below then show it was asked
    // once and with this text.
    Prompter.Script({MsgAnswer::Ok});
    IoReport report =
        BuildIoReport(*Model, AliasNaming{"RIO_", "Plant1"}, Folder.Path(), Templates, Prompter);
    // Alias addresses sit two words past the module's start. For TestAI, input 12, so Ch1 (index
    // 0) is Data[14] and Ch4 (index 3) is Data[17]; output 20 gives Ctl (index 1) Data[23]. The
    // Beyond alias at index 5 lies past BtrLen 4 and is absent. Missing's output is unmapped, so
    // its cell is empty while its words stay 2+2=4.
    EXPECT_EQ(IoReportCsv(report), ExpectedCsv);
    ASSERT_EQ(Prompter.Boxes.size(), 1u);
    EXPECT_EQ(Prompter.Boxes[0], MissingTemplateBox);
}

// Only the base tag changes; the rack's input cell shows how one text is made CSV-safe. A comma or
// quote brings surrounding quotes with inner quotes doubled, and a leading =, +, - or @ gets an
// apostrophe. "=a,b" needs both, apostrophe inside the quotes. An empty tag leaves the cell
// starting at the colon.
TEST_F(IoReportTest, CsvCellsAreQuotedAsNeededAndNeverAFormula) {
    const struct {
        const char* BaseTag;
        const char* RackInputCell;
    } rows[] = {
        {"Plant1", "Plant1:0:I.Data[0]"},
        {"Line,4", "\"Line,4:0:I.Data[0]\""},
        {"Say \"hi\"", "\"Say \"\"hi\"\":0:I.Data[0]\""},
        {"=HYPERLINK(1)", "'=HYPERLINK(1):0:I.Data[0]"},
        {"+1", "'+1:0:I.Data[0]"},
        {"-1", "'-1:0:I.Data[0]"},
        {"@SUM", "'@SUM:0:I.Data[0]"},
        {"=a,b", "\"'=a,b:0:I.Data[0]\""},
        {"", ":0:I.Data[0]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.BaseTag);
        // Each build meets the missing template again, so each pass scripts its own Ok.
        Prompter.Script({MsgAnswer::Ok});
        IoReport report = BuildIoReport(*Model, AliasNaming{"RIO_", row.BaseTag}, Folder.Path(),
                                        Templates, Prompter);
        const std::string csv = IoReportCsv(report);
        // Skips the header row; the rack is the first item row.
        const std::string rackRow = csv.substr(csv.find("\r\n") + 2);
        // The output cell is the input cell with ":0:I." (5 characters) replaced by ":1:O.",
        // because rack 12's input is in block 0 and its output in block 1, both at word 0 with 10
        // words.
        EXPECT_EQ(rackRow.substr(0, rackRow.find("\r\n")),
                  std::string("Rack 12,Rack,\"I/O Grp 0->3, 6->7\",,,,") + row.RackInputCell +
                      ",10," +
                      std::string(row.RackInputCell)
                          .replace(std::string(row.RackInputCell).find(":0:I."), 5, ":1:O.") +
                      ",10,,,");
    }
}

// The page is UTF-8; the project's name is ISO 8859-1, each byte its own
// character, and a control character in it is shown, not passed on.
TEST_F(IoReportTest, HtmlDecodesTheProjectsTextAndShowsControls) {
    // The literal is split after \xfc because a hex escape would otherwise take the following 'd'
    // as another hex digit.
    std::strcpy(Model->Cfg.TelvaName, "Presse S\xfc"
                                      "d\x1b[2J");
    Prompter.Script({MsgAnswer::Ok});
    const std::string html = IoReportHtml(
        BuildIoReport(*Model, AliasNaming{"RIO_", "Plant1"}, Folder.Path(), Templates, Prompter));
    // The byte 0xfc comes out as its two-byte UTF-8 form, and the escape character as the four
    // visible characters \x1b.
    EXPECT_NE(html.find("<title>I/O Report - Presse S\xc3\xbc"
                        "d\\x1b[2J</title>\n"),
              std::string::npos)
        << html.substr(0, 200);
    // The raw escape byte appears nowhere on the page, not only in the title.
    EXPECT_EQ(html.find('\x1b'), std::string::npos);
}

TEST_F(IoReportTest, HtmlIsOnePageWithEveryTextEscaped) {
    Prompter.Script({MsgAnswer::Ok});
    const std::string html = IoReportHtml(
        BuildIoReport(*Model, AliasNaming{"RIO_", "Plant1"}, Folder.Path(), Templates, Prompter));
    // The title escapes the project name set in SetUp, Line <4> & "Co".
    EXPECT_TRUE(
        html.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                         "<meta charset=\"utf-8\">\n"
                         "<title>I/O Report - Line &lt;4&gt; &amp; &quot;Co&quot;</title>\n"));
    EXPECT_NE(
        html.find("<h1>I/O Report - Line &lt;4&gt; &amp; &quot;Co&quot;</h1>\n"
                  "<p>Baud: 57k. Required Connections: 0 1 2. Racks: 1, BT modules: 3.</p>\n"),
        std::string::npos);
    // HTML rows have no Kind column, so the rack's type follows its name directly, with "->"
    // escaped.
    EXPECT_NE(html.find("<tr class=\"rack\"><td>Rack 12</td><td>I/O Grp 0-&gt;3, 6-&gt;7</td>"
                        "<td></td><td></td><td></td><td>Plant1:0:I.Data[0]</td>"
                        "<td class=\"num\">10</td><td>Plant1:1:O.Data[0]</td>"
                        "<td class=\"num\">10</td></tr>\n"),
              std::string::npos);
    // An unmapped output is written out as "not mapped" rather than left empty as in the CSV.
    EXPECT_NE(html.find("<tr class=\"bt\"><td>R12_G7_S0</td><td>Missing</td><td>SemiAuto</td>"
                        "<td class=\"num\">2</td><td class=\"num\">2</td>"
                        "<td>Plant1:0:I.Data[21]</td><td class=\"num\">4</td>"
                        "<td>not mapped</td><td class=\"num\">4</td></tr>\n"),
              std::string::npos);
    // The apostrophe guard is CSV-only: here the description starting with '=' stays as written.
    EXPECT_NE(html.find("<tr class=\"alias\"><td></td><td colspan=\"4\">RIO_r12g6s1_BTWCh1</td>"
                        "<td colspan=\"2\">Plant1:1:O.Data[12]</td>"
                        "<td colspan=\"2\">=SUM(A1) volts, max</td></tr>\n"),
              std::string::npos);
    EXPECT_TRUE(html.ends_with("</tbody>\n</table>\n</body>\n</html>\n"));
    // A header row, four items, five aliases.
    std::size_t rows = 0;
    for (std::size_t at = html.find("<tr"); at != std::string::npos;
         at = html.find("<tr", at + 1)) {
        ++rows;
    }
    // Counts every "<tr", which only works because no other text on the page contains it.
    EXPECT_EQ(rows, 10u);
    // Nothing to fetch: the page prints the same anywhere.
    for (const char* outside : {"src=", "href=", "url(", "@import", "<script", "<link"}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
}

// The extension of the last path component decides, in any letter case, and "htm" counts as HTML.
TEST(ReportFormatOfFile, ByTheExtensionInAnyCase) {
    const struct {
        const char* Path;
        bool Known;
        ReportFormat Format;
    } rows[] = {
        {"out.csv", true, ReportFormat::Csv},          {"/a/b/OUT.CSV", true, ReportFormat::Csv},
        {"r.html", true, ReportFormat::Html},          {"r.HtM", true, ReportFormat::Html},
        {"r.txt", false, ReportFormat::Html},          {"csv", false, ReportFormat::Html},
        {"dir.csv/report", false, ReportFormat::Html}, {"-", false, ReportFormat::Html},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Path);
        // Starting at Html and expecting Html for every unknown path checks that an unknown
        // extension leaves the format as it was.
        ReportFormat format = ReportFormat::Html;
        EXPECT_EQ(ReportFormatOfFile(row.Path, format), row.Known);
        EXPECT_EQ(format, row.Format);
    }
}

TEST_F(IoReportTest, ExportWritesTheWholeFileOrSaysWhyAndLeavesNothing) {
    // The first Ok answers the missing-template box of the successful export, the second the error
    // box of the refused one.
    Prompter.Script({MsgAnswer::Ok, MsgAnswer::Ok});
    const std::string path = Folder.Path() + "/report.csv";
    ASSERT_TRUE(ExportIoReport(*Model, path, ReportFormat::Csv, AliasNaming{"RIO_", "Plant1"},
                               Folder.Path(), Templates, Prompter));
    EXPECT_EQ(Folder.Read("report.csv"), ExpectedCsv);

    // A folder that is not there: refused before any template is loaded.
    const std::string nowhere = Folder.Path() + "/missing/report.html";
    // The default naming works here because the export fails on the folder before any row is
    // built.
    EXPECT_FALSE(ExportIoReport(*Model, nowhere, ReportFormat::Html, AliasNaming{}, Folder.Path(),
                                Templates, Prompter));
    ASSERT_EQ(Prompter.Boxes.size(), 2u);
    EXPECT_EQ(Prompter.Boxes[1],
              (RecordedBox{"Unable to open '" + nowhere + "': No such file or directory",
                           "Export Report", MsgButtons::Ok, MsgIcon::Stop}));
    // Failing to open the file creates neither the file nor its folder.
    EXPECT_FALSE(Folder.Exists("missing"));
}

} // namespace

namespace {

// A report far larger than one piece: every rack with a module in every slot
// and a few aliases each, some with text to quote and escape.
IoReport LargeReport() {
    // 63 racks of 16 modules with 3 aliases each, 1071 items and 3024 aliases, so the text spans
    // many pieces.
    IoReport report;
    report.ModuleName = "Press <2>";
    report.Baud = "115k";
    report.Connections = "0 1 2";
    for (unsigned rack = 0; rack < 63; ++rack) {
        ReportItem rackItem;
        rackItem.Item = "Rack " + std::to_string(rack);
        rackItem.Type = "I/O Grp 0->7";
        rackItem.InputWords = 10;
        rackItem.Input = "Tag:0:I.Data[" + std::to_string(rack * 10) + "]";
        report.Items.push_back(rackItem);
        for (unsigned slot = 0; slot < 16; ++slot) {
            ReportItem item;
            item.Item = "R" + std::to_string(rack) + "_S" + std::to_string(slot);
            item.IsRack = false;
            item.Type = "AI8-VI";
            item.Mode = "Auto";
            // BtrLen follows the slot, 0 to 15, so numbers of one and two digits both occur.
            item.BtrLen = slot;
            item.BtwLen = 2;
            item.Output = "Tag:1:O.Data[" + std::to_string(slot) + "]";
            for (unsigned a = 0; a < 3; ++a) {
                // Alias 1's middle text starts with '=' and holds a comma, quotes, '&' and angle
                // brackets, exercising CSV quoting and HTML escaping; alias 2's last text is
                // empty.
                item.Aliases.push_back(ReportAlias{"RIO_" + item.Item + "_" + std::to_string(a),
                                                   a == 1 ? "=Gain, \"x\" & <y>" : "Channel",
                                                   a == 2 ? "" : "Tag:2:I.Data[7]"});
            }
            report.Items.push_back(item);
        }
    }
    return report;
}

// Written in pieces, the report is the same text as made whole: the pieces
// come in order and none is lost or repeated at their seams.
TEST(IoReportPieces, ThePiecesMakeTheWholeText) {
    const IoReport report = LargeReport();
    for (ReportFormat format : {ReportFormat::Csv, ReportFormat::Html}) {
        const std::string whole = IoReportText(report, format);
        std::string joined;
        unsigned pieces = 0;
        // The callback sees the report in the order written; joining the pieces must give back the
        // one-shot text exactly.
        WriteIoReportText(report, format, [&](std::string_view piece) {
            EXPECT_FALSE(piece.empty());
            joined += piece;
            ++pieces;
        });
        // More than three pieces, so seams between pieces are really crossed.
        EXPECT_GT(pieces, 3u) << "a report of " << whole.size() << " bytes";
        EXPECT_EQ(joined, whole);
    }
}

} // namespace
