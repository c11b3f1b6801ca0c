#pragma once
// The values of the diagnostic record a person reads, named and decoded once
// for everything that shows or records them (Tessick's log, corvane-cli):
// the counters and the protocol error mask in the order of Tessick's pane,
// each rack's start I/O groups from the rack status bits, and each rack's
// block-transfer slots.

#include "AdapterDiag.h"

#include <cstdint>

struct DiagField {
    const char* Name;
    std::uint16_t GlobalDiagRecord::*Member;
    bool IsMask; // shown as four hex digits, not as a count
};

inline constexpr unsigned DiagFieldCount = 11;
inline constexpr DiagField DiagFields[DiagFieldCount] = {
    {"Tx", &GlobalDiagRecord::Tx, false},
    {"RxGood", &GlobalDiagRecord::RxGood, false},
    {"RxTout", &GlobalDiagRecord::RxTout, false},
    {"RxBadCrc", &GlobalDiagRecord::RxBadCrc, false},
    {"RxNoise", &GlobalDiagRecord::RxNoise, false},
    {"RxAbort", &GlobalDiagRecord::RxAbort, false},
    {"PrtclErr", &GlobalDiagRecord::PrtclErr, false},
    {"PrtclMsk", &GlobalDiagRecord::PrtclMsk, true},
    {"UpdAvg", &GlobalDiagRecord::UpdAvg, false},
    {"UpdMin", &GlobalDiagRecord::UpdMin, false},
    {"UpdMax", &GlobalDiagRecord::UpdMax, false},
};

// The four start I/O groups a rack status bit can stand for.
inline constexpr unsigned StartGroupsPerRack = 4;
inline constexpr unsigned BtSlotsPerRack = 16; // 8 I/O groups, 2 slots each

// Bit k (0..3) set when rack's start I/O group 2k reports status.
inline unsigned RackStartGroups(const GlobalDiagRecord& diag, unsigned rack) {
    unsigned groups = 0;
    for (unsigned k = 0; k < StartGroupsPerRack; ++k) {
        if (RackStatusBit(diag, rack * StartGroupsPerRack + k)) {
            groups |= 1u << k;
        }
    }
    return groups;
}

// Whether a person would see any difference between two readings: the
// reserved bytes and the unused rack status bits do not count.
bool DiagShownValuesDiffer(const GlobalDiagRecord& a, const GlobalDiagRecord& b);
