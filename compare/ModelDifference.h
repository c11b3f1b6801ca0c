#pragma once
// One difference between two projects, named in the tree's words: the item
// ("RIO Config", "Rack 03", "R01_G2_S0"), what of it differs, and the old and
// new values as the user reads them. A comparison gives a plain list of
// these in a fixed order: module, racks, BT modules, mappings.

#include <string>
#include <vector>

enum class DifferenceGroup { Module, Racks, BtModules, Mappings };
enum class DifferenceKind { Added, Removed, Changed };

struct ModelDifference {
    DifferenceGroup Group = DifferenceGroup::Module;
    DifferenceKind Kind = DifferenceKind::Changed;
    std::string Item;    // "RIO Config", "Rack 03", "R01_G2_S0"
    std::string Field;   // "name", "partial rack", "BtrLen", "input", ...; "" for a whole item
    std::string Old;     // "" when added
    std::string New;     // "" when removed
    bool IsText = false; // Old and New are texts of the user's (names, types, choices)

    bool operator==(const ModelDifference&) const = default;
};

using ModelDifferences = std::vector<ModelDifference>;
