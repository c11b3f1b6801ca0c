/*
 * Resets and queries the in-memory project: clearing it, building module-group masks, and testing
 * whether a BT slot or a rack is in use.
 */
#include "RioConfigModel.h"

#include "ChangeNotifications.h"

#include <cstring>

void ClearModel(RioConfigModel& model, ChangeNotifications* notify) {
    if (notify) {
        notify->MarkModified();
    }
    std::memset(&model.Cfg, 0, sizeof model.Cfg);
    // After zeroing, the map tables are filled with NotMapped so that no entry reads as block 0,
    // offset 0.
    std::memset(model.Cfg.BtMapTbl, NotMapped, sizeof model.Cfg.BtMapTbl);
    std::memset(model.Cfg.RackMapTbl, NotMapped, sizeof model.Cfg.RackMapTbl);
    std::memset(model.CfgDataTbl, 0, sizeof model.CfgDataTbl);
    std::memset(model.InpUsed, 0, sizeof model.InpUsed);
    std::memset(model.OutUsed, 0, sizeof model.OutUsed);
    std::memset(model.RackGrpMask, 0, sizeof model.RackGrpMask);
    std::memset(model.SegGrpMask, 0, sizeof model.SegGrpMask);
    std::memset(model.BlockInUse, 0, sizeof model.BlockInUse);
}

std::uint8_t ModGrpMask(unsigned firstModGrp, unsigned lastModGrp) {
    unsigned mask = 0;
    for (unsigned m = firstModGrp; m <= lastModGrp && m < 4; ++m) {
        // Each module group sets two I/O-group bits, so 1..2 gives 0x0C | 0x30 = 0x3C. The m < 4
        // test keeps a last group above 3 from reaching past bit 7.
        mask |= 3u << (2 * m);
    }
    return static_cast<std::uint8_t>(mask);
}

bool IsBtPresent(const RioConfigModel& model, unsigned btIndex) {
    // An out-of-range index reports absent rather than reading past BtMod.
    return btIndex < BtCount && (model.Cfg.BtMod[btIndex].BtFlags & BtFlagPresent) != 0;
}

bool IsRackConfigured(const RioConfigModel& model, unsigned rack) {
    return rack < RackCount && model.RackGrpMask[rack] != 0;
}
