#pragma once
// The ids of the project tree's items: the item kind in the top byte, the
// rack, SegIndex or BtIndex below it. A click stores the id as SelectedItemId.

#include <cstdint>

inline constexpr std::uint32_t ItemKindRoot = 0x01;
inline constexpr std::uint32_t ItemKindRack = 0x02;
inline constexpr std::uint32_t ItemKindPartialRack = 0x03;
inline constexpr std::uint32_t ItemKindModule = 0x04;

constexpr std::uint32_t MakeItemId(std::uint32_t kind, std::uint32_t index) {
    return (kind << 24) | (index & 0xFFFFFFu);
}
constexpr std::uint32_t ItemKind(std::uint32_t id) {
    return id >> 24;
}
// Rack and partial rack keep their index in the low byte, slots in the low 16 bits.
constexpr unsigned ItemRack(std::uint32_t id) {
    return id & 0xFFu;
}
constexpr unsigned ItemSegIndex(std::uint32_t id) {
    return id & 0xFFu;
}
constexpr unsigned ItemBtIndex(std::uint32_t id) {
    return id & 0xFFFFu;
}

static_assert(MakeItemId(ItemKindModule, 1007) == 0x040003EFu);
