#pragma once
// Moves the configuration words of Auto-mode BT modules between CfgDataTbl
// and the image's packed pool, around a download and an upload.

#include "RioConfigModel.h"

#include <string>

// Packs, in BtIndex order, the first CfgLen words of every present Auto-mode
// module; sets their CfgDataOfs and CfgWordCount. The image is left as the
// project defines it, whatever earlier edits left behind: the pool zero
// beyond the packed words, empty slots zero, unmapped directions FF FF,
// texts zero after their end, no offset on a module that was not packed and
// no CfgForce on a module without configuration words. Returns an error
// text and changes nothing when the words do not fit the 32768-word pool.
std::string PackCfgData(RioConfigModel& model);

// The reverse, after an image was read from the module; the rows of modules
// that were not packed become zero. Refuses (error text naming the module,
// CfgDataTbl untouched) an image whose counts or offsets run past the pool
// or whose CfgLen exceeds 64, instead of reading out of bounds.
std::string UnpackCfgData(RioConfigModel& model);
