#pragma once
// The 14 images of the project tree, drawn here rather than loaded: root,
// the ten partial-rack group ranges, rack, discrete slot and BT module slot.

#include <QIcon>
#include <QPixmap>
#include <cstdint>

namespace TreeImage {
inline constexpr int Root = 0;
inline constexpr int Rack = 11;
inline constexpr int DiscreteSlot = 12;
inline constexpr int BtSlot = 13;
inline constexpr int Count = 14;
inline constexpr int Size = 16;
} // namespace TreeImage

// Image 1..10 for the I/O groups of a partial rack; 1 for any mask not in the list.
int PartialRackImage(std::uint8_t segGrpMask);

// The module groups (bit m = module group m) that image 1..10 shows filled.
std::uint8_t PartialRackImageModGrps(int image);

// One 16 x 16 image on white.
QPixmap DrawTreeImage(int image);

// The program's icon at any size: the rack chassis with the arrow.
QPixmap DrawProgramIcon(int size);
QIcon ProgramIcon();
