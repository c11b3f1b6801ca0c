#pragma once
// Helpers of the project-file tests: fixtures, a model equality check that
// names the first difference, and the example project built by hand.

#include "RioConfigModel.h"

#include <memory>
#include <string>

std::string ReadFixture(const std::string& name);

// "" when equal, else the first table that differs.
std::string ModelDifference(const RioConfigModel& a, const RioConfigModel& b);

// The example project, built through the model's own operations.
std::unique_ptr<RioConfigModel> MakeExampleModel();

// Places an item's range and records it, as a mapping dialog would.
void MapRack(RioConfigModel& model, unsigned rack, unsigned inpBlk, unsigned inpOfs,
             unsigned outBlk, unsigned outOfs);
void MapBt(RioConfigModel& model, unsigned bt, unsigned inpBlk, unsigned inpOfs, unsigned outBlk,
           unsigned outOfs);
void DefineBt(RioConfigModel& model, unsigned bt, const char* type, std::uint8_t mode,
              unsigned btrLen, unsigned btwLen);
