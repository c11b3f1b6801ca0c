/*
 * Names the item that owns a byte of RioCfg by testing the offset against the image's regions in
 * layout order: module records, module maps, rack maps, partial-rack table, fixed tail fields,
 * then the packed pool. Inside a region, dividing by the entry size gives the module or rack, and
 * the remainder picks the field. Pool words are matched against the offsets and lengths of the
 * present Auto-mode modules in the given image.
 */
#include "ImageItemText.h"

#include "Addressing.h"
#include "TreeLabels.h"

namespace {

// Tables of these are ordered by End, so each entry names the bytes from the previous End up to
// its own; in TailFields each End is the next field's offset.
struct FieldName {
    std::size_t End; // the field covers bytes up to End, exclusive
    const char* Name;
};

// BtModRec, field by field.
constexpr FieldName BtModFields[] = {
    {16, "Type"},       {17, "BtrLen"}, {18, "BtwLen"}, {19, "CfgLen"},        {20, "Mode"},
    {22, "CfgDataOfs"}, {24, "BtrTme"}, {26, "BtwTme"}, {28, "reserved word"}, {32, "BtFlags"},
};
// The table's last End is 32, and this ties it to the record's size.
static_assert(sizeof(BtModRec) == 32);

// The fixed fields behind RackTbl, to the start of the pool.
constexpr FieldName TailFields[] = {
    {offsetof(RioCfg, BaudCode), "configuration word count"},
    {offsetof(RioCfg, Reserved1), "baud"},
    {offsetof(RioCfg, CfgFlags), "reserved byte"},
    {offsetof(RioCfg, TelvaName), "flags (LED debug mode)"},
    {offsetof(RioCfg, Reserved2), "module name"},
    {offsetof(RioCfg, CfgCheck), "reserved word"},
    {offsetof(RioCfg, CfgSum), "check pattern"},
    {offsetof(RioCfg, PackedCfgData), "checksum"},
};

// Returns the first name whose End lies beyond the byte, or "" past every End.
const char* FieldAt(const FieldName* fields, std::size_t count, std::size_t at) {
    for (std::size_t i = 0; i < count; ++i) {
        if (at < fields[i].End) {
            return fields[i].Name;
        }
    }
    return "";
}

// Bytes 0 and 1 of a map entry are the input mapping and all later bytes the output mapping.
const char* MapDirection(std::size_t byteOfEntry) {
    return byteOfEntry < 2 ? " input mapping" : " output mapping";
}

// The module in Auto mode whose packed words hold the pool word.
std::string PoolWordText(const RioCfg& cfg, std::size_t word) {
    // If packed ranges overlap, the module with the lowest index wins.
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        const BtModRec& rec = cfg.BtMod[bt];
        if ((rec.BtFlags & BtFlagPresent) == 0 || rec.Mode != BtModeAuto) {
            continue;
        }
        // Widening to size_t keeps the sum from wrapping at 16 bits.
        if (word >= rec.CfgDataOfs && word < std::size_t{rec.CfgDataOfs} + rec.CfgLen) {
            return SlotName(bt) + " configuration word " + std::to_string(word - rec.CfgDataOfs);
        }
    }
    return "configuration word pool, word " + std::to_string(word);
}

} // namespace

std::string ImageItemText(const RioCfg& cfg, std::size_t offset) {
    // Each upper bound is the start of the next region, so every test relies on the earlier ones
    // having failed.
    if (offset < offsetof(RioCfg, BtMapTbl)) {
        return SlotName(static_cast<unsigned>(offset / sizeof(BtModRec))) + " " +
               FieldAt(BtModFields, std::size(BtModFields), offset % sizeof(BtModRec));
    }
    if (offset < offsetof(RioCfg, RackMapTbl)) {
        const std::size_t at = offset - offsetof(RioCfg, BtMapTbl);
        return SlotName(static_cast<unsigned>(at / sizeof(MapEntry))) +
               MapDirection(at % sizeof(MapEntry));
    }
    if (offset < offsetof(RioCfg, RackTbl)) {
        const std::size_t at = offset - offsetof(RioCfg, RackMapTbl);
        return RackName(static_cast<unsigned>(at / sizeof(MapEntry))) +
               MapDirection(at % sizeof(MapEntry));
    }
    if (offset < offsetof(RioCfg, CfgWordCount)) {
        const std::size_t at = offset - offsetof(RioCfg, RackTbl);
        // The byte's position in RackTbl goes to SegRack to find the rack it belongs to.
        return RackName(SegRack(static_cast<unsigned>(at))) + " partial racks";
    }
    if (offset < offsetof(RioCfg, PackedCfgData)) {
        // The offset is passed whole, because the TailFields ends are offsets within RioCfg.
        return FieldAt(TailFields, std::size(TailFields), offset);
    }
    if (offset < sizeof(RioCfg)) {
        // Pool words are two bytes, so pool bytes 6 and 7 are word 3.
        return PoolWordText(cfg, (offset - offsetof(RioCfg, PackedCfgData)) / 2);
    }
    // An offset past the image gives "".
    return "";
}
