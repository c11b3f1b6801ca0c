#pragma once
// telva-sim --plant: every row of a plant file served from one process, each
// module on its own address with its own name and firmware. A scanner's
// stored image starts as its project's, packed as a download leaves it, so
// that a fresh plant equals its projects; with --state DIR a module whose
// address names a file there (DIR/A.B.C.D.img) starts from that file
// instead, and keeps what is downloaded to it there. Faults and a scenario
// may name the module they are for (NAME:FAULT, NAME:FILE); without a name
// they are every module's. NAME:offline leaves the module's address
// unserved, a module that does not answer at all.

#include "SimModule.h"
#include "SimOptions.h"

#include <memory>
#include <string>
#include <vector>

struct SimPlantModule {
    std::string Name;
    std::string Address;
    bool Offline = false;
    std::unique_ptr<SimModule> Module;
};

// Builds the modules of the plant in options.PlantPath, in the file's order.
// "" on success, else what is wrong; fileFailed as BuildSimModule sets it.
std::string BuildSimPlant(const SimOptions& options, std::vector<SimPlantModule>& modules,
                          bool* fileFailed = nullptr);

// The options --plant leaves no room for, by name ("--bind", ...): each row
// gives them.
inline constexpr const char* PlantExcludedOptions[] = {"--bind", "--type", "--name", "--network"};

// The state file of the module at address in folder.
std::string SimPlantStatePath(const std::string& folder, const std::string& address);
