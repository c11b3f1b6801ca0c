/*
 * Checks a model's derived tables against its image in three stages: rack masks, then mappings,
 * then occupancy. Every rack and BT mapping is laid onto per-word counters, which must not overlap
 * and must agree with InpUsed and OutUsed. Each stage returns the first breach it finds, and a
 * later stage runs only when the earlier ones passed. MakeEmptyModel returns a heap model put
 * through ClearModel.
 */
#include "ModelInvariants.h"

#include "Addressing.h"

#include <cstring>
#include <vector>

namespace {

// Holds one counter per word of every block, flattened as block * blockWords + word. Counters
// rather than flags, so that a second claim on the same word shows.
struct Occupancy {
    std::vector<int> inp = std::vector<int>(BlockCount * InpBlockWords, 0);
    std::vector<int> out = std::vector<int>(BlockCount * OutBlockWords, 0);
};

// Rejects a block beyond BlockCount or a range past its block's end. For example, offset 6 with
// length 4 in an 8-word block gives 10 > 8. Otherwise it counts each word and fails at the first
// word already claimed.
std::string AddRange(std::vector<int>& used, unsigned blockWords, unsigned block, unsigned offset,
                     unsigned length, const std::string& who) {
    if (block >= BlockCount) {
        return who + ": block " + std::to_string(block) + " out of range";
    }
    if (offset + length > blockWords) {
        return who + ": range runs past its block";
    }
    for (unsigned w = offset; w < offset + length; ++w) {
        if (used[block * blockWords + w]++) {
            return who + ": overlaps another range at block " + std::to_string(block) + " word " +
                   std::to_string(w);
        }
    }
    return "";
}

// Only mapped directions add a range. A failed input range returns before the output range is
// counted.
std::string CheckEntry(Occupancy& occ, const MapEntry& e, unsigned inpLen, unsigned outLen,
                       const std::string& who) {
    if (e.InpBlk != NotMapped) {
        std::string err =
            AddRange(occ.inp, InpBlockWords, e.InpBlk, e.InpOfs, inpLen, who + " input");
        if (!err.empty()) {
            return err;
        }
    }
    if (e.OutBlk != NotMapped) {
        return AddRange(occ.out, OutBlockWords, e.OutBlk, e.OutOfs, outLen, who + " output");
    }
    return "";
}

// Each rack has four partial-rack segments. A segment's expected mask is 0 for a zero RackTbl
// byte. Otherwise it is ModGrpMask of the segment's position g and the byte's end bits. The
// segment masks of one rack must be disjoint, and their union must equal RackGrpMask.
std::string CheckRacks(const RioConfigModel& m) {
    for (unsigned r = 0; r < RackCount; ++r) {
        unsigned unionMask = 0;
        for (unsigned g = 0; g < 4; ++g) {
            unsigned s = SegIndex(r, g);
            std::uint8_t b = m.Cfg.RackTbl[s];
            unsigned expect = b != 0 ? ModGrpMask(g, b & EndModGrpMask) : 0;
            if (m.SegGrpMask[s] != expect) {
                return "SegGrpMask[" + std::to_string(s) + "] does not match RackTbl";
            }
            // The overlap test comes before the union grows, so it compares against earlier
            // segments only.
            if (unionMask & expect) {
                return "partial racks of rack " + std::to_string(r) + " overlap";
            }
            unionMask |= expect;
        }
        if (m.RackGrpMask[r] != unionMask) {
            return "RackGrpMask[" + std::to_string(r) + "] is not the union of its partial racks";
        }
    }
    return "";
}

} // namespace

std::string CheckModelInvariants(const RioConfigModel& m) {
    std::string err = CheckRacks(m);
    if (!err.empty()) {
        return err;
    }
    // Racks and BT modules share one set of counters, so a rack range and a BT range may not
    // overlap each other either.
    Occupancy occ;
    for (unsigned r = 0; r < RackCount; ++r) {
        const MapEntry& e = m.Cfg.RackMapTbl[r];
        bool mapped = e.InpBlk != NotMapped || e.OutBlk != NotMapped;
        std::string who = "rack " + std::to_string(r);
        if (mapped && m.RackGrpMask[r] == 0) {
            return who + " is mapped but not configured";
        }
        // A rack takes RackWords in each mapped direction.
        err = CheckEntry(occ, e, RackWords, RackWords, who);
        if (!err.empty()) {
            return err;
        }
    }
    for (unsigned i = 0; i < BtCount; ++i) {
        const BtModRec& rec = m.Cfg.BtMod[i];
        const MapEntry& e = m.Cfg.BtMapTbl[i];
        std::string who = "BT module " + std::to_string(i);
        bool present = (rec.BtFlags & BtFlagPresent) != 0;
        // A present module must sit in an I/O group that is set in the group mask of its rack.
        if (present && !(m.RackGrpMask[BtRack(i)] & (1u << BtIoGroup(i)))) {
            return who + " sits in an I/O group no partial rack covers";
        }
        bool mapped = e.InpBlk != NotMapped || e.OutBlk != NotMapped;
        if (mapped && !present) {
            return who + " is mapped but not defined";
        }
        // Module ranges are the current lengths plus 2; for example, BtrLen 10 claims 12 input
        // words. Ranges laid out for older lengths therefore show up as overlaps or as occupancy
        // mismatches.
        err = CheckEntry(occ, e, rec.BtrLen + 2u, rec.BtwLen + 2u, who);
        if (!err.empty()) {
            return err;
        }
    }
    // Compares zero against nonzero only. Overlaps were rejected earlier, so every counter here is
    // 0 or 1.
    for (unsigned b = 0; b < BlockCount; ++b) {
        for (unsigned w = 0; w < InpBlockWords; ++w) {
            if ((m.InpUsed[b][w] != 0) != (occ.inp[b * InpBlockWords + w] != 0)) {
                return "InpUsed block " + std::to_string(b) + " word " + std::to_string(w) +
                       " differs from the mapped ranges";
            }
        }
        for (unsigned w = 0; w < OutBlockWords; ++w) {
            if ((m.OutUsed[b][w] != 0) != (occ.out[b * OutBlockWords + w] != 0)) {
                return "OutUsed block " + std::to_string(b) + " word " + std::to_string(w) +
                       " differs from the mapped ranges";
            }
        }
    }
    return "";
}

std::unique_ptr<RioConfigModel> MakeEmptyModel() {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    return model;
}
