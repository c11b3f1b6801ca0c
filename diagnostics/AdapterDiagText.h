#pragma once
// A diagnostic reading as lines of text, for a terminal: the counters as
// Tessick's pane labels and places them, then one line per rack that reports
// anything (its start I/O groups and its block-transfer slots); and, between
// two readings, one line per value that changed.

#include "AdapterDiag.h"

#include <string>

// "0 2 4 6", or "none"; groups as RackStartGroups gives them.
std::string StartGroupsText(unsigned groups);
// "group 0 slot 1, group 4 slot 0", or "none"; bit 2 * group + slot.
std::string BtSlotsText(std::uint16_t bits);

// The whole reading, each line ending in "\n".
std::string DiagReadingText(const GlobalDiagRecord& reading);

// One line "PREFIX NAME OLD -> NEW\n" per shown value that differs between
// prev and reading, in the order DiagReadingText shows them; "" when none.
std::string DiagChangeLines(const std::string& prefix, const GlobalDiagRecord& prev,
                            const GlobalDiagRecord& reading);
