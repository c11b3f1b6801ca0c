#pragma once
// The I/O report as the table its page shows: the header row, then for each
// item of the project its row and a row for each of its aliases, with the
// cells that span columns. The HTML page and the printed report are both
// made from it.

#include "IoReport.h"

#include <string>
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

// The header row first, then the items in tree order.
std::vector<ReportRow> IoReportRows(const IoReport& report);
