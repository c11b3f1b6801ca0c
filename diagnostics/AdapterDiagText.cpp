// The reading and its changes as text.
#include "AdapterDiagText.h"

#include "AdapterDiagFields.h"
#include "CommFormat.h"

namespace {

// The bare value for a change line, with no padding: a mask field as four hex digits and any other
// field as unsigned decimal. The member pointer picks the field out of the record, so one
// DiagFields entry serves both readings.
std::string FieldValue(const DiagField& field, const GlobalDiagRecord& r) {
    return CommFormat(field.IsMask ? "%04x" : "%u", r.*field.Member);
}

// "Tx       :" as Tessick's pane labels it; the value ends in column 16.
std::string FieldLine(const DiagField& field, const GlobalDiagRecord& r) {
    // Both forms come out the same width, 17 characters before the newline. A decimal value is
    // right-aligned in six columns. A mask gets three spaces and four hex digits.
    return CommFormat(field.IsMask ? "%-9s:   %04x\n" : "%-9s: %6u\n", field.Name, r.*field.Member);
}

// Returns "" for a rack with no start groups and no BTR or BTW bits, so DiagReadingText can tell
// from an empty concatenation that no rack reported anything.
std::string RackLine(unsigned rack, const GlobalDiagRecord& r) {
    const unsigned groups = RackStartGroups(r, rack);
    const RackBtActivity& bt = r.Rack[rack];
    if (groups == 0 && bt.BtrBits == 0 && bt.BtwBits == 0) {
        return "";
    }
    // The rack number is shown as two octal digits, e.g. rack 10 gives "Rack 12".
    std::string line = CommFormat("Rack %02o  : start groups ", rack) + StartGroupsText(groups);
    if (bt.BtrBits != 0) {
        line += "; BTR " + BtSlotsText(bt.BtrBits);
    }
    if (bt.BtwBits != 0) {
        line += "; BTW " + BtSlotsText(bt.BtwBits);
    }
    return line + "\n";
}

std::string Change(const std::string& prefix, const std::string& name, const std::string& from,
                   const std::string& to) {
    // With prefix "*", name "Rack 03 BTR", from "none" and to "group 0 slot 1", the line is "*
    // Rack 03 BTR none -> group 0 slot 1".
    return prefix + " " + name + " " + from + " -> " + to + "\n";
}

} // namespace

// Bit k stands for start group 2 k. For example, groups 0b0101 has bits 0 and 2 set and gives "0
// 4". Bits at or above StartGroupsPerRack are ignored.
std::string StartGroupsText(unsigned groups) {
    std::string text;
    for (unsigned k = 0; k < StartGroupsPerRack; ++k) {
        if ((groups & (1u << k)) != 0) {
            text.append(text.empty() ? "" : " ").append(std::to_string(2 * k));
        }
    }
    return text.empty() ? "none" : text;
}

// Bit j is group j / 2, slot j % 2. For example, bits 0x0012 (bits 1 and 4) give "group 0 slot 1,
// group 2 slot 0". Bits at or above BtSlotsPerRack are ignored.
std::string BtSlotsText(std::uint16_t bits) {
    std::string text;
    for (unsigned j = 0; j < BtSlotsPerRack; ++j) {
        if ((bits & (1u << j)) != 0) {
            text.append(text.empty() ? "" : ", ")
                .append(CommFormat("group %u slot %u", j / 2, j % 2));
        }
    }
    return text.empty() ? "none" : text;
}

std::string DiagReadingText(const GlobalDiagRecord& reading) {
    std::string text;
    for (const DiagField& field : DiagFields) {
        text += FieldLine(field, reading);
    }
    std::string racks;
    for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
        racks += RackLine(rack, reading);
    }
    // "Racks    " is padded to nine columns so this line lines up with the counter labels.
    return text + (racks.empty() ? "Racks    : none\n" : racks);
}

std::string DiagChangeLines(const std::string& prefix, const GlobalDiagRecord& prev,
                            const GlobalDiagRecord& reading) {
    std::string lines;
    for (const DiagField& field : DiagFields) {
        // Fields are compared through the same member pointers FieldLine reads, so only the shown
        // fields can report a change.
        if (prev.*field.Member != reading.*field.Member) {
            lines +=
                Change(prefix, field.Name, FieldValue(field, prev), FieldValue(field, reading));
        }
    }
    for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
        // The trailing space lets the appended part read "Rack 03 start groups" or "Rack 03 BTR".
        const std::string name = CommFormat("Rack %02o ", rack);
        const unsigned was = RackStartGroups(prev, rack);
        const unsigned is = RackStartGroups(reading, rack);
        // A rack is reported on any difference, even if it reported nothing in one reading; that
        // side then shows "none".
        if (was != is) {
            lines +=
                Change(prefix, name + "start groups", StartGroupsText(was), StartGroupsText(is));
        }
        const RackBtActivity& before = prev.Rack[rack];
        const RackBtActivity& now = reading.Rack[rack];
        if (before.BtrBits != now.BtrBits) {
            lines +=
                Change(prefix, name + "BTR", BtSlotsText(before.BtrBits), BtSlotsText(now.BtrBits));
        }
        if (before.BtwBits != now.BtwBits) {
            lines +=
                Change(prefix, name + "BTW", BtSlotsText(before.BtwBits), BtSlotsText(now.BtwBits));
        }
    }
    return lines;
}
