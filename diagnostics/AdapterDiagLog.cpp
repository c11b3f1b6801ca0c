// The log's header and rows.
#include "AdapterDiagLog.h"

#include "AdapterDiagFields.h"

#include <cstdio>
#include <cstring>
#include <string>

// DiagLogColumnCount is written with a literal 11, and this assert keeps it in step with the table
// the header and rows are built from.
static_assert(DiagFieldCount == 11);

void DiagLogLine::Append(std::string_view text) {
    // The row's size is bounded by its columns (DiagLogLineMax); cut rather than overrun.
    std::size_t room = DiagLogLineMax - length_;
    // Once the line is full, later text is dropped. For example, with length_ at 2040 and twelve
    // characters to add, room is 8, so eight are copied and length_ stops at 2048.
    std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(text_ + length_, text.data(), n);
    length_ += n;
}

void DiagLogLine::AppendFormat(const char* format, unsigned value) {
    char cell[16];
    // snprintf returns the length it would have written. The 16-bit values used here fit the
    // 16-byte cell under these formats, so n is the real length, and a failed call appends
    // nothing.
    int n = std::snprintf(cell, sizeof cell, format, value);
    if (n > 0) {
        Append(std::string_view(cell, static_cast<std::size_t>(n)));
    }
}

namespace {

// The rack number is printed as two octal digits, so for example r = 10 gives "Rack 12,Rack 12
// BTR,Rack 12 BTW".
std::string BuildHeader() {
    std::string header = "Time";
    for (const DiagField& field : DiagFields) {
        header += ',';
        header += field.Name;
    }
    char rack[80]; // room for any unsigned, though racks stay below 0o77
    for (unsigned r = 0; r < DiagRackCount; ++r) {
        std::snprintf(rack, sizeof rack, ",Rack %02o,Rack %02o BTR,Rack %02o BTW", r, r, r);
        header += rack;
    }
    header += "\r\n";
    return header;
}

// Set bit k becomes group number 2k, so 0b0101 gives "0 4". Zero writes "none" so that a change to
// no groups differs from an unchanged, empty cell.
void AppendStartGroups(unsigned groups, DiagLogLine& line) {
    if (groups == 0) {
        line.Append("none");
        return;
    }
    bool first = true;
    for (unsigned k = 0; k < StartGroupsPerRack; ++k) {
        if ((groups & (1u << k)) == 0) {
            continue;
        }
        if (!first) {
            line.Append(" ");
        }
        line.AppendFormat("%u", 2 * k);
        first = false;
    }
}

} // namespace

std::string_view DiagLogHeader() {
    // It is built on the first call only, and the static keeps the string alive for every view
    // returned.
    static const std::string header = BuildHeader();
    return header;
}

void FormatDiagLogRow(const DiagTime& time, const GlobalDiagRecord& reading,
                      const GlobalDiagRecord* prev, DiagLogLine& line) {
    // Clear comes first so that one DiagLogLine can be reused for every row.
    line.Clear();
    line.Append(FormatDiagTime(time).Text);
    for (const DiagField& field : DiagFields) {
        line.AppendFormat(field.IsMask ? ",0x%04x" : ",%u", reading.*field.Member);
    }
    for (unsigned r = 0; r < DiagRackCount; ++r) {
        const unsigned groups = RackStartGroups(reading, r);
        line.Append(",");
        // Rack cells left empty still get their comma, so every row keeps the same columns; only
        // the counters are written on every row.
        if (prev == nullptr || groups != RackStartGroups(*prev, r)) {
            AppendStartGroups(groups, line);
        }
        const RackBtActivity& bt = reading.Rack[r];
        line.Append(",");
        if (prev == nullptr || bt.BtrBits != prev->Rack[r].BtrBits) {
            line.AppendFormat("0x%04x", bt.BtrBits);
        }
        line.Append(",");
        if (prev == nullptr || bt.BtwBits != prev->Rack[r].BtwBits) {
            line.AppendFormat("0x%04x", bt.BtwBits);
        }
    }
    line.Append("\r\n");
}
