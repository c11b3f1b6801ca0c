#pragma once
// The largest project Corvane can hold, for the benchmarks: every rack made
// of four partial racks and a BT module in every slot, lengths of one word
// so that everything maps.

#include "RioConfigModel.h"

#include <memory>
#include <string>

// A module of one type in every slot.
std::unique_ptr<RioConfigModel> LargestProject(const char* type = "AI8-VI");

// The shipped types AI8-VI, AO4-VI, CTR2-HS and TC8 in turn, each in Auto
// mode with its template's configuration words and CfgForce, as the
// properties dialog makes them; 63 racks, 1,008 modules of four types.
std::unique_ptr<RioConfigModel> LargestProjectOfShippedTypes(const std::string& templatesDir);
