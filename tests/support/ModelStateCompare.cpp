/*
 * Compares or hashes models over the fields a user edits. Both functions first pass the image
 * through EditedPart, which zeroes the fields a download fills in. Models that differ only in
 * those fields therefore compare equal and hash alike. ModelStateDifference walks a fixed list of
 * fields and names the first one that differs. ModelStateDigest feeds the cleared image and the
 * derived tables into one 64-bit FNV-1a hash.
 */
#include "ModelStateCompare.h"

#include <cstring>
#include <memory>

namespace {

// The image with its download-only fields cleared.
std::unique_ptr<RioCfg> EditedPart(const RioCfg& cfg) {
    // Works on a heap copy, so the caller's image stays untouched.
    auto copy = std::make_unique<RioCfg>(cfg);
    for (BtModRec& rec : copy->BtMod) {
        rec.CfgDataOfs = 0;
    }
    copy->CfgWordCount = 0;
    copy->CfgCheck = 0;
    copy->CfgSum = 0;
    std::memset(copy->PackedCfgData, 0, sizeof copy->PackedCfgData);
    return copy;
}

std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // This is one FNV-1a step: xor the byte in, then multiply by the 64-bit FNV prime. Passing
        // the returned hash into the next call continues one hash across buffers, so the order of
        // the calls changes the result.
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string ModelStateDifference(const RioConfigModel& a, const RioConfigModel& b) {
    const auto cfgA = EditedPart(a.Cfg);
    const auto cfgB = EditedPart(b.Cfg);
    struct Field {
        const char* Name;
        const void* A;
        const void* B;
        std::size_t Size;
    };
    // Each field is compared byte by byte with memcmp, so bytes after a text's terminator count
    // too. The order of this list decides which name is reported when several fields differ.
    const Field fields[] = {
        {"Cfg.BtMod", cfgA->BtMod, cfgB->BtMod, sizeof cfgA->BtMod},
        {"Cfg.BtMapTbl", cfgA->BtMapTbl, cfgB->BtMapTbl, sizeof cfgA->BtMapTbl},
        {"Cfg.RackMapTbl", cfgA->RackMapTbl, cfgB->RackMapTbl, sizeof cfgA->RackMapTbl},
        {"Cfg.RackTbl", cfgA->RackTbl, cfgB->RackTbl, sizeof cfgA->RackTbl},
        {"Cfg.BaudCode", &cfgA->BaudCode, &cfgB->BaudCode, sizeof cfgA->BaudCode},
        {"Cfg.Reserved1", &cfgA->Reserved1, &cfgB->Reserved1, sizeof cfgA->Reserved1},
        {"Cfg.CfgFlags", &cfgA->CfgFlags, &cfgB->CfgFlags, sizeof cfgA->CfgFlags},
        {"Cfg.TelvaName", cfgA->TelvaName, cfgB->TelvaName, sizeof cfgA->TelvaName},
        {"Cfg.Reserved2", &cfgA->Reserved2, &cfgB->Reserved2, sizeof cfgA->Reserved2},
        {"CfgDataTbl", a.CfgDataTbl, b.CfgDataTbl, sizeof a.CfgDataTbl},
        {"RackGrpMask", a.RackGrpMask, b.RackGrpMask, sizeof a.RackGrpMask},
        {"SegGrpMask", a.SegGrpMask, b.SegGrpMask, sizeof a.SegGrpMask},
        {"InpUsed", a.InpUsed, b.InpUsed, sizeof a.InpUsed},
        {"OutUsed", a.OutUsed, b.OutUsed, sizeof a.OutUsed},
    };
    for (const Field& field : fields) {
        if (std::memcmp(field.A, field.B, field.Size) != 0) {
            return field.Name;
        }
    }
    return "";
}

std::uint64_t ModelStateDigest(const RioConfigModel& model) {
    const auto cfg = EditedPart(model.Cfg);
    // This is the FNV-1a 64-bit offset basis. Equal digests make equal states likely but do not
    // prove it.
    std::uint64_t hash = 14695981039346656037ull;
    hash = Fnv(hash, cfg.get(), sizeof *cfg);
    hash = Fnv(hash, model.CfgDataTbl, sizeof model.CfgDataTbl);
    hash = Fnv(hash, model.RackGrpMask, sizeof model.RackGrpMask);
    hash = Fnv(hash, model.SegGrpMask, sizeof model.SegGrpMask);
    hash = Fnv(hash, model.InpUsed, sizeof model.InpUsed);
    hash = Fnv(hash, model.OutUsed, sizeof model.OutUsed);
    return hash;
}
