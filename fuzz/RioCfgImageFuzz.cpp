// Images as a module could send them: any bytes, with the check pattern and
// checksum made valid so that they pass the transfer's own checks, taken
// over the way an upload does (unpack the configuration words, rebuild the
// derived tables). Either the image is refused with a text or the model
// comes out consistent; nothing is read or written out of bounds.
#include "BlockMapping.h"
#include "CfgPacking.h"
#include "ChangeNotifications.h"
#include "RioConfigModel.h"
#include "support/ModelInvariants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::uint32_t Checksum(const RioCfg& cfg) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cfg);
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < sizeof cfg; at += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + at, 4);
        sum += word;
    }
    return sum;
}

// Fuzz inputs stay short (a few KB), while the image is 100 KB with its rack
// table near the end; so the input is laid onto the fields that matter:
//   252 bytes RackTbl, 252 bytes RackMapTbl, 2 bytes CfgWordCount, 1 byte
//   BaudCode, then records of 38 bytes: u16 BtIndex (mod 1008), a 32-byte
//   BtModRec and its 4-byte MapEntry.
// The pool holds a fixed pattern, so its contents vary with the offsets.
void LayOut(RioCfg& cfg, const std::uint8_t* data, std::size_t size) {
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
    while (size >= 2 + sizeof(BtModRec) + sizeof(MapEntry)) {
        std::uint16_t index;
        take(&index, 2);
        index %= BtCount;
        take(&cfg.BtMod[index], sizeof(BtModRec));
        take(&cfg.BtMapTbl[index], sizeof(MapEntry));
    }
    for (unsigned i = 0; i < PackedCfgWords; ++i) {
        cfg.PackedCfgData[i] = static_cast<std::uint16_t>(i * 7 + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    ClearModel(*model, nullptr);
    LayOut(model->Cfg, data, size);
    // The transfer refuses a count beyond the pool before reading any pool byte.
    if (model->Cfg.CfgWordCount > PackedCfgWords) {
        return 0;
    }
    // What the transfer leaves of the pool: the used words, the rest zero.
    const std::size_t usedPool = 2 * std::size_t{model->Cfg.CfgWordCount};
    std::memset(reinterpret_cast<std::uint8_t*>(model->Cfg.PackedCfgData) + usedPool, 0,
                sizeof model->Cfg.PackedCfgData - usedPool);
    model->Cfg.CfgCheck = 0x45AB24BA;
    model->Cfg.CfgSum = 0;
    model->Cfg.CfgSum = 0u - Checksum(model->Cfg);

    NullNotifications notify;
    if (!UnpackCfgData(*model).empty()) {
        return 0;
    }
    if (!RebuildDerivedTables(*model, notify).empty()) {
        return 0;
    }
    std::string breach = CheckModelInvariants(*model);
    if (!breach.empty()) {
        std::fprintf(stderr, "accepted image breaks the model: %s\n", breach.c_str());
        std::abort();
    }
    return 0;
}
