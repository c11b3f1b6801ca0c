#pragma once
// The project in memory: the module's image plus the configuration words of
// every BT module and the tables derived from the image, which make editing
// and block allocation a short scan. Everything is a fixed-size array: the
// model is created once and cleared and refilled, never reallocated.

#include "RioCfg.h"

#include <cstdint>

struct RioConfigModel {
    RioCfg Cfg;
    std::uint16_t CfgDataTbl[BtCount][CfgWordsPerModule];

    // Derived from Cfg; never saved or transferred.
    std::uint8_t RackGrpMask[RackCount]; // bit g = I/O group g covered by some partial rack
    std::uint8_t SegGrpMask[SegCount];   // I/O groups of the partial rack starting there
    std::uint32_t InpUsed[BlockCount][InpBlockWords];
    std::uint8_t OutUsed[BlockCount][OutBlockWords];
    bool BlockInUse[BlockCount];
};

class ChangeNotifications;

// Resets to the empty project: nothing mapped, 57k, no name, no racks.
// notify may be null when no document exists yet.
void ClearModel(RioConfigModel& model, ChangeNotifications* notify);

// The I/O-group mask of module groups first..last (3 << 2m for each m).
std::uint8_t ModGrpMask(unsigned firstModGrp, unsigned lastModGrp);

bool IsBtPresent(const RioConfigModel& model, unsigned btIndex);
bool IsRackConfigured(const RioConfigModel& model, unsigned rack);
