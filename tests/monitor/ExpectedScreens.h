/*
 * Holds the reference reading and the exact pane text that the screen and logging tests compare
 * against. FirstReading is a zeroed record with a few counters set. The two row tables show the
 * global and BT panes once that reading is drawn over the 0xFF fill that the previous reading
 * starts with, so a value of 65535 stays blank.
 */
#pragma once
// The panes as they must look after the first reading of FirstReading(),
// written out by hand, and that reading itself.

#include "AdapterDiag.h"

#include <cstring>
#include <string>
#include <vector>

// One dash per slot bit of a 16-bit BT field; D63 is one dash per rack column of the status table.
inline const std::string D16 = "----------------";
inline const std::string D63 = std::string(63, '-');

// The reading used as the first one: a few counters, one of them 65535.
inline GlobalDiagRecord FirstReading() {
    GlobalDiagRecord r;
    // Zeroing first leaves every field not set below at 0, the rack tables included.
    std::memset(&r, 0, sizeof r);
    r.Tx = 7;
    r.RxGood = 1000;
    // 65535 equals the fill, so this counter shows no value after the first reading.
    r.RxAbort = 65535;
    r.PrtclErr = 3;
    r.UpdAvg = 10;
    r.UpdMin = 5;
    r.UpdMax = 20;
    return r;
}

inline const std::vector<std::string> GlobAfterFirstReading = {
    "Rack Status Table (Start I/O Group Only)",
    "          1111111122222222333333334444444455555555666666667777777",
    "  012345670123456701234567012345670123456701234567012345670123456",
    "0:" + D63,
    "2:" + D63,
    "4:" + D63,
    "6:" + D63,
    "",
    "Global Diag Counters",
    "Tx       :      7",
    "RxGood   :   1000",
    "RxTout   :      0",
    "RxBadCrc :      0",
    "RxNoise  :      0",
    "RxAbort  :",
    "PrtclErr :      3",
    "PrtclMsk :   0000",
    "UpdAvg   :     10",
    "UpdMin   :      5",
    "UpdMax   :     20",
};

// Builds one BT pane row: the left label with its BTR and BTW fields, then, if a right label is
// given, the same for the right half; an empty right label leaves only the left half, as for the
// last row.
inline std::string BtRow(const std::string& left, const std::string& right) {
    return left + " " + D16 + " " + D16 + (right.empty() ? "" : " " + right + D16 + " " + D16);
}

inline const std::vector<std::string> BtAfterFirstReading = {
    "BT Global Update",
    "    /---- BTRs ----\\ /---- BTWs ----\\    /---- BTRs ----\\ /---- BTWs ----\\",
    "Grp 0011223344556677 0011223344556677    0011223344556677 0011223344556677",
    "Slt 0101010101010101 0101010101010101    0101010101010101 0101010101010101",
    BtRow(" 0:", "40:"),
    BtRow(" 1:", "41:"),
    BtRow(" 2:", "42:"),
    BtRow(" 3:", "43:"),
    BtRow(" 4:", "44:"),
    BtRow(" 5:", "45:"),
    BtRow(" 6:", "46:"),
    BtRow(" 7:", "47:"),
    BtRow("10:", "50:"),
    BtRow("11:", "51:"),
    BtRow("12:", "52:"),
    BtRow("13:", "53:"),
    BtRow("14:", "54:"),
    BtRow("15:", "55:"),
    BtRow("16:", "56:"),
    BtRow("17:", "57:"),
    BtRow("20:", "60:"),
    BtRow("21:", "61:"),
    BtRow("22:", "62:"),
    BtRow("23:", "63:"),
    BtRow("24:", "64:"),
    BtRow("25:", "65:"),
    BtRow("26:", "66:"),
    BtRow("27:", "67:"),
    BtRow("30:", "70:"),
    BtRow("31:", "71:"),
    BtRow("32:", "72:"),
    BtRow("33:", "73:"),
    BtRow("34:", "74:"),
    BtRow("35:", "75:"),
    BtRow("36:", "76:"),
    BtRow("37:", ""),
};
