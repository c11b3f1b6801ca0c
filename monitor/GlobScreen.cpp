/*
 * Lays out the upper pane on a TextScreen. A fixed table of labels is put once, and a table of
 * member pointers maps each counter to its row. PutGlobalDiag redraws a value only where cur
 * differs from prev: the whole rack table if any status bit changed, otherwise single counters.
 */
#include "GlobScreen.h"

#include <cstring>

namespace {

constexpr std::uint16_t GlobCols = 66;
constexpr std::uint16_t GlobRows = 20;

constexpr const char* StaticRows[GlobRows] = {
    "Rack Status Table (Start I/O Group Only)",
    "          1111111122222222333333334444444455555555666666667777777",
    "  012345670123456701234567012345670123456701234567012345670123456",
    "0:",
    "2:",
    "4:",
    "6:",
    "",
    "Global Diag Counters",
    "Tx       :",
    "RxGood   :",
    "RxTout   :",
    "RxBadCrc :",
    "RxNoise  :",
    "RxAbort  :",
    "PrtclErr :",
    "PrtclMsk :",
    "UpdAvg   :",
    "UpdMin   :",
    "UpdMax   :",
};

struct CounterCell {
    // Member pointer, so a single loop can compare and print every counter.
    std::uint16_t GlobalDiagRecord::*Field;
    std::uint16_t Row;
};

constexpr CounterCell Counters[] = {
    {&GlobalDiagRecord::Tx, 9},        {&GlobalDiagRecord::RxGood, 10},
    {&GlobalDiagRecord::RxTout, 11},   {&GlobalDiagRecord::RxBadCrc, 12},
    {&GlobalDiagRecord::RxNoise, 13},  {&GlobalDiagRecord::RxAbort, 14},
    {&GlobalDiagRecord::PrtclErr, 15}, {&GlobalDiagRecord::UpdAvg, 17},
    {&GlobalDiagRecord::UpdMin, 18},   {&GlobalDiagRecord::UpdMax, 19},
};
constexpr std::uint16_t CounterCol = 11;
constexpr std::uint16_t PrtclMskCol = 13;
constexpr std::uint16_t PrtclMskRow = 16;

constexpr std::uint16_t StatusTopRow = 3;
constexpr std::uint16_t StatusFirstCol = 2;

// Bit n is rack n / 4 and start group 2 * (n % 4): one screen row per start
// group, one column per rack. Each row goes out as one text.
void PutRackStatusTable(TextScreen& screen, const GlobalDiagRecord& cur) {
    for (unsigned groupRow = 0; groupRow < 4; ++groupRow) {
        char cells[DiagRackCount + 1];
        for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
            // For example, rack 5 in group row 2 is bit 22, shown as '1' or '-' on screen row 5,
            // column 7, under the header digit for rack 5.
            cells[rack] = RackStatusBit(cur, rack * 4 + groupRow) ? '1' : '-';
        }
        cells[DiagRackCount] = '\0';
        screen.PutText(StatusFirstCol, static_cast<std::uint16_t>(StatusTopRow + groupRow), "%s",
                       cells);
    }
}

} // namespace

void PutGlobStaticText(TextScreen& screen) {
    screen.SetScreenSize(GlobCols, GlobRows);
    for (std::uint16_t row = 0; row < GlobRows; ++row) {
        if (StaticRows[row][0] != '\0') {
            screen.PutText(0, row, "%s", StaticRows[row]);
        }
    }
}

void PutGlobalDiag(TextScreen& screen, const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) {
    // One changed byte redraws all four rows, since each row is written whole.
    if (std::memcmp(cur.RackStatusBits, prev.RackStatusBits, sizeof cur.RackStatusBits) != 0) {
        PutRackStatusTable(screen, cur);
    }
    for (const CounterCell& counter : Counters) {
        if (cur.*counter.Field != prev.*counter.Field) {
            // A right-aligned width of 6 fills columns 11 to 16, so a shorter new value overwrites
            // the old one completely.
            screen.PutText(CounterCol, counter.Row, "%6u", unsigned{cur.*counter.Field});
        }
    }
    if (cur.PrtclMsk != prev.PrtclMsk) {
        // PrtclMsk has no entry in Counters because it is shown as four hex digits at its own
        // column.
        screen.PutText(PrtclMskCol, PrtclMskRow, "%04x", unsigned{cur.PrtclMsk});
    }
}
