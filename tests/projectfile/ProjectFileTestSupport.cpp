/*
 * Builds and compares RioConfigModel values for the project-file tests. ReadFixture loads a
 * fixture's raw bytes from the PROJECTFILE_FIXTURES folder. ModelDifference compares two models
 * table by table with memcmp and returns the name of the first table that differs. MapRack and
 * MapBt first mark a range with MarkRange and then store the matching map entry; DefineBt fills a
 * module record and sets its present flag. MakeExampleModel combines them: it adds racks, defines
 * one module, maps the racks and the module, and calls ComputeBlocksInUse only after all mapping
 * is done.
 */
#include "ProjectFileTestSupport.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"

#include <cstring>
#include <fstream>
#include <sstream>

std::string ReadFixture(const std::string& name) {
    // Binary mode lets CR LF line ends reach the caller unchanged. A fixture that cannot be opened
    // yields an empty string, so the comparing test fails instead of throwing.
    std::ifstream in(std::string(PROJECTFILE_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ModelDifference(const RioConfigModel& a, const RioConfigModel& b) {
    // Module records are checked one by one before the whole Cfg so that a difference there is
    // reported with its index, e.g. "BtMod[5]". The Cfg check below would also catch it, but less
    // precisely.
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (std::memcmp(&a.Cfg.BtMod[bt], &b.Cfg.BtMod[bt], sizeof(BtModRec)) != 0) {
            return "BtMod[" + std::to_string(bt) + "]";
        }
    }
    // The rest of Cfg is compared as raw bytes, so any byte that differs counts, not only the
    // named fields.
    if (std::memcmp(&a.Cfg, &b.Cfg, sizeof a.Cfg) != 0) {
        return "Cfg";
    }
    if (std::memcmp(a.CfgDataTbl, b.CfgDataTbl, sizeof a.CfgDataTbl) != 0) {
        return "CfgDataTbl";
    }
    if (std::memcmp(a.RackGrpMask, b.RackGrpMask, sizeof a.RackGrpMask) != 0 ||
        std::memcmp(a.SegGrpMask, b.SegGrpMask, sizeof a.SegGrpMask) != 0) {
        return "group masks";
    }
    if (std::memcmp(a.InpUsed, b.InpUsed, sizeof a.InpUsed) != 0 ||
        std::memcmp(a.OutUsed, b.OutUsed, sizeof a.OutUsed) != 0) {
        return "occupancy";
    }
    if (std::memcmp(a.BlockInUse, b.BlockInUse, sizeof a.BlockInUse) != 0) {
        return "BlockInUse";
    }
    // An empty string means every compared table matched.
    return "";
}

void MapRack(RioConfigModel& model, unsigned rack, unsigned inpBlk, unsigned inpOfs,
             unsigned outBlk, unsigned outOfs) {
    // Both directions use the fixed RackWords length. The ranges are marked before the entry is
    // stored.
    MarkRange(model, Dir::Input, RackWords, inpBlk, inpOfs);
    MarkRange(model, Dir::Output, RackWords, outBlk, outOfs);
    // Block and offset are narrowed to uint8_t, so a value above 255 would wrap.
    model.Cfg.RackMapTbl[rack] =
        MapEntry{static_cast<std::uint8_t>(inpBlk), static_cast<std::uint8_t>(inpOfs),
                 static_cast<std::uint8_t>(outBlk), static_cast<std::uint8_t>(outOfs)};
}

void MapBt(RioConfigModel& model, unsigned bt, unsigned inpBlk, unsigned inpOfs, unsigned outBlk,
           unsigned outOfs) {
    // The lengths come from the module record through BtInpLen/BtOutLen, so DefineBt must run for
    // the slot before MapBt.
    const BtModRec& rec = model.Cfg.BtMod[bt];
    MarkRange(model, Dir::Input, BtInpLen(rec), inpBlk, inpOfs);
    MarkRange(model, Dir::Output, BtOutLen(rec), outBlk, outOfs);
    model.Cfg.BtMapTbl[bt] =
        MapEntry{static_cast<std::uint8_t>(inpBlk), static_cast<std::uint8_t>(inpOfs),
                 static_cast<std::uint8_t>(outBlk), static_cast<std::uint8_t>(outOfs)};
}

void DefineBt(RioConfigModel& model, unsigned bt, const char* type, std::uint8_t mode,
              unsigned btrLen, unsigned btwLen) {
    BtModRec& rec = model.Cfg.BtMod[bt];
    // strncpy copies at most TypeChars-1 characters and zero-fills up to that count, so the last
    // byte of Type is never written here.
    std::strncpy(rec.Type, type, TypeChars - 1);
    rec.Mode = mode;
    rec.BtrLen = static_cast<std::uint8_t>(btrLen);
    rec.BtwLen = static_cast<std::uint8_t>(btwLen);
    // OR keeps any flags already set on the record.
    rec.BtFlags |= BtFlagPresent;
}

std::unique_ptr<RioConfigModel> MakeExampleModel() {
    auto m = MakeEmptyModel();
    NullNotifications quiet;
    std::strcpy(m->Cfg.TelvaName, "Press 4");
    m->Cfg.CfgFlags = CfgFlagLedDebugMode;
    AddRack(*m, 1, 0, 3, quiet);
    AddRack(*m, 2, 0, 1, quiet);
    AddRack(*m, 2, 3, 3, quiet);
    // Rack 1, module group 2, slot 0. Rack 1 was added with groups 0 to 3, so group 2 exists.
    unsigned bt = BtIndex(1, 2, 0);
    DefineBt(*m, bt, "IFE16", BtModeAuto, 20, 13);
    BtModRec& rec = m->Cfg.BtMod[bt];
    rec.BtrTme = 100;
    rec.BtwTme = 1000;
    rec.CfgLen = 3;
    // Three words, matching CfgLen = 3.
    m->CfgDataTbl[bt][0] = 0x0001;
    m->CfgDataTbl[bt][1] = 0x0000;
    m->CfgDataTbl[bt][2] = 0x7fff;
    // Within block 0 of each direction, rack 1 is placed at offset 0, rack 2 at offset 10 and the
    // module at offset 20.
    MapRack(*m, 1, 0, 0, 0, 0);
    MapRack(*m, 2, 0, 10, 0, 10);
    MapBt(*m, bt, 0, 20, 0, 20);
    // This runs last so that it sees every range marked by the mapping calls above.
    ComputeBlocksInUse(*m);
    return m;
}
