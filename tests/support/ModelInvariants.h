#pragma once
// Checks the model's invariants: partial-rack masks agree with RackTbl, BT
// modules sit only in covered I/O groups, mappings only for existing items,
// occupancy equals the union of non-overlapping in-block ranges, and mapped
// lengths match the current BtrLen/BtwLen. Returns "" or the first breach.

#include "RioConfigModel.h"

#include <memory>
#include <string>

std::string CheckModelInvariants(const RioConfigModel& model);

// A cleared model on the heap: the model is too large to sit on a test's stack comfortably.
std::unique_ptr<RioConfigModel> MakeEmptyModel();
