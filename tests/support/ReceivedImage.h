#pragma once
// Images as a module could send them, for the image fuzz target and the
// tests of the upload path: fuzz bytes laid onto the fields that matter, the
// image finished as a transfer leaves it, and the upload's take-over.

#include "RioConfigModel.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Fuzz inputs stay short (a few KB), while the image is 100 KB with its rack
// table near the end; so the input is laid onto the fields that matter:
//   252 bytes RackTbl, 252 bytes RackMapTbl, 2 bytes CfgWordCount, 1 byte
//   BaudCode, then records of 38 bytes: u16 BtIndex (mod 1008), a 32-byte
//   BtModRec and its 4-byte MapEntry.
// The pool holds a fixed pattern, so its contents vary with the offsets.
void LayOutImageBytes(RioCfg& cfg, const std::uint8_t* data, std::size_t size);

// What a read leaves of an image the module sent: the pool zero beyond
// CfgWordCount, check pattern and checksum valid. False when CfgWordCount
// exceeds the pool, which the transfer refuses before reading any pool byte.
bool FinishAsReceived(RioCfg& cfg);

// The upload's take-over of a received image: the configuration words
// unpacked, the derived tables rebuilt. "" or the refusal.
std::string TakeOverImage(RioConfigModel& model);
