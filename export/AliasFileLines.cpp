/*
 * Builds the alias file's text as one string that the caller appends to, in order: a header, rack
 * word aliases, one BT module's aliases per call, and comments on the diagnostic words of block
 * 15. Each ALIAS line quotes a name, a description and a controller address. The address is the
 * map entry's block and the range's offset plus the word number. Names come from the AliasNames
 * helpers, so other users of those helpers name words the same way. WriteDiagnosticComments reads
 * model.BlockInUse, so its caller must compute that first.
 */
#include "AliasFileLines.h"

#include "Addressing.h"
#include "AliasNames.h"
#include "BtModTemplate.h"
#include "FormatText.h"

#include <span>
#include <string>
#include <string_view>

namespace {

void PutLine(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

// "ALIAS,\"\",\"%s\",\"%s\",\"\",\"%s%s\"" put together by hand: the
// largest project has ten thousand of these lines.
void PutAlias(std::string& out, const WordAlias& alias, const std::string& address) {
    // The six fields match the header's TYPE, SCOPE, NAME, DESCRIPTION, DATATYPE and SPECIFIER.
    // SCOPE and DATATYPE are left empty.
    out += "ALIAS,\"\",\"";
    out += alias.Name;
    out += "\",\"";
    out += alias.Desc;
    out += "\",\"\",\"";
    out += address;
    out += "\"\r\n";
}

void PutRackAlias(std::string& out, const RioConfigModel& model, unsigned rack,
                  const CExpDlg& options, Dir dir, unsigned block, unsigned offset, unsigned word) {
    // The address word is offset + word. For example, a rack range at offset 10 puts its word 3 at
    // Data[13].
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
    // Block and Offset are the map entry's block and the range's first word in this direction.
    unsigned Block;
    unsigned Offset;
};

// One of the module's lines: its name is the module's stem followed by
// nameEnd and more, its word the range's word (a bit of it with bit ".12").
void PutBtAlias(std::string& out, const BtWords& w, unsigned word, std::string_view nameEnd,
                std::string_view more, std::string_view desc, std::string_view bit = "") {
    // Builds the name in place as stem + nameEnd + more. A bit suffix goes inside the address's
    // quotes, e.g. offset 5, word 0 and bit ".12" give "TAG:2:I.Data[5].12".
    out += "ALIAS,\"\",\"";
    AppendBtAliasStem(out, w.Options.AliasPrefix, w.BtIndex);
    out += nameEnd;
    out += more;
    out += "\",\"";
    out += desc;
    out += "\",\"\",\"";
    AppendControllerAddress(out, w.Options.BaseTag, w.Direction, w.Block, w.Offset + word);
    out += bit;
    out += "\"\r\n";
}

// A status or control word.
void PutWord(std::string& out, const BtWords& w, unsigned word) {
    // Word 0 takes the BTR row of names and word 1 the BTW row, in the range's direction.
    const BtWordName name = BtStatusControlName(w.Direction, word);
    PutBtAlias(out, w, word, name.Suffix, "", name.Desc);
}

// A bit of a status or control word has an alias of its own.
void PutBit(std::string& out, const BtWords& w, unsigned word, const char* suffix, const char* desc,
            const char* bit) {
    PutBtAlias(out, w, word, suffix, "", desc, bit);
}

// The data words that the template names.
void PutDataWords(std::string& out, const BtWords& w, unsigned length) {
    // Data word d sits at word 2 + d, after the two status or control words. For example, an input
    // alias named X on data 3 becomes stem + "_BTR" + "X" at word 5.
    const char* nameEnd = w.Direction == Dir::Input ? "_BTR" : "_BTW";
    for (unsigned data = 0; data < length; ++data) {
        // BtDataAlias caps the length at TplMaxWords and returns null for a word the template
        // leaves unnamed, so such words get no line.
        const TplAlias* alias = BtDataAlias(w.Model, w.BtIndex, w.Direction, data, w.Tpl);
        if (alias != nullptr) {
            PutBtAlias(out, w, 2 + data, nameEnd, alias->Name, alias->Desc);
        }
    }
}

void PutComment(std::string& out, const CExpDlg& options, const std::string& text, unsigned word) {
    const char* tag = options.BaseTag.c_str();
    // Always addresses block 15's input data. The text is prefixed with AliasPrefix and a space,
    // e.g. word 18 gives "...:15:I.Data[18]".
    PutLine(out, FormatText("COMMENT,,%s:15:I,\"%s %s\",,\"%s:15:I.Data[%u]\"", tag,
                            options.AliasPrefix.c_str(), text.c_str(), tag, word));
}

// These are written consecutively right after the 16 rack-table words (2..17), so their order and
// count fix words 18..26.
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

// Written from word 28 set explicitly, so word 27 gets no comment.
const char* const ScanTimeTexts[] = {
    "Scan Time Current (ms)", // 28
    "Scan Time Average (ms)", // 29
    "Scan Time Minimum (ms)", // 30
    "Scan Time Maximum (ms)", // 31
};

// Words 35..38, written only when telva2 is set.
const char* const Telva2CounterTexts[] = {
    "UDP TX Count",                   // 35
    "UDP RX Count",                   // 36
    "UDP EthErr Ctr(Lo) Typ(Hi)",     // 37
    "UDP PrtErr Ctr(Lo) Typ/Slt(Hi)", // 38
};

// The update-time words of one block, from 40 + 10 n. A null text is a
// word without comment; "Reserved" is written as it stands.
struct UpdTimeWord {
    // The word's place within the block's run of ten words.
    unsigned Offset;
    const char* Text; // with "%2u" for the block number, or "Reserved"
};

// Offsets 4 and 9 are absent, so those words get no comment.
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

// In this layout average, minimum and maximum sit on even offsets 0, 2 and 4. Every other offset
// up to 9 is commented as reserved.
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

void PutUpdTimeRun(std::string& out, const CExpDlg& options, unsigned block,
                   std::span<const UpdTimeWord> words) {
    for (const UpdTimeWord& w : words) {
        std::string text = FormatText(w.Text, block);
        // For example, block 3 with offset 6 gives word 40 + 30 + 6 = 76.
        PutComment(out, options, text, 40 + 10 * block + w.Offset);
    }
}

} // namespace

void WriteAliasHeader(std::string& out) {
    // A version line, then the column names that every ALIAS line follows, then a blank line.
    PutLine(out, "0.1");
    PutLine(out, "TYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER");
    PutLine(out, "");
}

void WriteRackAliases(const RioConfigModel& model, const CExpDlg& options, std::string& out) {
    // Word 0 is written once for each run of consecutive present segments that share a rack, at
    // the first segment of the run.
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
        // Each module group covers two I/O groups. A segment from module group 1 to ending module
        // group 2 runs g from 2 to 5, which is words 4..7.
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
                       const CExpDlg& options, std::string& out) {
    const BtModRec& rec = model.Cfg.BtMod[btIndex];
    const MapEntry& map = model.Cfg.BtMapTbl[btIndex];
    const BtWords in{model, btIndex, tpl, options, Dir::Input, map.InpBlk, map.InpOfs};
    const BtWords outw{model, btIndex, tpl, options, Dir::Output, map.OutBlk, map.OutOfs};
    // Only manual mode gets the done, enable and continuous bits; otherwise the control word
    // carries a single inhibit bit, bit 9 of word 0. The error bits on status bit 11 are written
    // in both modes.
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
    // With InputOnly the output range, including its control words and bits, is left out entirely.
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
                             std::string& out) {
    // Sixteen entries, one for each of words 2..17, each naming its racks in octal.
    static const char* const RackRanges[] = {"00-03", "04-07", "10-13", "14-17", "20-23", "24-27",
                                             "30-33", "34-37", "40-43", "44-47", "50-53", "54-57",
                                             "60-63", "64-67", "70-73", "74-76"};
    // The layout is: 2..17 the rack table, 18..26 counters, 28..31 scan times, 35..38 telva2
    // counters, then update times from 40. Words 27, 32..34 and 39 get no comment.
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
            // The output word 0 comment needs both telva2 and output lines.
            PutLine(out, FormatText("COMMENT,,%s:15:O,\"%s Zero Diagnostic Counters on bit 0 "
                                    "transition to 1\",,\"%s:15:O.Data[0]\"",
                                    tag, options.AliasPrefix.c_str(), tag));
        }
    }
    // The loop runs to BlockCount inclusive. That last index has no BlockInUse entry and is always
    // written; lower blocks are written only when in use.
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
