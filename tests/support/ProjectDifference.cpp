/*
 * Decides whether two models would save to the same project file, and names the first thing that
 * differs. Both images are copied, evened out over every gap, and compared byte by byte;
 * ImageItemText names the item at the first offset that differs. The configuration words of Auto
 * modules come next, then the partial-rack masks, then the occupancy tables. The earliest
 * difference found wins.
 */
#include "ProjectDifference.h"

#include "ImageItemText.h"
#include "ProjectFileGaps.h"
#include "TreeLabels.h"

#include <cstring>
#include <memory>

namespace {

// GapSet::All is used because a project in memory need not have been packed.
std::unique_ptr<RioCfg> AsAFileCarriesIt(const RioCfg& cfg) {
    auto copy = std::make_unique<RioCfg>(cfg);
    EvenOutProjectFileGaps(*copy, GapSet::All);
    return copy;
}

// The words a project file holds: the first CfgLen of every Auto module.
std::string WordsDifference(const RioConfigModel& a, const RioConfigModel& b) {
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        const BtModRec& rec = a.Cfg.BtMod[bt];
        // Presence and mode are read from a only. This runs after the images compared equal, so
        // b's records match a's.
        if (!IsBtPresent(a, bt) || rec.Mode != BtModeAuto) {
            continue;
        }
        // Caps the compared count at one row of the table: a CfgLen larger than CfgWordsPerModule
        // compares only CfgWordsPerModule words.
        const unsigned words = rec.CfgLen < CfgWordsPerModule ? rec.CfgLen : CfgWordsPerModule;
        if (std::memcmp(a.CfgDataTbl[bt], b.CfgDataTbl[bt], words * sizeof(std::uint16_t)) != 0) {
            return SlotName(bt) + " configuration words";
        }
    }
    return "";
}

} // namespace

std::string ProjectDifference(const RioConfigModel& a, const RioConfigModel& b) {
    const auto imageA = AsAFileCarriesIt(a.Cfg);
    const auto imageB = AsAFileCarriesIt(b.Cfg);
    const auto* bytesA = reinterpret_cast<const std::uint8_t*>(imageA.get());
    const auto* bytesB = reinterpret_cast<const std::uint8_t*>(imageB.get());
    for (std::size_t at = 0; at < RioCfgBytes; ++at) {
        if (bytesA[at] != bytesB[at]) {
            return ImageItemText(*imageA, at);
        }
    }
    std::string words = WordsDifference(a, b);
    if (!words.empty()) {
        return words;
    }
    if (std::memcmp(a.SegGrpMask, b.SegGrpMask, sizeof a.SegGrpMask) != 0 ||
        std::memcmp(a.RackGrpMask, b.RackGrpMask, sizeof a.RackGrpMask) != 0) {
        return "partial racks";
    }
    if (std::memcmp(a.InpUsed, b.InpUsed, sizeof a.InpUsed) != 0 ||
        std::memcmp(a.OutUsed, b.OutUsed, sizeof a.OutUsed) != 0) {
        return "occupancy";
    }
    return "";
}
