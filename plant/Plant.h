#pragma once
// A plant: the modules of one site, as its plant file lists them, each with
// its name, address, firmware and (for a scanner) the project it should hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PlantKind { Scanner, Adapter };

// Names become folder names (a backup's DIR/NAME/) and the prefixes of
// telva-sim's per-module faults, so they stay short and plain.
inline constexpr std::size_t PlantNameMaxChars = 32;

struct PlantModule {
    unsigned Row = 0; // in the plant file, the header being row 1
    std::string Name;
    std::uint32_t Address = 0; // first octet in the most significant byte
    PlantKind Kind = PlantKind::Scanner;
    // Scanner: the project file, a relative path taken from the plant
    // file's folder; empty for an adapter.
    std::string Project;
};

struct Plant {
    std::string Path;                 // the plant file as the user named it
    std::vector<PlantModule> Modules; // in the file's order
};

// "scanner" or "adapter".
const char* PlantKindWord(PlantKind kind);

// The module whose name is name, ignoring case; nullptr when none is.
const PlantModule* FindPlantModule(const Plant& plant, const std::string& name);
