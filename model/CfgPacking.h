#pragma once
// Moves the configuration words of Auto-mode BT modules between CfgDataTbl
// and the image's packed pool, around a download and an upload.

#include "RioConfigModel.h"

#include <string>

// Packs, in BtIndex order, the first CfgLen words of every present Auto-mode
// module; sets their CfgDataOfs and CfgWordCount and zeroes the pool beyond
// the packed words. Nothing else changes: the project goes to the module as
// it stands, CfgForce, unknown codes and what a deleted module left in its
// slot included. Returns an error text and changes nothing when the words
// do not fit the 32768-word pool.
std::string PackCfgData(RioConfigModel& model);

// The reverse, after an image was read from the module; the rows of modules
// that were not packed become zero. Refuses (error text naming the module,
// CfgDataTbl untouched) an image whose counts or offsets run past the pool
// or whose CfgLen exceeds 64, instead of reading out of bounds.
std::string UnpackCfgData(RioConfigModel& model);
