/*
 * Builds the display labels of the project tree (root, rack, partial rack and slot) from a
 * RioConfigModel. Each label is put together from small shared pieces: rack name, slot name, map
 * texts and I/O group range. Any other text that names an item therefore spells it exactly as the
 * tree does. An index out of range gives an empty label.
 */
#include "TreeLabels.h"

#include "Addressing.h"
#include "CodeTexts.h"
#include "FormatText.h"

#include <cstdio>
#include <cstring>

namespace {

// Names taken over from a module image need not be NUL-terminated.
std::string FieldText(const char* field, std::size_t width) {
    // strnlen stops at width when the field has no NUL: a 4-byte field holding ABCD gives all four
    // characters, while one holding AB and then a NUL gives AB.
    return std::string(field, strnlen(field, width));
}

// "I3.Data[ 40]", formatted by hand: every slot's label names two.
std::string MapText(char direction, unsigned block, unsigned offset) {
    std::string text(1, direction);
    AppendDecimal(text, block);
    text += ".Data[";
    // The offset is padded to three places, so offset 40 gives "Data[ 40]" and labels of one- to
    // three-digit offsets line up.
    AppendDecimal(text, offset, 3);
    text += ']';
    return text;
}

// "Rack 17", formatted by hand: the tree and the block listing name many.
void AppendRackName(std::string& text, unsigned rack) {
    text += "Rack ";
    AppendOctal(text, rack, 2);
}

} // namespace

std::string InputMapText(const MapEntry& e) {
    // A block of NotMapped marks the input side as unmapped; its offset is then not looked at.
    if (e.InpBlk == NotMapped) {
        return "Ix.Data[xxx]";
    }
    return MapText('I', e.InpBlk, e.InpOfs);
}

std::string OutputMapText(const MapEntry& e) {
    if (e.OutBlk == NotMapped) {
        return "Ox.Data[xxx]";
    }
    return MapText('O', e.OutBlk, e.OutOfs);
}

// Formatted by hand: a comparison names every module it looks at.
std::string SlotName(unsigned btIndex) {
    std::string name = "R";
    AppendOctal(name, BtRack(btIndex), 2);
    name += "_G";
    AppendDecimal(name, BtIoGroup(btIndex));
    name += "_S";
    AppendDecimal(name, BtSlot(btIndex));
    return name;
}

std::string RackName(unsigned rack) {
    std::string name;
    AppendRackName(name, rack);
    return name;
}

std::string IoGroupRange(unsigned firstModGrp, unsigned endModGrp) {
    char buf[32];
    // Each module group covers two I/O groups: firstModGrp 1 and endModGrp 3 give 1*2 = 2 and
    // 3*2+1 = 7, "I/O Grp 2->7". The 32-byte buffer holds the text for any two unsigned values.
    std::snprintf(buf, sizeof buf, "I/O Grp %u->%u", firstModGrp * 2, endModGrp * 2 + 1);
    return buf;
}

std::string RootLabel(const RioConfigModel& model) {
    std::string label = "RIO Config - [";
    label.append(FieldText(model.Cfg.TelvaName, NameChars)).append("] - ");
    label.append(BaudText(model.Cfg.BaudCode)).append(" Baud - Required Connections: 0");
    // Block 0 is written as the fixed "0" above, so the loop starts at 1; with BlockInUse[2] and
    // [5] set, the label ends "Required Connections: 0 2 5".
    for (unsigned b = 1; b < BlockCount; ++b) {
        if (model.BlockInUse[b]) {
            label.append(" ").append(std::to_string(b));
        }
    }
    return label;
}

std::string RackLabel(const RioConfigModel& model, unsigned rack) {
    // The index is checked before RackMapTbl is read, so an out-of-range rack gives an empty label
    // instead of reading past the table.
    if (rack >= RackCount) {
        return "";
    }
    std::string label;
    AppendRackName(label, rack);
    const MapEntry& e = model.Cfg.RackMapTbl[rack];
    label.append(" - ").append(InputMapText(e)).append(" - ").append(OutputMapText(e));
    return label;
}

std::string PartialRackLabel(const RioConfigModel& model, unsigned segIndex) {
    if (segIndex >= SegCount) {
        return "";
    }
    // The segment's last module group is the part of its RackTbl entry kept by EndModGrpMask; its
    // first module group and rack come from the segment index itself.
    unsigned endModGrp = model.Cfg.RackTbl[segIndex] & EndModGrpMask;
    return RackName(SegRack(segIndex)) + " " + IoGroupRange(SegModGrp(segIndex), endModGrp);
}

std::string SlotLabel(const RioConfigModel& model, unsigned btIndex) {
    if (btIndex >= BtCount) {
        return "";
    }
    std::string label = SlotName(btIndex) + ": ";
    // A slot without a present BT module gets only "Discrete"; its BT record and map entry are
    // read only when the module is present.
    if (!IsBtPresent(model, btIndex)) {
        return label.append("Discrete");
    }
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    const MapEntry& e = model.Cfg.BtMapTbl[btIndex];
    // Name, type and the two map texts at once, rather than growing twice.
    label.reserve(label.size() + TypeChars + 2 * 16);
    label.append(FieldText(rec.Type, TypeChars)).append(" - ").append(InputMapText(e));
    return label.append(" - ").append(OutputMapText(e));
}
