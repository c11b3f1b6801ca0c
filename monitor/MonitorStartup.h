#pragma once
// The start-up steps that decide whether Tessick runs at all: the address on
// the command line, then the adapter at that address.

#include "ModuleConnection.h"
#include "Prompter.h"

#include <cstdint>
#include <string>

struct MonitoredModule {
    std::uint32_t Address = 0;
    std::string Name; // the module's name, the document title
};

// Shows why in a box and returns false when the program is to end.
bool StartMonitoring(const std::string& commandLine, ModuleConnection& connection,
                     Prompter& prompter, MonitoredModule& module);
