#pragma once
// telva-sim's command line, turned into the module it plays.

#include "SimModule.h"
#include "SimServer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SimOptions {
    std::string Bind = "127.0.0.1";
    std::uint16_t Port = ModulePort;
    std::string Type = "scanner";
    std::string Name = "TELVA-SIM";
    unsigned Generation = 4;
    bool Steady = false;
    std::string StatePath;
    std::string NetworkPath;
    std::string ScenarioPath;
    unsigned ScanPolls = 3;
    int ScanBaud = -1;
    std::vector<std::string> Faults;
    std::uint32_t Seed = 0;
    unsigned MaxClients = SimServerLimits{}.MaxClients;
    // A plant file: one module per row instead of the one above (SimPlant.h).
    std::string PlantPath;
};

// Sets up module from the options; "" on success, else what is wrong. A
// file the options name that cannot be used sets fileFailed (the program
// then failed, rather than being called wrongly).
std::string BuildSimModule(const SimOptions& options, SimModule& module,
                           bool* fileFailed = nullptr);
