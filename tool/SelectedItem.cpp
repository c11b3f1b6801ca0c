/*
 * Tests whether a tree item id still names a live part of the model, first by its kind and then by
 * the model's own tables.
 */
#include "SelectedItem.h"

#include "Addressing.h"
#include "ItemIds.h"

bool IsRackSelected(const RioConfigModel& model, std::uint32_t itemId) {
    return ItemKind(itemId) == ItemKindRack && IsRackConfigured(model, ItemRack(itemId));
}

bool IsPartialRackSelected(const RioConfigModel& model, std::uint32_t itemId) {
    // The bound check comes first, so RackTbl is indexed only with a segment below SegCount.
    return ItemKind(itemId) == ItemKindPartialRack && ItemSegIndex(itemId) < SegCount &&
           (model.Cfg.RackTbl[ItemSegIndex(itemId)] & SegPresent) != 0;
}

bool IsSlotSelected(const RioConfigModel& model, std::uint32_t itemId) {
    const unsigned bt = ItemBtIndex(itemId);
    // bt is checked against BtCount before it picks a rack and I/O group; the slot counts while
    // that group's bit is set in the rack's mask.
    return ItemKind(itemId) == ItemKindModule && bt < BtCount &&
           ((model.RackGrpMask[BtRack(bt)] >> BtIoGroup(bt)) & 1) != 0;
}
