#pragma once
// The configuration image on its way to and from the module: the check
// pattern and checksum that guard it, and its transfer in chunks of at most
// 4096 bytes. Only the fixed part and the used words of the pool travel.

#include "ModuleConnection.h"
#include "RioCfg.h"

#include <cstdint>
#include <string>

inline constexpr std::uint32_t CfgCheckPattern = 0x45AB24BA;

// The 32-bit sum of the whole image as little-endian words; 0 when valid.
std::uint32_t RioCfgChecksum(const RioCfg& cfg);

// Bytes of the image that travel: the fixed part and the used pool words.
std::size_t RioCfgTransferBytes(const RioCfg& cfg);

// Sets CfgCheck to the pattern and CfgSum so that the whole image sums to 0.
void StampRioCfg(RioCfg& cfg);

// Stamps CfgCheck and CfgSum into cfg, then sends it. The caller packs the
// configuration words first. On failure the chunks already sent stay sent.
std::string WriteRioCfg(ModuleConnection& connection, RioCfg& cfg);

// Clears cfg and fills it from the module. After a failure cfg holds the
// chunks read so far; after an invalid image it is all zero again.
std::string ReadRioCfg(ModuleConnection& connection, RioCfg& cfg);
