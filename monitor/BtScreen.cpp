/*
 * Lays out the block-transfer pane on a 76 by 36 character grid: four heading rows, then racks in
 * two columns of 32, each rack with a 16-cell run for its BTR bits and one for its BTW bits.
 * PutBtStaticText sizes the grid and puts the headings and octal rack labels, so it comes first;
 * PutBtActivity then compares each rack's bits with the previous reading and puts again only the
 * runs that changed.
 */
#include "BtScreen.h"

namespace {

constexpr std::uint16_t BtCols = 76;
constexpr std::uint16_t BtRows = 36;
constexpr std::uint16_t FirstRackRow = 4;
constexpr unsigned RacksPerColumn = 32;
constexpr std::uint16_t RightLabelCol = 38;
constexpr std::uint16_t RightBaseCol = 37;
constexpr std::uint16_t BtrOffset = 4;
constexpr std::uint16_t BtwOffset = 21;

// Example: rack 33 goes to row 33 % 32 + 4 = 5 with base column 37, so its BTRs start at column 41
// and its BTWs at 58, under the right-hand headings.
std::uint16_t RackRow(unsigned rack) {
    return static_cast<std::uint16_t>(rack % RacksPerColumn + FirstRackRow);
}

std::uint16_t RackBaseCol(unsigned rack) {
    return rack < RacksPerColumn ? 0 : RightBaseCol;
}

// Bit j is I/O group j / 2, slot j % 2, matching the "Grp" and "Slt" heading rows.
void PutBits(TextScreen& screen, std::uint16_t col, std::uint16_t row, std::uint16_t bits,
             char setMark) {
    // Sixteen cells plus the terminator, passed through %s so the cells are never read as a
    // format; 0x0005 gives R-R followed by 13 dashes.
    char cells[17];
    for (unsigned j = 0; j < 16; ++j) {
        cells[j] = (bits >> j) & 1u ? setMark : '-';
    }
    cells[16] = '\0';
    screen.PutText(col, row, "%s", cells);
}

} // namespace

void PutBtStaticText(TextScreen& screen) {
    screen.SetScreenSize(BtCols, BtRows);
    screen.PutText(0, 0, "BT Global Update");
    screen.PutText(
        0, 1, "%s",
        "    /---- BTRs ----\\ /---- BTWs ----\\    /---- BTRs ----\\ /---- BTWs ----\\");
    screen.PutText(0, 2, "%s",
                   "Grp 0011223344556677 0011223344556677    0011223344556677 0011223344556677");
    screen.PutText(0, 3, "%s",
                   "Slt 0101010101010101 0101010101010101    0101010101010101 0101010101010101");
    for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
        std::uint16_t col = rack < RacksPerColumn ? 0 : RightLabelCol;
        // %2o prints the rack number in octal, so rack 33 is labelled 41: at column 38.
        screen.PutText(col, RackRow(rack), "%2o:", rack);
    }
}

void PutBtActivity(TextScreen& screen, const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) {
    for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
        std::uint16_t base = RackBaseCol(rack);
        std::uint16_t row = RackRow(rack);
        if (cur.Rack[rack].BtrBits != prev.Rack[rack].BtrBits) {
            PutBits(screen, static_cast<std::uint16_t>(base + BtrOffset), row,
                    cur.Rack[rack].BtrBits, 'R');
        }
        if (cur.Rack[rack].BtwBits != prev.Rack[rack].BtwBits) {
            PutBits(screen, static_cast<std::uint16_t>(base + BtwOffset), row,
                    cur.Rack[rack].BtwBits, 'W');
        }
    }
}
