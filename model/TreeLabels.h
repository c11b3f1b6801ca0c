#pragma once
// The labels of the project tree (root, rack, partial rack, slot), shared by
// Corvane's tree view and corvane-cli's tree listing.

#include "RioConfigModel.h"

#include <string>

// "RIO Config - [name] - baud Baud - Required Connections: 0 ..." listing
// block 0 and every further block whose BlockInUse flag is set; callers run
// ComputeBlocksInUse first when the mappings may have changed.
std::string RootLabel(const RioConfigModel& model);

// "Rack 10 - I0.Data[  0] - O0.Data[  0]", unmapped parts as "Ix.Data[xxx]"/"Ox.Data[xxx]".
std::string RackLabel(const RioConfigModel& model, unsigned rack);

// "Rack 10 I/O Grp 2->7" for the partial rack that starts at segIndex.
std::string PartialRackLabel(const RioConfigModel& model, unsigned segIndex);

// "R07_G3_S1: Type - I2.Data[ 15] - Ox.Data[xxx]" for a BT module,
// "R07_G3_S1: Discrete" for any other slot.
std::string SlotLabel(const RioConfigModel& model, unsigned btIndex);

// The pieces of those labels, for texts that name items as the tree does.

// "Rack 07".
std::string RackName(unsigned rack);
// "I/O Grp 2->7": the I/O groups of a partial rack from module group
// firstModGrp to endModGrp.
std::string IoGroupRange(unsigned firstModGrp, unsigned endModGrp);
// "R07_G3_S1".
std::string SlotName(unsigned btIndex);
// "I2.Data[ 15]" or "Ix.Data[xxx]"; "O2.Data[ 15]" or "Ox.Data[xxx]".
std::string InputMapText(const MapEntry& entry);
std::string OutputMapText(const MapEntry& entry);
