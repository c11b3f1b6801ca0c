#include "ProjectJson.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "CodeTexts.h"
#include "ProjectTemplateCheck.h"
#include "TreeLabels.h"

#include <cstring>

namespace {

std::string Trimmed(const char* text) {
    std::string s(text);
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A mapped direction as block, offset and length; null when not mapped.
Json PlaceJson(std::uint8_t block, std::uint8_t offset, unsigned length) {
    if (block == NotMapped) {
        return nullptr;
    }
    return Json{{"block", block}, {"offset", offset}, {"length", length}};
}

Json BtModuleJson(const RioConfigModel& m, unsigned bt) {
    const BtModRec& rec = m.Cfg.BtMod[bt];
    const MapEntry& map = m.Cfg.BtMapTbl[bt];
    return Json{{"type", ModuleTypeName(m, bt)},
                {"mode", Trimmed(ModeText(rec.Mode))},
                {"btr_len", rec.BtrLen},
                {"btw_len", rec.BtwLen},
                {"cfg_len", rec.CfgLen},
                {"btr_time", rec.BtrTme},
                {"btw_time", rec.BtwTme},
                {"cfg_force", (rec.BtFlags & BtFlagCfgForce) != 0},
                {"input", PlaceJson(map.InpBlk, map.InpOfs, BtInpLen(rec))},
                {"output", PlaceJson(map.OutBlk, map.OutOfs, BtOutLen(rec))}};
}

Json SlotJson(const RioConfigModel& m, unsigned bt) {
    return Json{{"bt_index", bt},
                {"group", BtIoGroup(bt)},
                {"slot", BtSlot(bt)},
                {"label", SlotLabel(m, bt)},
                {"bt_module", IsBtPresent(m, bt) ? BtModuleJson(m, bt) : Json(nullptr)}};
}

Json PartialRackJson(const RioConfigModel& m, unsigned rack, unsigned modGrp) {
    const unsigned seg = SegIndex(rack, modGrp);
    const unsigned endModGrp = m.Cfg.RackTbl[seg] & EndModGrpMask;
    Json slots = Json::array();
    for (unsigned bt = BtIndex(rack, modGrp * 2, 0); bt <= BtIndex(rack, endModGrp * 2 + 1, 1);
         ++bt) {
        slots.push_back(SlotJson(m, bt));
    }
    return Json{{"seg_index", seg},
                {"first_group", modGrp * 2},
                {"last_group", endModGrp * 2 + 1},
                {"label", PartialRackLabel(m, seg)},
                {"slots", std::move(slots)}};
}

Json RackJson(const RioConfigModel& m, unsigned rack) {
    Json partialRacks = Json::array();
    for (unsigned g = 0; g < 4; ++g) {
        if (m.Cfg.RackTbl[SegIndex(rack, g)] & SegPresent) {
            partialRacks.push_back(PartialRackJson(m, rack, g));
        }
    }
    const MapEntry& map = m.Cfg.RackMapTbl[rack];
    char octal[4];
    std::snprintf(octal, sizeof octal, "%02o", rack);
    return Json{{"rack", rack},
                {"rack_octal", octal},
                {"label", RackLabel(m, rack)},
                {"input", PlaceJson(map.InpBlk, map.InpOfs, RackWords)},
                {"output", PlaceJson(map.OutBlk, map.OutOfs, RackWords)},
                {"partial_racks", std::move(partialRacks)}};
}

} // namespace

ProjectCounts CountProject(const RioConfigModel& m) {
    ProjectCounts counts;
    for (unsigned r = 0; r < RackCount; ++r) {
        if (!IsRackConfigured(m, r)) {
            continue;
        }
        ++counts.Racks;
        const MapEntry& e = m.Cfg.RackMapTbl[r];
        counts.UnmappedItems += e.InpBlk == NotMapped || e.OutBlk == NotMapped;
    }
    for (unsigned s = 0; s < SegCount; ++s) {
        counts.PartialRacks += (m.Cfg.RackTbl[s] & SegPresent) != 0;
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (!IsBtPresent(m, bt)) {
            continue;
        }
        ++counts.BtModules;
        const MapEntry& e = m.Cfg.BtMapTbl[bt];
        counts.UnmappedItems += e.InpBlk == NotMapped || e.OutBlk == NotMapped;
    }
    return counts;
}

Json CheckJson(const ProjectCounts& counts, const std::vector<std::string>& problems) {
    return Json{{"racks", counts.Racks},          {"partial_racks", counts.PartialRacks},
                {"bt_modules", counts.BtModules}, {"unmapped_items", counts.UnmappedItems},
                {"ready", problems.empty()},      {"problems", problems}};
}

Json TreeJson(const RioConfigModel& m) {
    Json connections = Json::array({0});
    for (unsigned block = 1; block < BlockCount; ++block) {
        if (m.BlockInUse[block]) {
            connections.push_back(block);
        }
    }
    Json racks = Json::array();
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        if (IsRackConfigured(m, rack)) {
            racks.push_back(RackJson(m, rack));
        }
    }
    return Json{{"label", RootLabel(m)},
                {"name", std::string(m.Cfg.TelvaName, ::strnlen(m.Cfg.TelvaName, NameChars))},
                {"baud", Trimmed(BaudText(m.Cfg.BaudCode))},
                {"led_debug_mode", (m.Cfg.CfgFlags & CfgFlagLedDebugMode) != 0},
                {"required_connections", std::move(connections)},
                {"racks", std::move(racks)}};
}
