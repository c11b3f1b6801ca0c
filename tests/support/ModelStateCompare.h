#pragma once
// Compares two projects as the user knows them: everything in the model but
// the fields a download fills in on its way to the module (packed
// configuration words, their offsets and count, check pattern and sum) and
// the cached BlockInUse flags, which are recomputed wherever they are used.

#include "RioConfigModel.h"

#include <cstdint>
#include <string>

// "" when equal, else the name of the first field that differs.
std::string ModelStateDifference(const RioConfigModel& a, const RioConfigModel& b);

// A digest of the same fields, for remembering many projects cheaply.
std::uint64_t ModelStateDigest(const RioConfigModel& model);
