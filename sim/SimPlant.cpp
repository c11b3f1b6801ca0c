/*
 * Builds one simulated module per row of a plant file, each from its own copy of the command-line
 * options. SortOut first hands each fault and the scenario to the module named before a colon, or
 * to every fitting module when none is named, and turns 'offline' into a flag rather than a fault.
 * BuildOne then runs BuildSimModule with the row's type, name and share. A scanner then takes its
 * stored image from its state file in the --state folder when one is there, else from the row's
 * project. BuildSimPlant stops at the first failing row and leaves the list empty.
 */
#include "SimPlant.h"

#include "ModuleConnection.h"
#include "PlantFile.h"
#include "SimNetwork.h"
#include "SimStateFile.h"

#include <filesystem>

namespace {

constexpr const char* OfflineFault = "offline";

// "NAME:REST" with NAME a module of the plant: that module and REST; else
// nullptr and the whole text.
const PlantModule* ForModule(const Plant& plant, const std::string& text, std::string& rest) {
    // A prefix that names no module leaves module null and rest the whole text. For a fault
    // SortOut turns that into an error; a scenario path is then used whole.
    const std::size_t colon = text.find(':');
    const PlantModule* module =
        colon == std::string::npos ? nullptr : FindPlantModule(plant, text.substr(0, colon));
    rest = module ? text.substr(colon + 1) : text;
    return module;
}

struct ModuleParts {
    std::vector<std::string> Faults;
    std::string Scenario;
    bool Offline = false;
};

std::string SortOut(const SimOptions& options, const Plant& plant,
                    std::vector<ModuleParts>& parts) {
    // One entry per plant row, in the same order, so parts[i] belongs to plant.Modules[i].
    parts.assign(plant.Modules.size(), ModuleParts{});
    for (const std::string& text : options.Faults) {
        std::string spec;
        const PlantModule* module = ForModule(plant, text, spec);
        if (module == nullptr && text.find(':') != std::string::npos) {
            return "--fault " + text + ": no module of the plant is named '" +
                   text.substr(0, text.find(':')) + "'";
        }
        for (std::size_t i = 0; i < plant.Modules.size(); ++i) {
            // A null module means the text named no module and applies to every row; "offline"
            // alone leaves every address unserved.
            if (module != nullptr && module != &plant.Modules[i]) {
                continue;
            }
            if (spec == OfflineFault) {
                parts[i].Offline = true;
            } else {
                parts[i].Faults.push_back(spec);
            }
        }
    }
    if (!options.ScenarioPath.empty()) {
        std::string path;
        const PlantModule* module = ForModule(plant, options.ScenarioPath, path);
        for (std::size_t i = 0; i < plant.Modules.size(); ++i) {
            const bool adapter = plant.Modules[i].Kind == PlantKind::Adapter;
            // An unnamed scenario goes only to adapters, since BuildSimModule refuses one for a
            // scanner. A named one goes to that module whatever its kind.
            if (module == &plant.Modules[i] || (module == nullptr && adapter)) {
                parts[i].Scenario = path;
            }
        }
    }
    return "";
}

std::string BuildOne(const SimOptions& options, const PlantModule& row, const ModuleParts& parts,
                     SimModule& module, bool* fileFailed) {
    // State and network paths are cleared so BuildSimModule loads neither. For a scanner, state is
    // handled below per address, and the network comes from the row's project.
    SimOptions one = options;
    one.PlantPath.clear();
    one.Type = PlantKindWord(row.Kind);
    one.Name = row.Name;
    one.Faults = parts.Faults;
    one.ScenarioPath = parts.Scenario;
    one.StatePath.clear();
    one.NetworkPath.clear();
    std::string error = BuildSimModule(one, module, fileFailed);
    // An adapter has no stored image or scanned network, so it is finished once built.
    if (!error.empty() || row.Kind == PlantKind::Adapter) {
        return error.empty() ? "" : row.Name + ": " + error;
    }
    const std::string address = DottedAddress(row.Address);
    if (!options.StatePath.empty()) {
        module.StatePath = SimPlantStatePath(options.StatePath, address);
        bool found = false;
        error = LoadSimState(module.StatePath, module.Image, found);
        // A state file that is found, or one that fails to load, decides the outcome. Only when no
        // file is there does the image come from the project.
        if (found || !error.empty()) {
            module.EditImage = module.Image;
            if (!error.empty() && fileFailed) {
                *fileFailed = true;
            }
            // The network the auto-scan hears is still the project's.
            return error.empty() ? LoadSimNetwork(row.Project, module) : row.Name + ": " + error;
        }
    }
    // In errors the option text becomes "NAME: project".
    error = LoadSimProject(row.Project, row.Name + ": project", module);
    if (!error.empty() && fileFailed) {
        *fileFailed = true;
    }
    return error;
}

} // namespace

// A folder "state" and an address X give "state/X.img".
std::string SimPlantStatePath(const std::string& folder, const std::string& address) {
    return folder + "/" + address + ".img";
}

std::string BuildSimPlant(const SimOptions& options, std::vector<SimPlantModule>& modules,
                          bool* fileFailed) {
    modules.clear();
    Plant plant;
    const std::vector<std::string> errors = ReadPlantFile(options.PlantPath, plant);
    if (!errors.empty()) {
        if (fileFailed) {
            *fileFailed = true;
        }
        std::string text = "--plant:";
        for (const std::string& error : errors) {
            text += "\n" + error;
        }
        return text;
    }
    std::error_code folderError;
    // With --plant, --state must name a folder of per-address image files. When is_directory fails
    // it reports through folderError and returns false, so the path is refused like a plain file.
    if (!options.StatePath.empty() &&
        !std::filesystem::is_directory(options.StatePath, folderError)) {
        return "--state " + options.StatePath + ": with --plant, a folder of state files";
    }
    std::vector<ModuleParts> parts;
    std::string error = SortOut(options, plant, parts);
    if (!error.empty()) {
        return error;
    }
    for (std::size_t i = 0; i < plant.Modules.size(); ++i) {
        const PlantModule& row = plant.Modules[i];
        // The module is held by pointer, so its address does not change when modules reallocates.
        SimPlantModule served{row.Name, DottedAddress(row.Address), parts[i].Offline,
                              std::make_unique<SimModule>()};
        error = BuildOne(options, row, parts[i], *served.Module, fileFailed);
        if (!error.empty()) {
            // Modules already built are dropped, so the caller gets all of the plant or none of
            // it.
            modules.clear();
            return error;
        }
        modules.push_back(std::move(served));
    }
    return "";
}
