#pragma once
// Index arithmetic of the Remote I/O address: rack, I/O group, module group,
// slot, and the flat table indexes derived from them.

constexpr unsigned BtIndex(unsigned rack, unsigned ioGroup, unsigned slot) {
    return rack * 16 + ioGroup * 2 + slot;
}
constexpr unsigned SegIndex(unsigned rack, unsigned modGrp) {
    return rack * 4 + modGrp;
}

constexpr unsigned BtRack(unsigned btIndex) {
    return btIndex >> 4;
}
constexpr unsigned BtIoGroup(unsigned btIndex) {
    return (btIndex >> 1) & 7;
}
constexpr unsigned BtSlot(unsigned btIndex) {
    return btIndex & 1;
}
constexpr unsigned BtModGrp(unsigned btIndex) {
    return (btIndex >> 2) & 3;
}

constexpr unsigned SegRack(unsigned segIndex) {
    return segIndex >> 2;
}
constexpr unsigned SegModGrp(unsigned segIndex) {
    return segIndex & 3;
}

static_assert(BtIndex(62, 7, 1) == 1007);
static_assert(BtIndex(1, 0, 0) == 16);
