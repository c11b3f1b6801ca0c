// From options to the simulated module.
#include "SimOptions.h"

#include "SimNetwork.h"
#include "SimScenarioParser.h"
#include "SimScenarioPlay.h"
#include "SimStateFile.h"

#include <cstdlib>
#include <cstring>

// Fills module step by step and returns at the first problem, so after an error module may be only
// partly set. Only failures of files the options name set *fileFailed, and only when the pointer
// is given; bad option values do not set it.
std::string BuildSimModule(const SimOptions& options, SimModule& module, bool* fileFailed) {
    if (options.Type == "scanner") {
        module.Mode = SimMode::Scanner;
        module.Info.ModuleType = ModuleTypeScanner;
    } else if (options.Type == "adapter") {
        module.Mode = SimMode::Adapter;
        module.Info.ModuleType = ModuleTypeAdapter;
    } else {
        // A number plays a module of some other firmware, for the identity check.
        char* end = nullptr;
        // Base 0 accepts decimal, 0x hex or leading-0 octal. end must reach the string's end, so
        // "12x" is refused; the empty check catches a blank type, which strtoul would read as 0. A
        // numbered type plays as a scanner.
        unsigned long type = std::strtoul(options.Type.c_str(), &end, 0);
        if (options.Type.empty() || *end != '\0') {
            return "--type must be scanner, adapter or a module type number";
        }
        module.Mode = SimMode::Scanner;
        module.Info.ModuleType = static_cast<std::uint32_t>(type);
    }
    if (options.Generation > 255) {
        return "--generation must be 0 to 255";
    }
    module.Info.Generation = static_cast<std::uint8_t>(options.Generation);
    // A name of 32 characters fills the field without a terminating NUL, as a
    // module may send it.
    if (options.Name.size() > ModuleNameChars) {
        return "--name is longer than 32 characters";
    }
    // Zero-filling first leaves a shorter name padded with NULs.
    std::memset(module.Info.ModuleName, 0, ModuleNameChars);
    std::memcpy(module.Info.ModuleName, options.Name.data(), options.Name.size());

    // Starts from the empty image, which LoadSimState may then replace from the state file.
    SetEmptyImage(module.Image);
    module.StatePath = options.StatePath;
    if (!options.StatePath.empty()) {
        bool found = false;
        std::string error = LoadSimState(options.StatePath, module.Image, found);
        if (!error.empty()) {
            if (fileFailed) {
                *fileFailed = true;
            }
            return error;
        }
    }
    // The edit copy starts equal to whichever image ended up stored.
    module.EditImage = module.Image;

    module.DiagSteady = options.Steady;
    // A poll count of 0 is taken as 1, so a scan always needs at least one poll.
    module.ScanPolls = options.ScanPolls == 0 ? 1 : options.ScanPolls;
    if (options.ScanBaud > 255) {
        return "--scan-baud must be 0 to 255";
    }
    // A value of 0 or more is reported instead of NetworkBaud; the default -1 leaves NetworkBaud
    // shown.
    module.ScanBaudOverride = options.ScanBaud;
    if (!options.NetworkPath.empty()) {
        std::string error = LoadSimNetwork(options.NetworkPath, module);
        if (!error.empty()) {
            if (fileFailed) {
                *fileFailed = true;
            }
            return error;
        }
    }

    // Random and ScanFail faults set module-wide fields instead of joining Faults. A second Random
    // fault overwrites the percent of the first.
    for (const std::string& text : options.Faults) {
        SimFault fault;
        std::string error = ParseSimFault(text, fault);
        if (!error.empty()) {
            return "--fault " + text + ": " + error;
        }
        if (fault.Kind == SimFaultKind::Random) {
            module.RandomFaultPercent = fault.Value;
        } else if (fault.Kind == SimFaultKind::ScanFail) {
            module.ScanFails = true;
        } else {
            module.Faults.push_back(fault);
        }
    }
    // A fixed seed makes the generator give the same sequence on every run.
    module.Random.seed(options.Seed);

    if (!options.ScenarioPath.empty()) {
        // A scenario drives the adapter's diagnostic record, so it is refused for a scanner.
        // StartScenario fires the second-0 events once the file is loaded.
        if (module.Mode != SimMode::Adapter) {
            return "--scenario needs --type adapter";
        }
        std::string error = LoadSimScenario(options.ScenarioPath, module.Scenario);
        if (!error.empty()) {
            if (fileFailed) {
                *fileFailed = true;
            }
            return error;
        }
        StartScenario(module);
    }
    return "";
}
