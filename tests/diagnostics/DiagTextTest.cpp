// A reading as text for the terminal, and the lines of what changed between
// two readings, each against lines written out by hand.

#include "AdapterDiagText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds the reading from zeroed memory, so the reserved bytes and every unset counter are zero.
// Status bit rack * 4 + k stands for start group 2k, and BTR/BTW bit 2g + s stands for group g
// slot s; both forms of text below are read by these rules.
GlobalDiagRecord Busy() {
    GlobalDiagRecord r;
    std::memset(&r, 0, sizeof r);
    r.Tx = 65535;
    r.RxGood = 12;
    r.RxTout = 3;
    r.PrtclMsk = 0x00A5;
    r.UpdMax = 40;
    // Bits 8 and 10 are rack 2 with k 0 and 2, which gives start groups 0 and 4.
    r.RackStatusBits[0] = (1u << 8) | (1u << 10); // rack 02, start groups 0 and 4
    r.Rack[2].BtrBits = 0x0003;                   // group 0, both slots
    r.Rack[2].BtwBits = 0x0010;                   // group 2, slot 0
    // Rack 076 is 62, the last rack. 0x8000 is bit 15 = 2 * 7 + 1, which gives group 7 slot 1.
    r.Rack[076].BtwBits = 0x8000;                 // the last rack: group 7, slot 1
    return r;
}

} // namespace

// A rack is listed when it has any start group, BTR bit or BTW bit, so rack 76 appears with "start
// groups none". PrtclMsk is shown as four lowercase hex digits.
TEST(DiagText, AReadingShowsCountersAndEveryRackThatReportsAnything) {
    EXPECT_EQ(DiagReadingText(Busy()), "Tx       :  65535\n"
                                       "RxGood   :     12\n"
                                       "RxTout   :      3\n"
                                       "RxBadCrc :      0\n"
                                       "RxNoise  :      0\n"
                                       "RxAbort  :      0\n"
                                       "PrtclErr :      0\n"
                                       "PrtclMsk :   00a5\n"
                                       "UpdAvg   :      0\n"
                                       "UpdMin   :      0\n"
                                       "UpdMax   :     40\n"
                                       "Rack 02  : start groups 0 4; BTR group 0 slot 0, group 0 "
                                       "slot 1; BTW group 2 slot 0\n"
                                       "Rack 76  : start groups none; BTW group 7 slot 1\n");
    // With no rack reporting anything, the rack lines collapse into the single "Racks : none"
    // line.
    GlobalDiagRecord quiet;
    std::memset(&quiet, 0, sizeof quiet);
    const std::string text = DiagReadingText(quiet);
    EXPECT_EQ(text.substr(text.rfind("UpdMax")), "UpdMax   :      0\nRacks    : none\n");
}

// Equal readings give an empty string. Otherwise each line starts with the given stamp text:
// counters first, then racks by number, and within a rack the start groups before BTR.
TEST(DiagText, ChangesAreOneLineEachInTheOrderShown) {
    const GlobalDiagRecord before = Busy();
    GlobalDiagRecord after = before;
    EXPECT_EQ(DiagChangeLines("T", before, after), "");
    after.Tx = 0;
    after.PrtclMsk = 0x10A5;
    // Bit 9 is rack 2 with k 1, which gives start group 2 alone.
    after.RackStatusBits[0] = 1u << 9;   // rack 02: start group 2 only
    // Rack 012 is 10, so its bits 40 to 43 are word 1, bits 8 to 11.
    after.RackStatusBits[1] = 0xFu << 8; // rack 12 comes up
    after.Rack[2].BtrBits = 0;
    after.Reserved52 = 1; // not shown, not a change
    EXPECT_EQ(DiagChangeLines("2024-05-06T07:08:09.250+02:00", before, after),
              "2024-05-06T07:08:09.250+02:00 Tx 65535 -> 0\n"
              "2024-05-06T07:08:09.250+02:00 PrtclMsk 00a5 -> 10a5\n"
              "2024-05-06T07:08:09.250+02:00 Rack 02 start groups 0 4 -> 2\n"
              "2024-05-06T07:08:09.250+02:00 Rack 02 BTR group 0 slot 0, group 0 slot 1 -> none\n"
              "2024-05-06T07:08:09.250+02:00 Rack 12 start groups none -> 0 2 4 6\n");
}
