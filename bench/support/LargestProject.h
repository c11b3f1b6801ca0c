#pragma once
// The largest project Corvane can hold, for the benchmarks of its windows:
// every rack made of four partial racks and a BT module of one type in every
// slot, lengths of one word so that everything maps.

#include "RioConfigModel.h"

#include <memory>

std::unique_ptr<RioConfigModel> LargestProject(const char* type = "AI8-VI");
