#include "ReportTable.h"

namespace {

ReportCell Text(const std::string& text, unsigned span = 1) {
    return ReportCell{text, span, false};
}

ReportCell Count(unsigned value) {
    return ReportCell{std::to_string(value), 1, true};
}

std::string AddressOrNotMapped(const std::string& address) {
    return address.empty() ? "not mapped" : address;
}

ReportRow HeaderRow() {
    ReportRow row;
    for (const char* title :
         {"Item", "Type", "Mode", "BtrLen", "BtwLen", "Input", "Words", "Output", "Words"}) {
        row.Cells.push_back(Text(title));
    }
    return row;
}

ReportRow ItemRow(const ReportItem& item) {
    ReportRow row;
    row.Kind = item.IsRack ? ReportRowKind::Rack : ReportRowKind::BtModule;
    row.Cells = {Text(item.Item), Text(item.Type), Text(item.Mode)};
    if (item.IsRack) {
        row.Cells.push_back(Text(""));
        row.Cells.push_back(Text(""));
    } else {
        row.Cells.push_back(Count(item.BtrLen));
        row.Cells.push_back(Count(item.BtwLen));
    }
    row.Cells.push_back(Text(AddressOrNotMapped(item.Input)));
    row.Cells.push_back(Count(item.InputWords));
    row.Cells.push_back(Text(AddressOrNotMapped(item.Output)));
    row.Cells.push_back(Count(item.OutputWords));
    return row;
}

// Under its item: the name across Type to BtwLen, the address across Input
// and its words, the description across Output and its words.
ReportRow AliasRow(const ReportAlias& alias) {
    ReportRow row;
    row.Kind = ReportRowKind::Alias;
    row.Cells = {Text(""), Text(alias.Name, 4), Text(AddressOrNotMapped(alias.Address), 2),
                 Text(alias.Desc, 2)};
    return row;
}

} // namespace

std::vector<ReportRow> IoReportRows(const IoReport& report) {
    std::vector<ReportRow> rows{HeaderRow()};
    for (const ReportItem& item : report.Items) {
        rows.push_back(ItemRow(item));
        for (const ReportAlias& alias : item.Aliases) {
            rows.push_back(AliasRow(alias));
        }
    }
    return rows;
}
