#pragma once
// The RIO network the simulated scanner hears when it auto-scans: the rack
// table and baud rate of a project file.

#include "SimModule.h"

#include <string>

std::string LoadSimNetwork(const std::string& path, SimModule& module);

// The network as LoadSimNetwork takes it, and the stored image as a
// download of the project would leave it: the configuration words packed,
// check pattern and checksum stamped. option names the option in errors.
std::string LoadSimProject(const std::string& path, const std::string& option, SimModule& module);
