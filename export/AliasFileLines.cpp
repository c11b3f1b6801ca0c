#include "AliasFileLines.h"

#include "Addressing.h"
#include "BtModTemplate.h"
#include "FormatText.h"

#include <algorithm>
#include <span>
#include <string>

namespace {

void PutLine(std::ostream& out, const std::string& line) {
    out << line << "\r\n";
}

// The common head of a module's alias names: prefix, rack, group, slot.
struct ModuleName {
    const char* Prefix;
    unsigned Rack, Group, Slot;
};

// An alias of a whole word or of one bit ("" = whole word).
void PutModuleAlias(std::ostream& out, const ModuleName& m, const char* suffix, const char* desc,
                    const CExpDlg& options, bool input, unsigned block, unsigned word,
                    const char* bit = "") {
    PutLine(out, FormatText("ALIAS,\"\",\"%sr%02og%us%u%s\",\"%s\",\"\",\"%s:%u:%s.Data[%u]%s\"",
                               m.Prefix, m.Rack, m.Group, m.Slot, suffix, desc,
                               options.BaseTag.c_str(), block, input ? "I" : "O", word, bit));
}

void PutComment(std::ostream& out, const CExpDlg& options, const std::string& text, unsigned word) {
    const char* tag = options.BaseTag.c_str();
    PutLine(out, FormatText("COMMENT,,%s:15:I,\"%s %s\",,\"%s:15:I.Data[%u]\"", tag,
                               options.AliasPrefix.c_str(), text.c_str(), tag, word));
}

const char* const CounterTexts[] = {
    "Receive  - Good Frames",         // 18
    "Receive  - Timeouts",            // 19
    "Receive  - CRC Errors",          // 20
    "Receive  - Noise",               // 21
    "Receive  - Aborts",              // 22
    "Transmit - Frames",              // 23
    "Receive  - Protocol Errors",     // 24
    "Protocol Error Type-Low/Arg-Hi", // 25
    "Error Rack,Mg-Low/BT Mod",       // 26
};

const char* const ScanTimeTexts[] = {
    "Scan Time Current (ms)", // 28
    "Scan Time Average (ms)", // 29
    "Scan Time Minimum (ms)", // 30
    "Scan Time Maximum (ms)", // 31
};

const char* const Telva2CounterTexts[] = {
    "UDP TX Count",                   // 35
    "UDP RX Count",                   // 36
    "UDP EthErr Ctr(Lo) Typ(Hi)",     // 37
    "UDP PrtErr Ctr(Lo) Typ/Slt(Hi)", // 38
};

// The update-time words of one block, from 40 + 10 n. A null text is a
// word without comment; "Reserved" is written as it stands.
struct UpdTimeWord {
    unsigned Offset;
    const char* Text; // with "%2u" for the block number, or "Reserved"
};

const UpdTimeWord UpdTimeWords[] = {
    {0, "CLX -> TELVA Slot %2u Upd Time (*100us, Avg)"},
    {1, "CLX -> TELVA Slot %2u Upd Time (*100us, Min)"},
    {2, "CLX -> TELVA Slot %2u Upd Time (*100us, Max)"},
    {3, "CLX -> TELVA Slot %2u Upd Time (*100us, Running Max)"},
    {5, "TELVA -> CLX Slot %2u Upd Time (*100us, Avg)"},
    {6, "TELVA -> CLX Slot %2u Upd Time (*100us, Min)"},
    {7, "TELVA -> CLX Slot %2u Upd Time (*100us, Max)"},
    {8, "TELVA -> CLX Slot %2u Upd Time (*100us, Running Max)"},
};

const UpdTimeWord Telva2UpdTimeWords[] = {
    {0, "CLX -> TELVA Slot %2u Upd Time (*100us, Avg)"},
    {1, "Reserved"},
    {2, "CLX -> TELVA Slot %2u Upd Time (*100us, Min)"},
    {3, "Reserved"},
    {4, "CLX -> TELVA Slot %2u Upd Time (*100us, Max)"},
    {5, "Reserved"},
    {6, "Reserved"},
    {7, "Reserved"},
    {8, "Reserved"},
    {9, "Reserved"},
};

void PutUpdTimeRun(std::ostream& out, const CExpDlg& options, unsigned block,
                   std::span<const UpdTimeWord> words) {
    for (const UpdTimeWord& w : words) {
        std::string text = FormatText(w.Text, block);
        PutComment(out, options, text, 40 + 10 * block + w.Offset);
    }
}

} // namespace

void WriteAliasHeader(std::ostream& out) {
    PutLine(out, "0.1");
    PutLine(out, "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER");
    PutLine(out, "");
}

void WriteRackAliases(const RioConfigModel& model, const CExpDlg& options, std::ostream& out) {
    const char* prefix = options.AliasPrefix.c_str();
    const char* tag = options.BaseTag.c_str();
    int lastRack = -1;
    for (unsigned seg = 0; seg < SegCount; ++seg) {
        std::uint8_t entry = model.Cfg.RackTbl[seg];
        if ((entry & SegPresent) == 0) {
            continue;
        }
        unsigned rack = SegRack(seg);
        const MapEntry& map = model.Cfg.RackMapTbl[rack];
        if (static_cast<int>(rack) != lastRack) {
            lastRack = static_cast<int>(rack);
            PutLine(out, FormatText("ALIAS,\"\",\"%sR%02o_STS\",\"Rack-%02o Status\",\"\","
                                       "\"%s:%u:I.Data[%u]\"",
                                       prefix, rack, rack, tag, map.InpBlk, map.InpOfs));
            if (!options.InputOnly) {
                PutLine(out, FormatText("ALIAS,\"\",\"%sR%02o_CTL\",\"Rack-%02o Control\",\"\","
                                           "\"%s:%u:O.Data[%u]\"",
                                           prefix, rack, rack, tag, map.OutBlk, map.OutOfs));
            }
        }
        unsigned endModGrp = entry & EndModGrpMask;
        for (unsigned g = 2 * SegModGrp(seg); g <= 2 * endModGrp + 1; ++g) {
            PutLine(out, FormatText("ALIAS,\"\",\"%sI%03o\",\"Rack-%02o Grp-%u Discrete Input\","
                                       "\"\",\"%s:%u:I.Data[%u]\"",
                                       prefix, rack * 8 + g, rack, g, tag, map.InpBlk,
                                       map.InpOfs + 2 + g));
            if (!options.InputOnly) {
                PutLine(out, FormatText("ALIAS,\"\",\"%sO%03o\",\"Rack-%02o Grp-%u Discrete "
                                           "Output\",\"\",\"%s:%u:O.Data[%u]\"",
                                           prefix, rack * 8 + g, rack, g, tag, map.OutBlk,
                                           map.OutOfs + 2 + g));
            }
        }
    }
}

void WriteBtModAliases(const RioConfigModel& model, unsigned btIndex, const BtModTemplate& tpl,
                       const CExpDlg& options, std::ostream& out) {
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    const MapEntry& map = model.Cfg.BtMapTbl[btIndex];
    const ModuleName m{options.AliasPrefix.c_str(), BtRack(btIndex), BtIoGroup(btIndex),
                       BtSlot(btIndex)};
    const bool manual = rec.Mode == BtModeManual;
    const unsigned inp = map.InpBlk;
    const unsigned outb = map.OutBlk;

    PutModuleAlias(out, m, "_BTR_STS", "0-7:BtrCtr, 8-10:BtrErrCde, 11:BTR.ER, 12:BTR.DN", options,
                   true, inp, map.InpOfs);
    PutModuleAlias(out, m, "_BTW_STS", "0-7:BtwCtr, 8-10:BtwErrCde, 11:BTW.ERR, 12:BTW.DN", options,
                   true, inp, map.InpOfs + 1u);
    if (manual) {
        PutModuleAlias(out, m, "_BTR_DN", "BTR Done Bit", options, true, inp, map.InpOfs, ".12");
        PutModuleAlias(out, m, "_BTW_DN", "BTW Done Bit", options, true, inp, map.InpOfs + 1u,
                       ".12");
    }
    PutModuleAlias(out, m, "_BTR_ER", "BTR Error Bit", options, true, inp, map.InpOfs, ".11");
    PutModuleAlias(out, m, "_BTW_ER", "BTW Error Bit", options, true, inp, map.InpOfs + 1u, ".11");
    // The module's own lengths decide, never more words than the template names.
    unsigned btrLen = std::min<unsigned>(rec.BtrLen, TplMaxWords);
    for (unsigned h = 0; h < btrLen; ++h) {
        const TplAlias& alias = tpl.AliasInp[h];
        if (alias.Name[0] != '\0') {
            std::string suffix = std::string("_BTR") + alias.Name;
            PutModuleAlias(out, m, suffix.c_str(), alias.Desc, options, true, inp,
                           map.InpOfs + 2u + h);
        }
    }
    if (options.InputOnly) {
        return;
    }
    PutModuleAlias(out, m, "_BTR_CTL", "0-5:BtrLen, 8:BTR.EN, 9:BTR.CONT/AutoInh", options, false,
                   outb, map.OutOfs);
    PutModuleAlias(out, m, "_BTW_CTL", "0-5:BtwLen, 8:BTW.EN, 9:BTW.CONT", options, false, outb,
                   map.OutOfs + 1u);
    if (manual) {
        PutModuleAlias(out, m, "_BTR_EN", "BTR Enable", options, false, outb, map.OutOfs, ".8");
        PutModuleAlias(out, m, "_BTW_EN", "BTW Enable", options, false, outb, map.OutOfs + 1u,
                       ".8");
        PutModuleAlias(out, m, "_BTR_CC", "BTR Continuous", options, false, outb, map.OutOfs, ".9");
        PutModuleAlias(out, m, "_BTW_CC", "BTW Continuous", options, false, outb, map.OutOfs + 1u,
                       ".9");
    } else {
        PutModuleAlias(out, m, "_BT_INH", "BT Inhibit", options, false, outb, map.OutOfs, ".9");
    }
    unsigned btwLen = std::min<unsigned>(rec.BtwLen, TplMaxWords);
    for (unsigned l = 0; l < btwLen; ++l) {
        const TplAlias& alias = tpl.AliasOut[l];
        if (alias.Name[0] != '\0') {
            std::string suffix = std::string("_BTW") + alias.Name;
            PutModuleAlias(out, m, suffix.c_str(), alias.Desc, options, false, outb,
                           map.OutOfs + 2u + l);
        }
    }
}

void WriteDiagnosticComments(const RioConfigModel& model, const CExpDlg& options, bool telva2,
                             std::ostream& out) {
    static const char* const RackRanges[] = {"00-03", "04-07", "10-13", "14-17", "20-23", "24-27",
                                             "30-33", "34-37", "40-43", "44-47", "50-53", "54-57",
                                             "60-63", "64-67", "70-73", "74-76"};
    unsigned word = 2;
    for (const char* range : RackRanges) {
        PutComment(out, options,
                   FormatText("Active Rack Table - Racks %s, Start Mod Group 0,2,4,6", range),
                   word++);
    }
    for (const char* text : CounterTexts) {
        PutComment(out, options, text, word++);
    }
    word = 28;
    for (const char* text : ScanTimeTexts) {
        PutComment(out, options, text, word++);
    }
    if (telva2) {
        word = 35;
        for (const char* text : Telva2CounterTexts) {
            PutComment(out, options, text, word++);
        }
        if (!options.InputOnly) {
            const char* tag = options.BaseTag.c_str();
            PutLine(out, FormatText("COMMENT,,%s:15:O,\"%s Zero Diagnostic Counters on bit 0 "
                                       "transition to 1\",,\"%s:15:O.Data[0]\"",
                                       tag, options.AliasPrefix.c_str(), tag));
        }
    }
    for (unsigned block = 0; block <= BlockCount; ++block) {
        if (block < BlockCount && !model.BlockInUse[block]) {
            continue;
        }
        if (telva2) {
            PutUpdTimeRun(out, options, block, Telva2UpdTimeWords);
        } else {
            PutUpdTimeRun(out, options, block, UpdTimeWords);
        }
    }
}
