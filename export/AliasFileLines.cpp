#include "AliasFileLines.h"

#include "Addressing.h"
#include "AliasNames.h"
#include "BtModTemplate.h"
#include "FormatText.h"

#include <span>
#include <string>

namespace {

void PutLine(std::ostream& out, const std::string& line) {
    out << line << "\r\n";
}

void PutAlias(std::ostream& out, const WordAlias& alias, const std::string& address,
              const char* bit = "") {
    PutLine(out, FormatText("ALIAS,\"\",\"%s\",\"%s\",\"\",\"%s%s\"", alias.Name.c_str(),
                            alias.Desc.c_str(), address.c_str(), bit));
}

void PutRackAlias(std::ostream& out, const RioConfigModel& model, unsigned rack,
                  const CExpDlg& options, Dir dir, unsigned block, unsigned offset, unsigned word) {
    PutAlias(out, RackWordAlias(model, rack, dir, word, options.AliasPrefix),
             ControllerAddress(options.BaseTag, dir, block, offset + word));
}

// One direction of a BT module: its range and what names its words.
struct BtWords {
    const RioConfigModel& Model;
    unsigned BtIndex;
    const BtModTemplate& Tpl;
    const CExpDlg& Options;
    Dir Direction;
    unsigned Block;
    unsigned Offset;

    std::string Address(unsigned word) const {
        return ControllerAddress(Options.BaseTag, Direction, Block, Offset + word);
    }
};

void PutWord(std::ostream& out, const BtWords& w, unsigned word) {
    PutAlias(out, BtWordAlias(w.Model, w.BtIndex, w.Direction, word, w.Tpl, w.Options.AliasPrefix),
             w.Address(word));
}

// A bit of a status or control word has an alias of its own.
void PutBit(std::ostream& out, const BtWords& w, unsigned word, const char* suffix,
            const char* desc, const char* bit) {
    PutAlias(out, WordAlias{BtAliasStem(w.Options.AliasPrefix, w.BtIndex) + suffix, desc},
             w.Address(word), bit);
}

// The data words that the template names.
void PutDataWords(std::ostream& out, const BtWords& w, unsigned length) {
    for (unsigned data = 0; data < length; ++data) {
        WordAlias alias =
            BtWordAlias(w.Model, w.BtIndex, w.Direction, 2 + data, w.Tpl, w.Options.AliasPrefix);
        if (!alias.Name.empty()) {
            PutAlias(out, alias, w.Address(2 + data));
        }
    }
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
            PutRackAlias(out, model, rack, options, Dir::Input, map.InpBlk, map.InpOfs, 0);
            if (!options.InputOnly) {
                PutRackAlias(out, model, rack, options, Dir::Output, map.OutBlk, map.OutOfs, 0);
            }
        }
        unsigned endModGrp = entry & EndModGrpMask;
        for (unsigned g = 2 * SegModGrp(seg); g <= 2 * endModGrp + 1; ++g) {
            PutRackAlias(out, model, rack, options, Dir::Input, map.InpBlk, map.InpOfs, 2 + g);
            if (!options.InputOnly) {
                PutRackAlias(out, model, rack, options, Dir::Output, map.OutBlk, map.OutOfs, 2 + g);
            }
        }
    }
}

void WriteBtModAliases(const RioConfigModel& model, unsigned btIndex, const BtModTemplate& tpl,
                       const CExpDlg& options, std::ostream& out) {
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    const MapEntry& map = model.Cfg.BtMapTbl[btIndex];
    const BtWords in{model, btIndex, tpl, options, Dir::Input, map.InpBlk, map.InpOfs};
    const BtWords outw{model, btIndex, tpl, options, Dir::Output, map.OutBlk, map.OutOfs};
    const bool manual = rec.Mode == BtModeManual;

    PutWord(out, in, 0);
    PutWord(out, in, 1);
    if (manual) {
        PutBit(out, in, 0, "_BTR_DN", "BTR Done Bit", ".12");
        PutBit(out, in, 1, "_BTW_DN", "BTW Done Bit", ".12");
    }
    PutBit(out, in, 0, "_BTR_ER", "BTR Error Bit", ".11");
    PutBit(out, in, 1, "_BTW_ER", "BTW Error Bit", ".11");
    PutDataWords(out, in, rec.BtrLen);
    if (options.InputOnly) {
        return;
    }
    PutWord(out, outw, 0);
    PutWord(out, outw, 1);
    if (manual) {
        PutBit(out, outw, 0, "_BTR_EN", "BTR Enable", ".8");
        PutBit(out, outw, 1, "_BTW_EN", "BTW Enable", ".8");
        PutBit(out, outw, 0, "_BTR_CC", "BTR Continuous", ".9");
        PutBit(out, outw, 1, "_BTW_CC", "BTW Continuous", ".9");
    } else {
        PutBit(out, outw, 0, "_BT_INH", "BT Inhibit", ".9");
    }
    PutDataWords(out, outw, rec.BtwLen);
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
