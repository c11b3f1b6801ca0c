#pragma once
// The I/O report as the table its page shows: the header row, then for each
// item of the project its row and a row for each of its aliases, with the
// cells that span columns. The HTML page and the printed report are both
// made from it.

#include "IoReport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr unsigned ReportColumnCount = 9;

enum class ReportRowKind { Header, Rack, BtModule, Alias };

struct ReportCell {
    std::string Text;    // project text, as the report holds it
    unsigned Span = 1;   // the columns it takes
    bool Number = false; // a count, aligned right
};

struct ReportRow {
    ReportRowKind Kind = ReportRowKind::Header;
    std::vector<ReportCell> Cells; // their spans add up to ReportColumnCount
};

// A row whose texts are borrowed from the report: a page of thousands of
// rows is written from these without a string per cell.
struct ReportCellView {
    std::string_view Text; // empty for a count
    unsigned Span = 1;
    bool Number = false; // a count, aligned right: Value, in decimal
    unsigned Value = 0;
};

struct ReportRowView {
    ReportRowKind Kind = ReportRowKind::Header;
    ReportCellView Cells[ReportColumnCount];
    unsigned CellCount = 0;
};

// The header row first, then the items in tree order; each view lives only
// for the call.
void ForEachReportRow(const IoReport& report,
                      const std::function<void(const ReportRowView&)>& visit);
// The same rows, holding their texts.
std::vector<ReportRow> IoReportRows(const IoReport& report);
