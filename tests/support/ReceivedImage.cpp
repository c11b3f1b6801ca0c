/*
 * Builds images as a module might send them, for fuzzing and for upload tests. LayOutImageBytes
 * spreads fuzz bytes onto the fields that matter. FinishAsReceived trims the pool beyond
 * CfgWordCount and sets the check pattern and the checksum. TakeOverImage runs the upload's
 * unpacking and then rebuilds the derived tables.
 */
#include "ReceivedImage.h"

#include "BlockMapping.h"
#include "CfgPacking.h"
#include "ChangeNotifications.h"

#include <algorithm>
#include <cstring>

namespace {

// Summed here rather than by the transfer's own code, so that a fault
// there cannot hide behind the same fault here.
std::uint32_t Checksum(const RioCfg& cfg) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cfg);
    std::uint32_t sum = 0;
    // Sums the image as native-order 32-bit words, wrapping modulo 2^32. memcpy avoids unaligned
    // reads.
    for (std::size_t at = 0; at < sizeof cfg; at += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + at, 4);
        sum += word;
    }
    return sum;
}

} // namespace

void LayOutImageBytes(RioCfg& cfg, const std::uint8_t* data, std::size_t size) {
    // take copies at most what input is left and then advances. Once the input runs short, the
    // rest of a field keeps its earlier contents; for example, 100 input bytes fill only the first
    // 100 bytes of RackTbl.
    auto take = [&](void* field, std::size_t bytes) {
        std::size_t count = std::min(bytes, size);
        std::memcpy(field, data, count);
        data += count;
        size -= count;
    };
    take(cfg.RackTbl, sizeof cfg.RackTbl);
    take(cfg.RackMapTbl, sizeof cfg.RackMapTbl);
    take(&cfg.CfgWordCount, sizeof cfg.CfgWordCount);
    take(&cfg.BaudCode, sizeof cfg.BaudCode);
    // Only whole 38-byte records are laid, so a shorter tail is ignored. Taking the index modulo
    // BtCount lets any 16-bit value name a slot, and a repeated index overwrites the earlier
    // record.
    while (size >= 2 + sizeof(BtModRec) + sizeof(MapEntry)) {
        std::uint16_t index;
        take(&index, 2);
        index %= BtCount;
        take(&cfg.BtMod[index], sizeof(BtModRec));
        take(&cfg.BtMapTbl[index], sizeof(MapEntry));
    }
    for (unsigned i = 0; i < PackedCfgWords; ++i) {
        // The pool gets a fixed pattern, independent of the input, so which words a module unpacks
        // depends only on its offsets.
        cfg.PackedCfgData[i] = static_cast<std::uint16_t>(i * 7 + 1);
    }
}

bool FinishAsReceived(RioCfg& cfg) {
    if (cfg.CfgWordCount > PackedCfgWords) {
        return false;
    }
    // Each word takes 2 bytes; a CfgWordCount of 10 keeps the first 20 bytes of the pool and
    // zeroes the rest.
    const std::size_t usedPool = 2 * std::size_t{cfg.CfgWordCount};
    std::memset(reinterpret_cast<std::uint8_t*>(cfg.PackedCfgData) + usedPool, 0,
                sizeof cfg.PackedCfgData - usedPool);
    cfg.CfgCheck = 0x45AB24BA;
    // CfgSum is zeroed before summing, then set to the negated sum. The whole image then sums to
    // zero modulo 2^32.
    cfg.CfgSum = 0;
    cfg.CfgSum = 0u - Checksum(cfg);
    return true;
}

std::string TakeOverImage(RioConfigModel& model) {
    // A refusal from unpacking returns before the rebuild. The rebuild reports its changes to a
    // NullNotifications sink.
    std::string refusal = UnpackCfgData(model);
    if (!refusal.empty()) {
        return refusal;
    }
    NullNotifications notify;
    return RebuildDerivedTables(model, notify);
}
