#pragma once
// Two models compared as projects: what the user edits and a project file
// holds (name, baud, LED debug mode, partial racks, BT modules with their
// lengths, times, mode, type, CfgForce with configuration words and the
// words of Auto modules, every mapping) and the tables derived from it.
// BlockInUse is not compared: its users compute it when they need it.
// Not compared either: check fields, the packed pool and offsets, reserved fields
// and unused flag bits, records of empty slots and offsets of unmapped
// directions, none of which a project file holds.

#include "RioConfigModel.h"

#include <string>

// "" when equal as projects, else the first thing that differs.
std::string ProjectDifference(const RioConfigModel& a, const RioConfigModel& b);
