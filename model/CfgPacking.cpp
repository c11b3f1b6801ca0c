#include "CfgPacking.h"

#include "BtLocationText.h"

#include <cstring>

namespace {

bool IsPacked(const BtModRec& rec) {
    return (rec.BtFlags & BtFlagPresent) != 0 && rec.Mode == BtModeAuto;
}

} // namespace

std::string PackCfgData(RioConfigModel& model) {
    RioCfg& cfg = model.Cfg;
    // Up to 1008 Auto modules of 64 words would need 64512 words: check the
    // total first so that a refused pack leaves the image as it was.
    unsigned total = 0;
    for (unsigned i = 0; i < BtCount; ++i) {
        if (IsPacked(cfg.BtMod[i])) {
            unsigned len = cfg.BtMod[i].CfgLen;
            total += len > CfgWordsPerModule ? CfgWordsPerModule : len;
        }
    }
    if (total > PackedCfgWords) {
        return "Configuration words of Auto mode BT modules (" + std::to_string(total) +
               ") exceed the module's pool of " + std::to_string(PackedCfgWords) + " words";
    }

    unsigned next = 0;
    for (unsigned i = 0; i < BtCount; ++i) {
        BtModRec& rec = cfg.BtMod[i];
        if (!IsPacked(rec)) {
            continue;
        }
        unsigned len = rec.CfgLen > CfgWordsPerModule ? CfgWordsPerModule : rec.CfgLen;
        rec.CfgDataOfs = static_cast<std::uint16_t>(next);
        std::memcpy(&cfg.PackedCfgData[next], model.CfgDataTbl[i], len * sizeof(std::uint16_t));
        next += len;
    }
    cfg.CfgWordCount = static_cast<std::uint16_t>(next);
    // The module receives only the words up to CfgWordCount, but CfgSum sums
    // the whole pool: the words of a longer earlier pack must not stay
    // behind, or the module would find the checksum wrong.
    std::memset(&cfg.PackedCfgData[next], 0, (PackedCfgWords - next) * sizeof(std::uint16_t));
    return "";
}

std::string UnpackCfgData(RioConfigModel& model) {
    const RioCfg& cfg = model.Cfg;
    if (cfg.CfgWordCount > PackedCfgWords) {
        return "Configuration word count " + std::to_string(cfg.CfgWordCount) +
               " exceeds the pool of " + std::to_string(PackedCfgWords) + " words";
    }
    // Check every module before copying any words, so a refused image leaves CfgDataTbl whole.
    for (unsigned i = 0; i < BtCount; ++i) {
        const BtModRec& rec = cfg.BtMod[i];
        if (!IsPacked(rec)) {
            continue;
        }
        if (rec.CfgLen > CfgWordsPerModule) {
            return BtLocationText(i) + " has CfgLen " + std::to_string(rec.CfgLen) + " (0-64)";
        }
        if (unsigned(rec.CfgDataOfs) + rec.CfgLen > cfg.CfgWordCount) {
            return BtLocationText(i) + " configuration words (" + std::to_string(rec.CfgDataOfs) +
                   "+" + std::to_string(rec.CfgLen) + ") run past the configuration word count " +
                   std::to_string(cfg.CfgWordCount);
        }
    }
    // The rows of modules the image does not pack belonged to the project
    // that was there before: they must not reappear in a later edit.
    std::memset(model.CfgDataTbl, 0, sizeof model.CfgDataTbl);
    for (unsigned i = 0; i < BtCount; ++i) {
        const BtModRec& rec = cfg.BtMod[i];
        if (IsPacked(rec)) {
            std::memcpy(model.CfgDataTbl[i], &cfg.PackedCfgData[rec.CfgDataOfs],
                        rec.CfgLen * sizeof(std::uint16_t));
        }
    }
    return "";
}
