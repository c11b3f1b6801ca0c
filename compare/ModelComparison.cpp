/*
 * Compares two project models and lists what differs, with before as the old side and after as the
 * new side. CompareModels appends, in order: module settings, racks and partial racks, BT module
 * records with their configuration words and decoded parameters, then the mappings of items both
 * sides have. CompareScannedNetwork checks only baud and racks. BT parameters are decoded with
 * templates from the shared TemplateCache, looked up by module type. Entries within each group
 * follow rack or BT index order, so the same two models always give the same list.
 */
#include "ModelComparison.h"

#include "Addressing.h"
#include "BtModTemplate.h"
#include "CodeTexts.h"
#include "ParmCodec.h"
#include "RioConfigModel.h"
#include "TemplateCache.h"
#include "TreeLabels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The item name that every module-level difference carries.
constexpr const char* RootItem = "RIO Config";

// Names taken over from a module image need not be NUL-terminated.
std::string FieldText(const char* field, std::size_t width) {
    // strnlen bounds the read at width, so a field filled to its end without a NUL yields exactly
    // width characters.
    return std::string(field, strnlen(field, width));
}

// The fixed-width code texts without their padding.
std::string Trimmed(const char* text) {
    std::string trimmed = text;
    // All-blank input ends as "": the first erase clears it, and the second erases from npos + 1,
    // which is 0.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return trimmed;
}

std::string Hex4(std::uint16_t word) {
    static const char digits[] = "0123456789abcdef";
    // Always six characters; for example 0x1a2b gives "0x1a2b" and 0x00f0 gives "0x00f0". The
    // array has no terminator, hence the explicit length below.
    const char text[] = {'0',
                         'x',
                         digits[word >> 12],
                         digits[(word >> 8) & 0xF],
                         digits[(word >> 4) & 0xF],
                         digits[word & 0xF]};
    return std::string(text, sizeof text);
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

void AddChanged(ModelDifferences& list, DifferenceGroup group, const std::string& item,
                const std::string& field, const std::string& before, const std::string& after,
                bool isText = false) {
    // Equal values add nothing, so callers can pass every field and only the changed ones appear.
    if (before != after) {
        list.push_back({group, DifferenceKind::Changed, item, field, before, after, isText});
    }
}

// Module: name, baud, LED debug mode. Unknown baud codes all read "????"
// and count as one, as the project file keeps them.

void AddBaudDifference(const RioConfigModel& a, const RioConfigModel& b, ModelDifferences& list) {
    AddChanged(list, DifferenceGroup::Module, RootItem, "baud", Trimmed(BaudText(a.Cfg.BaudCode)),
               Trimmed(BaudText(b.Cfg.BaudCode)));
}

void AddModuleDifferences(const RioConfigModel& a, const RioConfigModel& b,
                          ModelDifferences& list) {
    AddChanged(list, DifferenceGroup::Module, RootItem, "name",
               FieldText(a.Cfg.TelvaName, NameChars), FieldText(b.Cfg.TelvaName, NameChars), true);
    AddBaudDifference(a, b, list);
    AddChanged(list, DifferenceGroup::Module, RootItem, "LED debug mode",
               OnOff(a.Cfg.CfgFlags & CfgFlagLedDebugMode),
               OnOff(b.Cfg.CfgFlags & CfgFlagLedDebugMode));
}

// Racks: a rack is on the network while any of its four RackTbl bytes
// starts a partial rack.

bool HasRack(const RioConfigModel& model, unsigned rack) {
    const std::uint8_t* bytes = &model.Cfg.RackTbl[SegIndex(rack, 0)];
    // Any nonzero byte among the four counts, whether or not it has the SegPresent bit.
    return (bytes[0] | bytes[1] | bytes[2] | bytes[3]) != 0;
}

std::string PartialRackRange(const RioConfigModel& model, unsigned segIndex) {
    // The range runs from the segment's own module group to the end group kept in the byte's low
    // bits.
    return IoGroupRange(SegModGrp(segIndex), model.Cfg.RackTbl[segIndex] & EndModGrpMask);
}

void AddWholeRack(const RioConfigModel& model, unsigned rack, DifferenceKind kind,
                  ModelDifferences& list) {
    const std::string item = RackName(rack);
    // One entry for the rack as a whole, with no field or value, then one entry per partial rack
    // it holds.
    list.push_back({DifferenceGroup::Racks, kind, item, "", "", ""});
    for (unsigned m = 0; m < 4; ++m) {
        const unsigned s = SegIndex(rack, m);
        if (model.Cfg.RackTbl[s] == 0) {
            continue;
        }
        const std::string range = PartialRackRange(model, s);
        const bool added = kind == DifferenceKind::Added;
        // The range goes on the side where the rack exists: New when added, Old when removed.
        list.push_back({DifferenceGroup::Racks, kind, item, "partial rack", added ? "" : range,
                        added ? range : ""});
    }
}

void AddPartialRackDifferences(const RioConfigModel& a, const RioConfigModel& b, unsigned rack,
                               ModelDifferences& list) {
    const std::string item = RackName(rack);
    for (unsigned m = 0; m < 4; ++m) {
        const unsigned s = SegIndex(rack, m);
        // Presence here is any nonzero byte, matching HasRack.
        const bool inA = a.Cfg.RackTbl[s] != 0;
        const bool inB = b.Cfg.RackTbl[s] != 0;
        if (inA && inB) {
            AddChanged(list, DifferenceGroup::Racks, item, "partial rack", PartialRackRange(a, s),
                       PartialRackRange(b, s));
        } else if (inA) {
            list.push_back({DifferenceGroup::Racks, DifferenceKind::Removed, item, "partial rack",
                            PartialRackRange(a, s), ""});
        } else if (inB) {
            list.push_back({DifferenceGroup::Racks, DifferenceKind::Added, item, "partial rack", "",
                            PartialRackRange(b, s)});
        }
    }
}

void AddRackDifferences(const RioConfigModel& a, const RioConfigModel& b, ModelDifferences& list) {
    // A rack on both sides is compared partial rack by partial rack; a rack on one side only is
    // listed whole, from the side that has it.
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        const bool inA = HasRack(a, rack);
        const bool inB = HasRack(b, rack);
        if (inA && inB) {
            AddPartialRackDifferences(a, b, rack, list);
        } else if (inA) {
            AddWholeRack(a, rack, DifferenceKind::Removed, list);
        } else if (inB) {
            AddWholeRack(b, rack, DifferenceKind::Added, list);
        }
    }
}

// BT modules.

// The configuration words that count: those a project file keeps, the
// first CfgLen words of a module in Auto mode.
unsigned KeptWordCount(const BtModRec& rec) {
    // Other modes keep no words. In Auto mode the count is CfgLen capped at CfgWordsPerModule, so
    // a larger CfgLen compares only the first CfgWordsPerModule words.
    return rec.Mode == BtModeAuto ? std::min<unsigned>(rec.CfgLen, CfgWordsPerModule) : 0;
}

bool HasCfgForce(const BtModRec& rec) {
    // The force flag counts only when there is configuration to force; with CfgLen 0 it reads as
    // off either way.
    return rec.CfgLen != 0 && (rec.BtFlags & BtFlagCfgForce) != 0;
}

bool KeptWordsDiffer(const RioConfigModel& a, const RioConfigModel& b, unsigned bt) {
    const unsigned countA = KeptWordCount(a.Cfg.BtMod[bt]);
    const unsigned countB = KeptWordCount(b.Cfg.BtMod[bt]);
    // Different counts differ without looking at the words. Equal counts compare just that many
    // words, so two modules that keep none are equal.
    return countA != countB ||
           std::memcmp(a.CfgDataTbl[bt], b.CfgDataTbl[bt], countA * sizeof(std::uint16_t)) != 0;
}

// The module's words as its parameters read them: the kept words, zero beyond.
void KeptWords(const RioConfigModel& model, unsigned bt, CfgWords& words) {
    // Zeroes the words first, so a parameter reaching past the kept words decodes the same on both
    // sides.
    std::memset(words, 0, sizeof words);
    std::memcpy(words, model.CfgDataTbl[bt],
                KeptWordCount(model.Cfg.BtMod[bt]) * sizeof(std::uint16_t));
}

std::string WordText(const RioConfigModel& model, unsigned bt, unsigned w) {
    if (w >= KeptWordCount(model.Cfg.BtMod[bt])) {
        // A word beyond this side's kept count reads "none"; with 3 words against 5, words 3 and 4
        // show as "none -> 0x....".
        return "none";
    }
    return Hex4(model.CfgDataTbl[bt][w]);
}

void AddWordDifferences(const RioConfigModel& a, const RioConfigModel& b, unsigned bt,
                        const std::string& item, ModelDifferences& list) {
    // Runs to the longer side's count, so words that only one side keeps appear too.
    const unsigned count = std::max(KeptWordCount(a.Cfg.BtMod[bt]), KeptWordCount(b.Cfg.BtMod[bt]));
    for (unsigned w = 0; w < count; ++w) {
        AddChanged(list, DifferenceGroup::BtModules, item,
                   "configuration word " + std::to_string(w), WordText(a, bt, w),
                   WordText(b, bt, w));
    }
}

// The fields a user reads, without reserved bytes, packing offsets and the
// bytes after the type's end.
bool SameRecord(const BtModRec& ra, const BtModRec& rb) {
    return std::strncmp(ra.Type, rb.Type, TypeChars) == 0 && ra.Mode == rb.Mode &&
           ra.BtrLen == rb.BtrLen && ra.BtwLen == rb.BtwLen && ra.BtrTme == rb.BtrTme &&
           ra.BtwTme == rb.BtwTme && ra.CfgLen == rb.CfgLen && HasCfgForce(ra) == HasCfgForce(rb);
}

void AddRecordDifferences(const RioConfigModel& a, const RioConfigModel& b, unsigned bt,
                          ModelDifferences& list) {
    const BtModRec& ra = a.Cfg.BtMod[bt];
    const BtModRec& rb = b.Cfg.BtMod[bt];
    const bool wordsDiffer = KeptWordsDiffer(a, b, bt);
    // Nothing is listed when the fields the user reads and the kept words all match.
    if (!wordsDiffer && SameRecord(ra, rb)) {
        return;
    }
    const std::string item = SlotName(bt);
    const auto group = DifferenceGroup::BtModules;
    // Every field goes through AddChanged, so only the differing ones make entries, in this fixed
    // order; Type is quoted as user text.
    AddChanged(list, group, item, "Type", FieldText(ra.Type, TypeChars),
               FieldText(rb.Type, TypeChars), true);
    AddChanged(list, group, item, "Mode", Trimmed(ModeText(ra.Mode)), Trimmed(ModeText(rb.Mode)));
    AddChanged(list, group, item, "BtrLen", std::to_string(ra.BtrLen), std::to_string(rb.BtrLen));
    AddChanged(list, group, item, "BtwLen", std::to_string(ra.BtwLen), std::to_string(rb.BtwLen));
    AddChanged(list, group, item, "BtrTme", std::to_string(ra.BtrTme), std::to_string(rb.BtrTme));
    AddChanged(list, group, item, "BtwTme", std::to_string(ra.BtwTme), std::to_string(rb.BtwTme));
    AddChanged(list, group, item, "CfgLen", std::to_string(ra.CfgLen), std::to_string(rb.CfgLen));
    AddChanged(list, group, item, "CfgForce", OnOff(HasCfgForce(ra)), OnOff(HasCfgForce(rb)));
    if (wordsDiffer) {
        AddWordDifferences(a, b, bt, item, list);
    }
}

// What a parameter's control would show; a selection list whose field
// matches no choice shows the field's value. isChoice: the text is a choice's.
std::string ParmValueText(const BtModParm& parm, const CfgWords& words, bool& isChoice) {
    const ParmControl control = DecodeParm(parm, words);
    // isChoice is true only for a selection list whose decoded choice index is not negative.
    isChoice = parm.Kind == ParmKindSelect && control.Choice >= 0;
    if (parm.Kind != ParmKindSelect) {
        return control.Text;
    }
    if (isChoice) {
        return FieldText(parm.Choices[control.Choice].Text, SelectTextChars);
    }
    // Example: a selection field holding 7 that matches no choice reads "no choice for 7".
    return "no choice for " + std::to_string(ParmFieldValue(parm, words));
}

// Only the parameter's own bits (and a BCD sign's bit) decide its value.
bool ParmBitsDiffer(const BtModParm& parm, const CfgWords& a, const CfgWords& b) {
    // Bits outside the field do not count, so words that differ need not give a parameter that
    // differs.
    if (ParmFieldValue(parm, a) != ParmFieldValue(parm, b)) {
        return true;
    }
    // For a signed BCD parameter, the sign bit at SgnOfs and SgnShift also counts when the field
    // values match.
    return parm.Kind == ParmKindBcdSgn &&
           (((a[parm.SgnOfs] ^ b[parm.SgnOfs]) >> parm.SgnShift) & 1) != 0;
}

// A parameter difference tagged with its BT index, so it can be merged into the list at its
// module.
struct ParmDifference {
    unsigned Bt;
    ModelDifference Difference;
};

void AddParmDifferences(const RioConfigModel& a, const RioConfigModel& b, unsigned bt,
                        const BtModTemplate& tpl, std::vector<ParmDifference>& found) {
    CfgWords wordsA;
    CfgWords wordsB;
    KeptWords(a, bt, wordsA);
    KeptWords(b, bt, wordsB);
    // Parameters past TplMaxParms are never read, whatever ParmCount says.
    const unsigned count = std::min<unsigned>(tpl.ParmCount, TplMaxParms);
    for (unsigned p = 0; p < count; ++p) {
        const BtModParm& parm = tpl.Parms[p];
        if (!ParmBitsDiffer(parm, wordsA, wordsB)) {
            continue;
        }
        bool choiceBefore = false;
        bool choiceAfter = false;
        std::string before = ParmValueText(parm, wordsA, choiceBefore);
        std::string after = ParmValueText(parm, wordsB, choiceAfter);
        // Bits that differ but decode to the same text are not reported.
        if (before == after) {
            continue;
        }
        const std::string field = "parameter '" + FieldText(parm.Desc, ParmDescChars) + "'";
        // Quoted only when both sides are choice texts; a number or a "no choice for" text stays
        // bare.
        found.push_back({bt,
                         {DifferenceGroup::BtModules, DifferenceKind::Changed, SlotName(bt), field,
                          std::move(before), std::move(after), choiceBefore && choiceAfter}});
    }
}

// Decodes the parameters of every module present in both projects with the
// same type whose kept words differ, in BtIndex order. A module that keeps
// no words on one side has no values there to decode: its words alone tell
// the difference.
std::vector<ParmDifference> ParameterDifferences(const RioConfigModel& a, const RioConfigModel& b,
                                                 const std::string& templatesDir,
                                                 TemplateCache& templates) {
    std::vector<ParmDifference> found;
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (!IsBtPresent(a, bt) || !IsBtPresent(b, bt) ||
            std::strncmp(a.Cfg.BtMod[bt].Type, b.Cfg.BtMod[bt].Type, TypeChars) != 0 ||
            KeptWordCount(a.Cfg.BtMod[bt]) == 0 || KeptWordCount(b.Cfg.BtMod[bt]) == 0 ||
            !KeptWordsDiffer(a, b, bt)) {
            continue;
        }
        // The type is taken from a; the check above made both sides' types equal. Without a
        // template no parameter entries are made, and the word entries from AddRecordDifferences
        // stand alone.
        const TemplateLookup tpl =
            templates.Find(templatesDir, FieldText(a.Cfg.BtMod[bt].Type, TypeChars));
        if (tpl.Template) {
            AddParmDifferences(a, b, bt, *tpl.Template, found);
        }
    }
    return found;
}

void AddBtModuleDifferences(const RioConfigModel& a, const RioConfigModel& b,
                            const std::string& templatesDir, TemplateCache& templates,
                            ModelDifferences& list) {
    const std::vector<ParmDifference> parms = ParameterDifferences(a, b, templatesDir, templates);
    // parms is in ascending BT index order, so a single cursor moving with bt places each module's
    // parameter entries right after its record and word entries.
    std::size_t nextParm = 0;
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        const bool inA = IsBtPresent(a, bt);
        const bool inB = IsBtPresent(b, bt);
        if (inA && inB) {
            AddRecordDifferences(a, b, bt, list);
        } else if (inA) {
            // The removed module's type is the value shown, quoted as user text.
            list.push_back({DifferenceGroup::BtModules, DifferenceKind::Removed, SlotName(bt), "",
                            FieldText(a.Cfg.BtMod[bt].Type, TypeChars), "", true});
        } else if (inB) {
            list.push_back({DifferenceGroup::BtModules, DifferenceKind::Added, SlotName(bt), "", "",
                            FieldText(b.Cfg.BtMod[bt].Type, TypeChars), true});
        }
        for (; nextParm < parms.size() && parms[nextParm].Bt == bt; ++nextParm) {
            list.push_back(parms[nextParm].Difference);
        }
    }
}

// Mappings of the racks and BT modules in both projects; an offset counts
// only while its block is mapped.

bool SameInput(const MapEntry& x, const MapEntry& y) {
    // The offset is compared only while the block is mapped, so two unmapped entries with
    // different leftover offsets are equal.
    return x.InpBlk == y.InpBlk && (x.InpBlk == NotMapped || x.InpOfs == y.InpOfs);
}

bool SameOutput(const MapEntry& x, const MapEntry& y) {
    return x.OutBlk == y.OutBlk && (x.OutBlk == NotMapped || x.OutOfs == y.OutOfs);
}

// Named only when it moved: most items of a large project did not.
void AddMapDifference(const MapEntry& x, const MapEntry& y, bool isRack, unsigned index,
                      ModelDifferences& list) {
    if (SameInput(x, y) && SameOutput(x, y)) {
        return;
    }
    const std::string item = isRack ? RackName(index) : SlotName(index);
    if (!SameInput(x, y)) {
        list.push_back({DifferenceGroup::Mappings, DifferenceKind::Changed, item, "input",
                        InputMapText(x), InputMapText(y)});
    }
    if (!SameOutput(x, y)) {
        list.push_back({DifferenceGroup::Mappings, DifferenceKind::Changed, item, "output",
                        OutputMapText(x), OutputMapText(y)});
    }
}

void AddMappingDifferences(const RioConfigModel& a, const RioConfigModel& b,
                           ModelDifferences& list) {
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        // Only racks both sides have; an added or removed rack is already listed in the Racks
        // group.
        if (HasRack(a, rack) && HasRack(b, rack)) {
            AddMapDifference(a.Cfg.RackMapTbl[rack], b.Cfg.RackMapTbl[rack], true, rack, list);
        }
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (IsBtPresent(a, bt) && IsBtPresent(b, bt)) {
            AddMapDifference(a.Cfg.BtMapTbl[bt], b.Cfg.BtMapTbl[bt], false, bt, list);
        }
    }
}

} // namespace

ModelDifferences CompareModels(const RioConfigModel& before, const RioConfigModel& after,
                               const std::string& templatesDir, TemplateCache& templates) {
    ModelDifferences list;
    // The order of these calls fixes the order of the list and of its printed lines.
    AddModuleDifferences(before, after, list);
    AddRackDifferences(before, after, list);
    AddBtModuleDifferences(before, after, templatesDir, templates, list);
    AddMappingDifferences(before, after, list);
    return list;
}

ModelDifferences CompareScannedNetwork(const RioConfigModel& project, const RioConfigModel& heard) {
    ModelDifferences list;
    // Only baud and racks are compared; BT modules and mappings are not checked against the heard
    // network.
    AddBaudDifference(project, heard, list);
    AddRackDifferences(project, heard, list);
    return list;
}
