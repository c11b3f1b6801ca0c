/*
 * Collects the I/O report from the model and writes it as CSV or HTML. BuildIoReport walks the
 * racks in order, adding each configured rack and then its present BT modules, whose aliases come
 * from templates found through the cache; a template that fails is reported through the prompter
 * and its module is listed without aliases. WriteText sends either format through ReportOut, which
 * keeps the whole text or, given a sink, hands it on in pieces after rows. ExportIoReport opens an
 * AtomicFile, streams the text into it, commits it, and shows any error once.
 */
#include "IoReport.h"

#include "Addressing.h"
#include "AtomicFile.h"
#include "BlockOccupancy.h"
#include "BtModTemplate.h"
#include "CodeTexts.h"
#include "FormatText.h"
#include "HtmlText.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"
#include "ReportTable.h"
#include "TemplateCache.h"
#include "TemplateFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Only spaces are stripped. For an all-space text, find_first_not_of gives npos, so the first
// erase empties the string; find_last_not_of then gives npos, and npos + 1 wraps to 0, so the
// second erase leaves it empty.
std::string Trimmed(const char* text) {
    std::string s(text);
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Block 0 is listed unconditionally and every other block only when it is in use. With blocks 3
// and 14 in use, the list is "0 3 14".
std::string Connections(const RioConfigModel& model) {
    std::string list = "0";
    for (unsigned block = 1; block < BlockCount; ++block) {
        if (IsBlockInUse(model, block)) {
            list += ' ';
            list += std::to_string(block);
        }
    }
    return list;
}

// "I/O Grp 0->3, 6->7": the rack's partial racks, as the tree labels them.
std::string PartialRacks(const RioConfigModel& model, unsigned rack) {
    std::string list;
    for (unsigned m = 0; m < 4; ++m) {
        // Each rack has four segment entries, and segment m starts at group 2m. It ends at group 2
        // * end + 1, so an entry at m = 0 with end field 1 reads "0->3".
        const std::uint8_t entry = model.Cfg.RackTbl[SegIndex(rack, m)];
        if ((entry & SegPresent) != 0) {
            list += list.empty() ? "I/O Grp " : ", ";
            AppendDecimal(list, 2 * m);
            list += "->";
            AppendDecimal(list, 2 * (entry & EndModGrpMask) + 1);
        }
    }
    return list;
}

std::string Address(const AliasNaming& naming, Dir dir, unsigned block, unsigned offset,
                    unsigned word) {
    // An unmapped direction yields an empty address in both formats. Otherwise the word index is
    // added to the range's offset inside the block.
    if (block == NotMapped) {
        return "";
    }
    return ControllerAddress(naming.BaseTag, dir, block, offset + word);
}

// Rack rows keep IsRack true and leave Mode, BtrLen and BtwLen at their defaults. Both directions
// are RackWords long.
ReportItem RackItem(const RioConfigModel& model, unsigned rack, const AliasNaming& naming) {
    const MapEntry& map = model.Cfg.RackMapTbl[rack];
    ReportItem item;
    item.Item = OccupantName(Occupant::Rack, rack);
    item.Type = PartialRacks(model, rack);
    item.InputWords = RackWords;
    item.OutputWords = RackWords;
    item.Input = Address(naming, Dir::Input, map.InpBlk, map.InpOfs, 0);
    item.Output = Address(naming, Dir::Output, map.OutBlk, map.OutOfs, 0);
    return item;
}

// Data words follow the first two words of each range, so read word n sits at 2 + n. Input aliases
// are added before output aliases, and words whose alias name is empty are skipped.
void AddTemplateAliases(const RioConfigModel& model, unsigned bt, const BtModTemplate& tpl,
                        const AliasNaming& naming, ReportItem& item) {
    const MapEntry& map = model.Cfg.BtMapTbl[bt];
    const BtModRec& rec = model.Cfg.BtMod[bt];
    for (Dir dir : {Dir::Input, Dir::Output}) {
        const bool input = dir == Dir::Input;
        const unsigned length = input ? rec.BtrLen : rec.BtwLen;
        for (unsigned data = 0; data < length; ++data) {
            WordAlias alias = BtWordAlias(model, bt, dir, 2 + data, tpl, naming.Prefix);
            if (alias.Name.empty()) {
                continue;
            }
            item.Aliases.push_back(ReportAlias{std::move(alias.Name), std::move(alias.Desc),
                                               Address(naming, dir, input ? map.InpBlk : map.OutBlk,
                                                       input ? map.InpOfs : map.OutOfs, 2 + data)});
        }
    }
}

// The module's type name is used both as the cell text and as the template key.
ReportItem BtItem(const RioConfigModel& model, unsigned bt, const AliasNaming& naming,
                  const std::string& templatesDir, TemplateCache& templates, Prompter& prompter) {
    const BtModRec& rec = model.Cfg.BtMod[bt];
    const MapEntry& map = model.Cfg.BtMapTbl[bt];
    ReportItem item;
    item.Item = OccupantName(Occupant::BtModule, bt);
    item.IsRack = false;
    item.Type = ModuleTypeName(model, bt);
    // The mode text is trimmed of its padding spaces.
    item.Mode = Trimmed(ModeText(rec.Mode));
    item.BtrLen = rec.BtrLen;
    item.BtwLen = rec.BtwLen;
    item.InputWords = BtInpLen(rec);
    item.OutputWords = BtOutLen(rec);
    item.Input = Address(naming, Dir::Input, map.InpBlk, map.InpOfs, 0);
    item.Output = Address(naming, Dir::Output, map.OutBlk, map.OutOfs, 0);
    const TemplateLookup found = templates.Find(templatesDir, item.Type);
    if (!found.Error.empty()) {
        // The prompt names the template file that failed. The item comes back with addresses but
        // no aliases, and the report goes on with the next module.
        prompter.AskAboutFile(TemplateFilePath(templatesDir, item.Type), found.Error,
                              "I/O Report - BT MOD Template", MsgButtons::Ok, MsgIcon::None);
        return item;
    }
    AddTemplateAliases(model, bt, *found.Template, naming, item);
    return item;
}

// Characters that make a CSV cell quoted.
bool NeedsCsvQuotes(std::string_view text) {
    for (char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

// A cell as RFC 4180 has it: quoted when it holds a comma, a quote or a line
// break. A text a spreadsheet would take for a formula gets a leading
// apostrophe, so that opening the report can never run one.
void AppendCsvText(std::string& csv, std::string_view text) {
    // A leading =, +, -, @, tab or CR makes the cell start with an apostrophe. When the cell is
    // also quoted, the apostrophe goes inside the quotes: =a,b becomes "'=a,b".
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    if (!NeedsCsvQuotes(text)) {
        if (formula) {
            csv += '\'';
        }
        csv += text;
        return;
    }
    csv += '"';
    if (formula) {
        csv += '\'';
    }
    // run marks the start of text not yet copied. Each quote is copied together with the text
    // before it and then doubled, so a"b comes out as "a""b".
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            csv.append(text.data() + run, i + 1 - run);
            csv += '"';
            run = i + 1;
        }
    }
    csv.append(text.data() + run, text.size() - run);
    csv += '"';
}

// One CSV line, cell by cell, appended where it goes.
class CsvLine {
  public:
    // Separate puts a comma before every cell but the first. Empty(n) therefore writes n commas
    // once a cell is already on the line.
    explicit CsvLine(std::string& csv) : csv_(csv) {}

    CsvLine& Text(std::string_view text) {
        Separate();
        AppendCsvText(csv_, text);
        return *this;
    }
    // A text of this program's own, never quoted.
    CsvLine& Plain(std::string_view text) {
        Separate();
        csv_ += text;
        return *this;
    }
    CsvLine& Count(unsigned value) {
        Separate();
        AppendDecimal(csv_, value);
        return *this;
    }
    CsvLine& Empty(unsigned cells) {
        for (unsigned c = 0; c < cells; ++c) {
            Separate();
        }
        return *this;
    }
    void End() { csv_ += "\r\n"; }

  private:
    void Separate() {
        if (!first_) {
            csv_ += ',';
        }
        first_ = false;
    }

    std::string& csv_;
    bool first_ = true;
};

// Report rows of the largest project, and the items and aliases in them:
// the room the report needs, so that it is not copied as it grows.
std::size_t ReportRows(const IoReport& report) {
    std::size_t rows = report.Items.size();
    for (const ReportItem& item : report.Items) {
        rows += item.Aliases.size();
    }
    return rows;
}

// Counts every configured rack and present BT module. The count only sets Items' reserved
// capacity, so it does not have to match what is pushed.
std::size_t ReportItemCount(const RioConfigModel& model) {
    std::size_t items = 0;
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        items += IsRackConfigured(model, rack) ? 1 : 0;
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        items += IsBtPresent(model, bt) ? 1 : 0;
    }
    return items;
}

void AppendHtmlCell(std::string& html, bool header, const ReportCellView& cell) {
    html += header ? std::string_view("<th") : std::string_view("<td");
    // colspan is written only for cells spanning more than one column.
    if (cell.Span > 1) {
        html += std::string_view(" colspan=\"");
        AppendDecimal(html, cell.Span);
        html += '"';
    }
    // Numbers get class num, which the style right-aligns. Text is escaped by
    // AppendProjectTextHtml.
    if (cell.Number) {
        html += std::string_view(" class=\"num\">");
        AppendDecimal(html, cell.Value);
    } else {
        html += '>';
        AppendProjectTextHtml(html, cell.Text);
    }
    html += header ? std::string_view("</th>") : std::string_view("</td>");
}

// Any kind other than Rack or BtModule is styled as an alias row. Header rows never reach here.
const char* RowClass(ReportRowKind kind) {
    switch (kind) {
    case ReportRowKind::Rack:
        return "rack";
    case ReportRowKind::BtModule:
        return "bt";
    default:
        return "alias";
    }
}

void AppendHtmlRow(std::string& html, const ReportRowView& row) {
    const bool header = row.Kind == ReportRowKind::Header;
    // The header row gets no class, and its cells become th.
    if (header) {
        html += "<tr>";
    } else {
        html += "<tr class=\"";
        html += RowClass(row.Kind);
        html += "\">";
    }
    for (unsigned c = 0; c < row.CellCount; ++c) {
        AppendHtmlCell(html, header, row.Cells[c]);
    }
    html += "</tr>";
}

// No external style sheet, font or script: the file is the whole page.
const char* const HtmlStyle = R"(<style>
body { font-family: sans-serif; font-size: 10pt; margin: 1em; }
h1 { font-size: 14pt; margin: 0 0 0.3em 0; }
p { margin: 0 0 0.8em 0; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; }
th { background: #ddd; }
tr.rack td { background: #e8eef8; font-weight: bold; }
tr.alias td { font-size: 9pt; color: #333; }
td.num { text-align: right; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; }
@media print { body { margin: 0; } }
</style>
)";

// Where the text goes as it is made: kept whole, or handed on a piece at a
// time, so that a page of a large project is never held whole on its way to
// a file.
class ReportOut {
  public:
    ReportOut(std::size_t wholeBytes, const ReportTextSink* sink) : sink_(sink) {
        // With a sink, a piece is handed on only at a row's end, so the text can pass 64 KiB by up
        // to one row's worth; the extra quarter leaves room for that. Without a sink, the whole
        // estimate is reserved.
        text_.reserve(sink != nullptr ? PieceBytes + PieceBytes / 4 : wholeBytes);
    }

    std::string& Text() { return text_; }

    // Between two rows: a full piece goes on, and its room is used again.
    void RowDone() {
        // Because pieces leave only here, each piece handed to the sink ends on a row boundary.
        if (sink_ != nullptr && text_.size() >= PieceBytes) {
            (*sink_)(text_);
            text_.clear();
        }
    }

    // The whole text when there is no sink; the last piece goes on when there is.
    std::string Finish() {
        if (sink_ == nullptr) {
            // Without a sink, the kept text is moved out. With a sink, an empty string is
            // returned, because everything has already gone to the sink.
            return std::move(text_);
        }
        if (!text_.empty()) {
            (*sink_)(text_);
        }
        return {};
    }

  private:
    static constexpr std::size_t PieceBytes = 64 * 1024;
    std::string text_;
    const ReportTextSink* sink_;
};

void WriteCsv(const IoReport& report, ReportOut& out) {
    std::string& csv = out.Text();
    // 13 columns. An item row fills 10 cells and then 3 empty ones. An alias row fills Item and
    // Kind, 8 empty cells, then Alias, Description and Address: 2 + 8 + 3 = 13.
    csv += "Item,Kind,Type,Mode,BtrLen,BtwLen,Input,Input Words,Output,Output Words,"
           "Alias,Description,Address\r\n";
    for (const ReportItem& item : report.Items) {
        CsvLine line(csv);
        line.Text(item.Item).Plain(item.IsRack ? "Rack" : "BT Module");
        line.Text(item.Type).Text(item.Mode);
        if (item.IsRack) {
            line.Empty(2);
        } else {
            line.Count(item.BtrLen).Count(item.BtwLen);
        }
        line.Text(item.Input).Count(item.InputWords);
        line.Text(item.Output).Count(item.OutputWords).Empty(3).End();
        for (const ReportAlias& alias : item.Aliases) {
            CsvLine(csv)
                .Text(item.Item)
                .Plain("Alias")
                .Empty(8)
                .Text(alias.Name)
                .Text(alias.Desc)
                .Text(alias.Address)
                .End();
        }
        // Called once per item, after its alias lines, so an item and its aliases always travel in
        // the same piece.
        out.RowDone();
    }
}

void WriteHtml(const IoReport& report, ReportOut& out) {
    // Escaped once, then used for both the title and the h1.
    const std::string title = ProjectTextHtml(IoReportTitle(report));
    std::string& html = out.Text();
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + title + "</title>\n" + HtmlStyle + "</head>\n<body>\n";
    html += "<h1>" + title + "</h1>\n";
    html += "<p>" + ProjectTextHtml(IoReportSummary(report)) + "</p>\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead>";
    ForEachReportRow(report, [&html, &out](const ReportRowView& row) {
        AppendHtmlRow(html, row);
        // Closing thead right after the header row lets the style repeat the header on each
        // printed page.
        if (row.Kind == ReportRowKind::Header) {
            html += "</thead>\n<tbody>";
        }
        html += '\n';
        out.RowDone();
    });
    html += "</tbody>\n</table>\n</body>\n</html>\n";
}

std::string WriteText(const IoReport& report, ReportFormat format, const ReportTextSink* sink) {
    // The whole text's room: the longest rows of the largest project.
    const std::size_t rowBytes = format == ReportFormat::Csv ? 128 : 256;
    ReportOut out(rowBytes * ReportRows(report) + 2048, sink);
    if (format == ReportFormat::Csv) {
        WriteCsv(report, out);
    } else {
        WriteHtml(report, out);
    }
    return out.Finish();
}

} // namespace

std::string IoReportTitle(const IoReport& report) {
    // An empty module name gives just "I/O Report".
    return report.ModuleName.empty() ? "I/O Report" : "I/O Report - " + report.ModuleName;
}

std::string IoReportSummary(const IoReport& report) {
    unsigned racks = 0;
    unsigned modules = 0;
    for (const ReportItem& item : report.Items) {
        // The conditional picks which counter is incremented.
        ++(item.IsRack ? racks : modules);
    }
    return FormatText("Baud: %s. Required Connections: %s. Racks: %u, BT modules: %u.",
                      report.Baud.c_str(), report.Connections.c_str(), racks, modules);
}

IoReport BuildIoReport(const RioConfigModel& model, const AliasNaming& naming,
                       const std::string& templatesDir, TemplateCache& templates,
                       Prompter& prompter) {
    IoReport report;
    // TelvaName is a fixed-size field that may be unterminated, so strnlen stops at the field's
    // size.
    report.ModuleName = std::string(model.Cfg.TelvaName,
                                    ::strnlen(model.Cfg.TelvaName, sizeof model.Cfg.TelvaName));
    report.Baud = Trimmed(BaudText(model.Cfg.BaudCode));
    report.Connections = Connections(model);
    report.Items.reserve(ReportItemCount(model));
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        if (!IsRackConfigured(model, rack)) {
            continue;
        }
        report.Items.push_back(RackItem(model, rack, naming));
        // A rack's BT modules follow it directly. BT modules under unconfigured racks never
        // appear.
        for (unsigned bt = BtIndex(rack, 0, 0); bt <= BtIndex(rack, 7, 1); ++bt) {
            if (IsBtPresent(model, bt)) {
                report.Items.push_back(
                    BtItem(model, bt, naming, templatesDir, templates, prompter));
            }
        }
    }
    return report;
}

std::string IoReportCsv(const IoReport& report) {
    return WriteText(report, ReportFormat::Csv, nullptr);
}

std::string IoReportHtml(const IoReport& report) {
    return WriteText(report, ReportFormat::Html, nullptr);
}

std::string IoReportText(const IoReport& report, ReportFormat format) {
    return WriteText(report, format, nullptr);
}

void WriteIoReportText(const IoReport& report, ReportFormat format, const ReportTextSink& write) {
    WriteText(report, format, &write);
}

bool ReportFormatOfFile(const std::string& path, ReportFormat& format) {
    // A dot counts only if it comes after the last slash, so "a.b/report" gives false. "report."
    // gives an empty extension and also false.
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return false;
    }
    std::string ext = path.substr(dot + 1);
    // Compared in lower case, so "Report.CSV" reads as Csv.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "csv") {
        format = ReportFormat::Csv;
        return true;
    }
    if (ext == "html" || ext == "htm") {
        format = ReportFormat::Html;
        return true;
    }
    return false;
}

bool ExportIoReport(const RioConfigModel& model, const std::string& path, ReportFormat format,
                    const AliasNaming& naming, const std::string& templatesDir,
                    TemplateCache& templates, Prompter& prompter) {
    // Opened first: a file that cannot be written is said before any
    // template is loaded.
    AtomicFile file;
    // If Open fails, no report is built and no template is loaded. Its error goes straight to the
    // message below.
    std::string error = file.Open(path);
    if (error.empty()) {
        WriteIoReportText(BuildIoReport(model, naming, templatesDir, templates, prompter), format,
                          [&file](std::string_view piece) { file.Write(piece); });
        // Commit runs only after a successful Open. An error from either Open or Commit is shown
        // once, with the Stop icon.
        error = file.Commit();
    }
    if (!error.empty()) {
        prompter.Ask(error, "Export Report", MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return true;
}
