#pragma once
// The RIO network the simulated scanner hears when it auto-scans: the rack
// table and baud rate of a project file.

#include "SimModule.h"

#include <string>

std::string LoadSimNetwork(const std::string& path, SimModule& module);
