/*
 * Turns a loaded project model into the JSON that check and tree print, and counts its items.
 * TreeJson nests RackJson, PartialRackJson, SlotJson and BtModuleJson in the same order as the
 * text tree, with PlaceJson giving each mapped direction. CountProject supplies the numbers
 * CheckJson reports. Project text goes through ProjectTextJson and code texts through Trimmed.
 */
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
    // An all-blank text is emptied by this erase, and the next one then starts at npos + 1, which
    // is 0, leaving "".
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A mapped direction as block, offset and length; null when not mapped.
Json PlaceJson(std::uint8_t block, std::uint8_t offset, unsigned length) {
    // An unmapped block makes the whole place null; its offset is not looked at.
    if (block == NotMapped) {
        return nullptr;
    }
    Json place = ObjectWithRoom(3);
    AddMember(place, "block", block);
    AddMember(place, "offset", offset);
    AddMember(place, "length", length);
    return place;
}

Json BtModuleJson(const RioConfigModel& m, unsigned bt) {
    const BtModRec& rec = m.Cfg.BtMod[bt];
    const MapEntry& map = m.Cfg.BtMapTbl[bt];
    // Room for the ten members added below.
    Json module = ObjectWithRoom(10);
    AddMember(module, "type", ProjectTextJson(ModuleTypeName(m, bt)));
    AddMember(module, "mode", Trimmed(ModeText(rec.Mode)));
    AddMember(module, "btr_len", rec.BtrLen);
    AddMember(module, "btw_len", rec.BtwLen);
    AddMember(module, "cfg_len", rec.CfgLen);
    AddMember(module, "btr_time", rec.BtrTme);
    AddMember(module, "btw_time", rec.BtwTme);
    AddMember(module, "cfg_force", (rec.BtFlags & BtFlagCfgForce) != 0);
    // The lengths come from the record through BtInpLen and BtOutLen, not from the map entry.
    AddMember(module, "input", PlaceJson(map.InpBlk, map.InpOfs, BtInpLen(rec)));
    AddMember(module, "output", PlaceJson(map.OutBlk, map.OutOfs, BtOutLen(rec)));
    return module;
}

Json SlotJson(const RioConfigModel& m, unsigned bt) {
    Json slot = ObjectWithRoom(5);
    AddMember(slot, "bt_index", bt);
    AddMember(slot, "group", BtIoGroup(bt));
    AddMember(slot, "slot", BtSlot(bt));
    AddMember(slot, "label", ProjectTextJson(SlotLabel(m, bt)));
    // A slot without a BT module still appears, with bt_module null.
    AddMember(slot, "bt_module", IsBtPresent(m, bt) ? BtModuleJson(m, bt) : Json(nullptr));
    return slot;
}

Json PartialRackJson(const RioConfigModel& m, unsigned rack, unsigned modGrp) {
    const unsigned seg = SegIndex(rack, modGrp);
    // The low bits of the partial rack's RackTbl byte give its last module group. Groups run from
    // modGrp*2 to endModGrp*2+1; for example, modGrp 0 with end 3 spans groups 0 to 7.
    const unsigned endModGrp = m.Cfg.RackTbl[seg] & EndModGrpMask;
    const unsigned firstBt = BtIndex(rack, modGrp * 2, 0);
    const unsigned lastBt = BtIndex(rack, endModGrp * 2 + 1, 1);
    Json slots = Json::array();
    // Reserves exactly one element per slot in the range before filling it.
    slots.get_ref<Json::array_t&>().reserve(lastBt - firstBt + 1);
    for (unsigned bt = firstBt; bt <= lastBt; ++bt) {
        slots.push_back(SlotJson(m, bt));
    }
    Json partialRack = ObjectWithRoom(5);
    AddMember(partialRack, "seg_index", seg);
    AddMember(partialRack, "first_group", modGrp * 2);
    AddMember(partialRack, "last_group", endModGrp * 2 + 1);
    AddMember(partialRack, "label", ProjectTextJson(PartialRackLabel(m, seg)));
    AddMember(partialRack, "slots", std::move(slots));
    return partialRack;
}

Json RackJson(const RioConfigModel& m, unsigned rack) {
    Json partialRacks = Json::array();
    for (unsigned g = 0; g < 4; ++g) {
        // Only module groups whose byte has SegPresent start a partial rack.
        if (m.Cfg.RackTbl[SegIndex(rack, g)] & SegPresent) {
            partialRacks.push_back(PartialRackJson(m, rack, g));
        }
    }
    const MapEntry& map = m.Cfg.RackMapTbl[rack];
    char octal[4];
    std::snprintf(octal, sizeof octal, "%02o", rack);
    Json rackJson = ObjectWithRoom(6);
    AddMember(rackJson, "rack", rack);
    AddMember(rackJson, "rack_octal", octal);
    AddMember(rackJson, "label", ProjectTextJson(RackLabel(m, rack)));
    // A rack's image is RackWords long in both directions.
    AddMember(rackJson, "input", PlaceJson(map.InpBlk, map.InpOfs, RackWords));
    AddMember(rackJson, "output", PlaceJson(map.OutBlk, map.OutOfs, RackWords));
    AddMember(rackJson, "partial_racks", std::move(partialRacks));
    return rackJson;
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
        // The bool adds 1 when either direction is unmapped, so an item missing both mappings
        // still counts once.
        counts.UnmappedItems += e.InpBlk == NotMapped || e.OutBlk == NotMapped;
    }
    for (unsigned s = 0; s < SegCount; ++s) {
        // Partial racks are counted over every segment, by the SegPresent bit alone.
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
    // Block 0 is always listed first; a later block is listed only when BlockInUse marks it.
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
    Json tree = ObjectWithRoom(6);
    AddMember(tree, "label", ProjectTextJson(RootLabel(m)));
    // strnlen stops at NameChars, so a name that fills the field without a NUL is still read
    // within bounds.
    AddMember(tree, "name",
              ProjectTextJson(std::string(m.Cfg.TelvaName, ::strnlen(m.Cfg.TelvaName, NameChars))));
    AddMember(tree, "baud", Trimmed(BaudText(m.Cfg.BaudCode)));
    AddMember(tree, "led_debug_mode", (m.Cfg.CfgFlags & CfgFlagLedDebugMode) != 0);
    AddMember(tree, "required_connections", std::move(connections));
    AddMember(tree, "racks", std::move(racks));
    return tree;
}
