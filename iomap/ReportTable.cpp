/*
 * Builds the I/O report's table: a header row, then each item's row followed by one row per alias.
 * ForEachReportRow hands each row to the visitor with texts pointing into the report, while
 * IoReportRows copies them into rows that own their strings.
 */
#include "ReportTable.h"

namespace {

// Cells fill the fixed array in order. The header and item rows add nine cells and the alias row
// adds four, and in each row the spans add up to nine.
void AddText(ReportRowView& row, std::string_view text, unsigned span = 1) {
    row.Cells[row.CellCount++] = ReportCellView{text, span, false, 0};
}

void AddCount(ReportRowView& row, unsigned value) {
    row.Cells[row.CellCount++] = ReportCellView{{}, 1, true, value};
}

// The view borrows the report's own string, so it is valid only while the report is; an empty
// address reads as "not mapped".
std::string_view AddressOrNotMapped(const std::string& address) {
    return address.empty() ? std::string_view("not mapped") : std::string_view(address);
}

ReportRowView HeaderRow() {
    ReportRowView row;
    for (const char* title :
         {"Item", "Type", "Mode", "BtrLen", "BtwLen", "Input", "Words", "Output", "Words"}) {
        AddText(row, title);
    }
    return row;
}

ReportRowView ItemRow(const ReportItem& item) {
    ReportRowView row;
    row.Kind = item.IsRack ? ReportRowKind::Rack : ReportRowKind::BtModule;
    AddText(row, item.Item);
    AddText(row, item.Type);
    AddText(row, item.Mode);
    // A rack has no BT lengths, so two empty text cells keep its row at nine columns; zero counts
    // would print as 0.
    if (item.IsRack) {
        AddText(row, "");
        AddText(row, "");
    } else {
        AddCount(row, item.BtrLen);
        AddCount(row, item.BtwLen);
    }
    AddText(row, AddressOrNotMapped(item.Input));
    AddCount(row, item.InputWords);
    AddText(row, AddressOrNotMapped(item.Output));
    AddCount(row, item.OutputWords);
    return row;
}

// Under its item: the name across Type to BtwLen, the address across Input
// and its words, the description across Output and its words.
ReportRowView AliasRow(const ReportAlias& alias) {
    ReportRowView row;
    row.Kind = ReportRowKind::Alias;
    AddText(row, "");
    AddText(row, alias.Name, 4);
    AddText(row, AddressOrNotMapped(alias.Address), 2);
    AddText(row, alias.Desc, 2);
    return row;
}

ReportRow HeldRow(const ReportRowView& view) {
    ReportRow row;
    row.Kind = view.Kind;
    row.Cells.reserve(view.CellCount);
    for (unsigned c = 0; c < view.CellCount; ++c) {
        const ReportCellView& cell = view.Cells[c];
        // A count becomes its decimal text, so Value 12 gives "12"; a text is copied, so the row
        // outlives the report.
        row.Cells.push_back(
            ReportCell{cell.Number ? std::to_string(cell.Value) : std::string(cell.Text), cell.Span,
                       cell.Number});
    }
    return row;
}

} // namespace

void ForEachReportRow(const IoReport& report,
                      const std::function<void(const ReportRowView&)>& visit) {
    visit(HeaderRow());
    for (const ReportItem& item : report.Items) {
        visit(ItemRow(item));
        for (const ReportAlias& alias : item.Aliases) {
            visit(AliasRow(alias));
        }
    }
}

std::vector<ReportRow> IoReportRows(const IoReport& report) {
    std::vector<ReportRow> rows;
    ForEachReportRow(report, [&](const ReportRowView& row) { rows.push_back(HeldRow(row)); });
    return rows;
}
