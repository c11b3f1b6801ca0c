/*
 * Keeps the table of image fields a project file cannot carry. Each entry has a function that sets
 * its field as a reopened project would hold it. EvenOutProjectFileGaps applies, in table order,
 * the entries that the chosen GapSet selects by their download handling. ProjectFileGaps exposes
 * the whole table. Most functions touch only records flagged present, because slots without a
 * module are reset whole by their own entry.
 */
#include "ProjectFileGaps.h"

#include <cstring>

namespace {

// The file writes the codes' texts, and "????" and "????????" read back as 3.
constexpr std::uint8_t HighestKnownCode = 2;
// Any code above HighestKnownCode becomes this one. For example, 5 and 9 both become 3, so images
// with different unknown codes compare equal.
constexpr std::uint8_t CodeAFileReadsForUnknown = 3;

bool IsPresent(const BtModRec& rec) {
    return (rec.BtFlags & BtFlagPresent) != 0;
}

void EvenUnknownBaud(RioCfg& cfg) {
    if (cfg.BaudCode > HighestKnownCode) {
        cfg.BaudCode = CodeAFileReadsForUnknown;
    }
}

void EvenUnknownModes(RioCfg& cfg) {
    for (BtModRec& rec : cfg.BtMod) {
        if (IsPresent(rec) && rec.Mode > HighestKnownCode) {
            rec.Mode = CodeAFileReadsForUnknown;
        }
    }
}

// The file names CfgForce only in front of CfgLen, which it leaves out at 0.
void EvenCfgForceWithoutWords(RioCfg& cfg) {
    for (BtModRec& rec : cfg.BtMod) {
        // Only the CfgForce bit is cleared; other flag bits are left to their own entry.
        if (IsPresent(rec) && rec.CfgLen == 0) {
            rec.BtFlags &= ~BtFlagCfgForce;
        }
    }
}

// What a deleted module left behind: the file has no line for the slot.
void EvenRecordsOfEmptySlots(RioCfg& cfg) {
    for (BtModRec& rec : cfg.BtMod) {
        if (!IsPresent(rec)) {
            // Resetting the whole record to a value-initialized one evens every field of an empty
            // slot at once, flags included.
            rec = BtModRec{};
        }
    }
}

void EvenUnmappedOffsets(MapEntry& entry) {
    // The offset of an unmapped direction is set to NotMapped, so whatever offset it held no
    // longer counts.
    if (entry.InpBlk == NotMapped) {
        entry.InpOfs = NotMapped;
    }
    if (entry.OutBlk == NotMapped) {
        entry.OutOfs = NotMapped;
    }
}

void EvenUnmappedOffsets(RioCfg& cfg) {
    for (MapEntry& entry : cfg.BtMapTbl) {
        EvenUnmappedOffsets(entry);
    }
    for (MapEntry& entry : cfg.RackMapTbl) {
        EvenUnmappedOffsets(entry);
    }
}

void ClearAfterText(char* field, std::size_t width) {
    // strnlen is bounded by the width: a text that fills its whole field has no terminator, and
    // nothing is cleared.
    const std::size_t length = strnlen(field, width);
    std::memset(field + length, 0, width - length);
}

void EvenBytesAfterTexts(RioCfg& cfg) {
    // TelvaName is always evened. Type is evened only in present records, since empty records are
    // reset by their own entry.
    ClearAfterText(cfg.TelvaName, NameChars);
    for (BtModRec& rec : cfg.BtMod) {
        if (IsPresent(rec)) {
            ClearAfterText(rec.Type, TypeChars);
        }
    }
}

void EvenOffsetsOfModulesNotPacked(RioCfg& cfg) {
    for (BtModRec& rec : cfg.BtMod) {
        // Offsets of modules that are not packed are sent as held. Offsets of packed modules are
        // refilled on download and have an entry of their own.
        if (IsPresent(rec) && rec.Mode != BtModeAuto) {
            rec.CfgDataOfs = 0;
        }
    }
}

void EvenReservedFields(RioCfg& cfg) {
    for (BtModRec& rec : cfg.BtMod) {
        rec.Reserved = 0;
    }
    cfg.Reserved1 = 0;
    cfg.Reserved2 = 0;
}

void EvenUnusedFlagBits(RioCfg& cfg) {
    // Only the LED debug bit survives in CfgFlags, and only Present and CfgForce survive in
    // BtFlags.
    cfg.CfgFlags &= CfgFlagLedDebugMode;
    for (BtModRec& rec : cfg.BtMod) {
        rec.BtFlags &= BtFlagPresent | BtFlagCfgForce;
    }
}

// The file names a partial rack by its first and last I/O group.
void EvenUnusedRackTableBits(RioCfg& cfg) {
    for (std::uint8_t& byte : cfg.RackTbl) {
        if (byte != 0) {
            // A nonzero byte keeps SegPresent and its end bits. A zero byte stays zero, so an
            // empty segment stays empty.
            byte = static_cast<std::uint8_t>(SegPresent | (byte & EndModGrpMask));
        }
    }
}

void EvenWordCount(RioCfg& cfg) {
    cfg.CfgWordCount = 0;
}

void EvenOffsetsOfPackedModules(RioCfg& cfg) {
    for (BtModRec& rec : cfg.BtMod) {
        if (IsPresent(rec) && rec.Mode == BtModeAuto) {
            rec.CfgDataOfs = 0;
        }
    }
}

void EvenPackedWords(RioCfg& cfg) {
    std::memset(cfg.PackedCfgData, 0, sizeof cfg.PackedCfgData);
}

void EvenCheckPattern(RioCfg& cfg) {
    cfg.CfgCheck = 0;
}

void EvenChecksum(RioCfg& cfg) {
    cfg.CfgSum = 0;
}

// Entries apply in this order, with the checksum last. Each entry is tagged with what a download
// does with its field, and GapSet selects entries by that tag.
constexpr ProjectFileGap Gaps[] = {
    {"unknown baud code", GapOnDownload::SentAsHeld, EvenUnknownBaud},
    {"unknown mode code", GapOnDownload::SentAsHeld, EvenUnknownModes},
    {"CfgForce without configuration words", GapOnDownload::SentAsHeld, EvenCfgForceWithoutWords},
    {"record of a slot without a BT module", GapOnDownload::SentAsHeld, EvenRecordsOfEmptySlots},
    {"offset of an unmapped direction", GapOnDownload::SentAsHeld, EvenUnmappedOffsets},
    {"bytes after the end of a text", GapOnDownload::SentAsHeld, EvenBytesAfterTexts},
    {"configuration offset of a module not packed", GapOnDownload::SentAsHeld,
     EvenOffsetsOfModulesNotPacked},
    {"reserved fields", GapOnDownload::SentAsHeld, EvenReservedFields},
    {"flag bits the tool does not use", GapOnDownload::SentAsHeld, EvenUnusedFlagBits},
    {"rack table bits the tool does not use", GapOnDownload::SentAsHeld, EvenUnusedRackTableBits},
    {"configuration word count", GapOnDownload::Refilled, EvenWordCount},
    {"configuration offset of a packed module", GapOnDownload::Refilled,
     EvenOffsetsOfPackedModules},
    {"packed configuration words", GapOnDownload::Refilled, EvenPackedWords},
    {"check pattern", GapOnDownload::Refilled, EvenCheckPattern},
    {"checksum", GapOnDownload::SummedWithGaps, EvenChecksum},
};

bool InSet(const ProjectFileGap& gap, GapSet set) {
    // SentAsHeld entries fall in All and OfPackedImages, and Refilled entries fall in All and
    // RefilledByDownload. SummedWithGaps falls in every set, because the checksum also covers the
    // fields a download sends as held.
    switch (set) {
    case GapSet::OfPackedImages:
        return gap.OnDownload != GapOnDownload::Refilled;
    case GapSet::RefilledByDownload:
        return gap.OnDownload != GapOnDownload::SentAsHeld;
    default:
        return true;
    }
}

} // namespace

std::span<const ProjectFileGap> ProjectFileGaps() {
    // The span views a static array, so it stays valid for the whole run.
    return Gaps;
}

void EvenOutProjectFileGaps(RioCfg& cfg, GapSet set) {
    for (const ProjectFileGap& gap : Gaps) {
        if (InSet(gap, set)) {
            gap.Even(cfg);
        }
    }
}
