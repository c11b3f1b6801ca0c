#pragma once
// Two models compared as projects: their images but for what a project
// file cannot carry (ProjectFileGaps.h), the configuration words of their
// Auto modules, and the tables derived from the images. BlockInUse is not
// compared: its users compute it when they need it.

#include "RioConfigModel.h"

#include <string>

// "" when equal as projects, else the first thing that differs, named as
// the tree names it ("R01_G2_S0 BtrLen", "Rack 03 input mapping").
std::string ProjectDifference(const RioConfigModel& a, const RioConfigModel& b);
