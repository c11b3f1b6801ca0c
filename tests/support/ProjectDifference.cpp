#include "ProjectDifference.h"

#include "Addressing.h"

#include <cstring>

namespace {

std::string Text(const char* field, std::size_t width) {
    return std::string(field, strnlen(field, width));
}

bool SameEntry(const MapEntry& a, const MapEntry& b) {
    return a.InpBlk == b.InpBlk && a.OutBlk == b.OutBlk &&
           (a.InpBlk == NotMapped || a.InpOfs == b.InpOfs) &&
           (a.OutBlk == NotMapped || a.OutOfs == b.OutOfs);
}

std::string ModuleDifference(const RioConfigModel& a, const RioConfigModel& b, unsigned bt) {
    const BtModRec& x = a.Cfg.BtMod[bt];
    const BtModRec& y = b.Cfg.BtMod[bt];
    const std::string who = "BtMod[" + std::to_string(bt) + "] ";
    if (Text(x.Type, TypeChars) != Text(y.Type, TypeChars)) {
        return who + "Type";
    }
    if (x.Mode != y.Mode || x.BtrLen != y.BtrLen || x.BtwLen != y.BtwLen || x.CfgLen != y.CfgLen ||
        x.BtrTme != y.BtrTme || x.BtwTme != y.BtwTme) {
        return who + "mode, lengths or times";
    }
    if (x.CfgLen != 0 && (x.BtFlags & BtFlagCfgForce) != (y.BtFlags & BtFlagCfgForce)) {
        return who + "CfgForce";
    }
    const unsigned words = x.CfgLen < CfgWordsPerModule ? x.CfgLen : CfgWordsPerModule;
    if (x.Mode == BtModeAuto &&
        std::memcmp(a.CfgDataTbl[bt], b.CfgDataTbl[bt], words * sizeof(std::uint16_t)) != 0) {
        return who + "configuration words";
    }
    if (!SameEntry(a.Cfg.BtMapTbl[bt], b.Cfg.BtMapTbl[bt])) {
        return who + "mapping";
    }
    return "";
}

} // namespace

std::string ProjectDifference(const RioConfigModel& a, const RioConfigModel& b) {
    if (Text(a.Cfg.TelvaName, NameChars) != Text(b.Cfg.TelvaName, NameChars)) {
        return "TelvaName";
    }
    if (a.Cfg.BaudCode != b.Cfg.BaudCode) {
        return "BaudCode";
    }
    if ((a.Cfg.CfgFlags & CfgFlagLedDebugMode) != (b.Cfg.CfgFlags & CfgFlagLedDebugMode)) {
        return "LedDebugMode";
    }
    // The partial racks as the derived tables read them from RackTbl.
    if (std::memcmp(a.SegGrpMask, b.SegGrpMask, sizeof a.SegGrpMask) != 0 ||
        std::memcmp(a.RackGrpMask, b.RackGrpMask, sizeof a.RackGrpMask) != 0) {
        return "partial racks";
    }
    for (unsigned r = 0; r < RackCount; ++r) {
        if (!SameEntry(a.Cfg.RackMapTbl[r], b.Cfg.RackMapTbl[r])) {
            return "RackMapTbl[" + std::to_string(r) + "]";
        }
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (IsBtPresent(a, bt) != IsBtPresent(b, bt)) {
            return "BtMod[" + std::to_string(bt) + "] presence";
        }
        if (IsBtPresent(a, bt)) {
            std::string difference = ModuleDifference(a, b, bt);
            if (!difference.empty()) {
                return difference;
            }
        }
    }
    if (std::memcmp(a.InpUsed, b.InpUsed, sizeof a.InpUsed) != 0 ||
        std::memcmp(a.OutUsed, b.OutUsed, sizeof a.OutUsed) != 0) {
        return "occupancy";
    }
    return "";
}
