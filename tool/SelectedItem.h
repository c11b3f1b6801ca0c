#pragma once
// The popup commands act on the tree item last clicked, and only while it
// still exists: a rack configured, a partial rack present, a slot of a
// configured I/O group.

#include "RioConfigModel.h"

#include <cstdint>

bool IsRackSelected(const RioConfigModel& model, std::uint32_t itemId);
bool IsPartialRackSelected(const RioConfigModel& model, std::uint32_t itemId);
bool IsSlotSelected(const RioConfigModel& model, std::uint32_t itemId);
