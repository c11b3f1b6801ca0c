#pragma once
// The list of differences as the user reads it: one line per difference,
// "Rack 02: partial rack I/O Grp 0->3 -> I/O Grp 0->5", "R01_G2_S0: added
// 'TC8'", and the same list as JSON for other programs.

#include "ModelDifference.h"

#include <string>
#include <string_view>

// How an item only one side has is called: in a comparison of two projects
// "added" and "removed"; against the module, its configuration or the
// network its auto-scan heard, "extra" (in the module, not in the project)
// and "missing" (in the project, not in the module).
struct DifferenceWords {
    std::string_view Added;
    std::string_view Removed;
};
inline constexpr DifferenceWords ChangeWords{"added", "removed"};
inline constexpr DifferenceWords ModuleWords{"extra", "missing"};

// "Module", "Racks", "BT Modules", "Mappings".
const char* DifferenceGroupTitle(DifferenceGroup group);

// One difference, without a line end:
//   changed  "ITEM: FIELD OLD -> NEW"
//   added    "ITEM: added[ FIELD][ NEW]"
//   removed  "ITEM: removed[ FIELD][ OLD]"
// with texts of the user's between single quotes.
std::string DifferenceLine(const ModelDifference& difference,
                           const DifferenceWords& words = ChangeWords);

// Every line, each ending in "\n"; "" for no differences.
std::string DifferencesText(const ModelDifferences& list,
                            const DifferenceWords& words = ChangeWords);

// A JSON array, one object per difference:
//   {"group": "module"|"racks"|"bt-modules"|"mappings",
//    "kind": "changed" or the words for added and removed,
//    "item": ..., "field": ..., "old": ... or null, "new": ... or null}
// ending in "\n". The texts are project text, ISO 8859-1, each byte its own
// character. Only ASCII is written, every other character (and so every
// control character) as a \u escape, so that the text is the same on a
// terminal, in a pipe and in a file.
std::string DifferencesJson(const ModelDifferences& list,
                            const DifferenceWords& words = ChangeWords);
