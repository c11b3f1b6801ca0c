/*
 * Turns one project-file line into changes to the model. The first letter of the keyword picks a
 * parser. Each parser reads its comma-led fields in order through the LineFields steps, checks
 * their ranges and writes into model.Cfg only once every check has passed, returning the first
 * failure as text. Rack lines go through AddRack, module lines through ParseBtModLine, and both
 * kinds of map line share ApplyMapping. ApplyMapping keeps each map table entry and the block
 * occupancy in step. A map line needs its rack or module defined on an earlier line, because it
 * looks that definition up in the model.
 */
#include "ConfigLineParser.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "BtModLineParser.h"
#include "ChangeNotifications.h"
#include "CodeTexts.h"
#include "FormatText.h"
#include "LineFields.h"
#include "LineTokenizer.h"
#include "RackEditing.h"

#include <cstring>

namespace {

// The name is the text between the first two quotes after the comma. The whole field is zeroed
// before the copy, so a shorter name leaves no bytes of an earlier one, and the length check keeps
// at least one NUL after it. For example, "Alpha" copies 5 bytes and zeroes the rest.
std::string ParseTelvaName(RioConfigModel& model, char* c) {
    std::string error = ExpectComma(c, "TelvaName Text Expected '%s'");
    if (!error.empty()) {
        return error;
    }
    SkipToQuote(c);
    if (*c != '"') {
        return "TelvaName Open Quote Expected ''";
    }
    // name is not terminated at the closing quote, so a missing close quote quotes the rest of the
    // line.
    char* name = ++c;
    SkipToQuote(c);
    if (*c != '"') {
        return FormatText("TelvaName Close Quote Expected '%s'", name);
    }
    std::size_t length = static_cast<std::size_t>(c - name);
    if (length > NameChars - 1) {
        // %.*s limits the quote to the name's length, since the name runs on past its closing
        // quote.
        return FormatText("TelvaName Text Too Long (31 chars Max) '%.*s'", static_cast<int>(length),
                          name);
    }
    std::memset(model.Cfg.TelvaName, 0, NameChars);
    std::memcpy(model.Cfg.TelvaName, name, length);
    return {};
}

std::string ParseBaud(RioConfigModel& model, char* c) {
    std::string error = ExpectComma(c, "Baud Expected '%s'");
    if (!error.empty()) {
        return error;
    }
    SkipBlanks(c);
    // "????" is how the writer gives a code it has no text for; it reads
    // back as 3, the one code the file keeps for them all.
    const char* const texts[] = {"57k", "115k", "230k", BaudText(BaudUnknown)};
    // The matched index is itself the stored code: "115k" is stored as 1. Only the keyword's
    // length is compared, so text after a match is not checked.
    for (std::uint8_t code = 0; code < 4; ++code) {
        if (StartsWithKeyword(c, texts[code])) {
            model.Cfg.BaudCode = code;
            return {};
        }
    }
    return FormatText("Invalid Baud Rate '%s' (57k, 115k or 230k)", c);
}

std::string ParseRack(RioConfigModel& model, char* c) {
    std::uint32_t rack = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::string error = ReadField(c,
                                  {"Rack Number Expected '%s'", "Rack Number Parse Error '%s'",
                                   "Rack Number Invalid '%02o' (0-0o76)", RackCount - 1},
                                  rack);
    if (!error.empty()) {
        return error;
    }
    error = ReadField(
        c, {"Start I/O Group Expected '%s'", "Start I/O Group Parse Error '%s'", nullptr, 0},
        start);
    if (!error.empty()) {
        return error;
    }
    // The start group's NumberField has no Invalid text, so its range and evenness are checked
    // here with their own text.
    if (start > 6 || start % 2 != 0) {
        return FormatText("Start I/O Group Invalid '%u' (0, 2, 4, 6)", start);
    }
    error = ReadField(
        c, {"End I/O Group Expected '%s'", "End I/O Group Parse Error '%s'", nullptr, 0}, end);
    if (!error.empty()) {
        return error;
    }
    if (end > 7 || end % 2 != 1) {
        return FormatText("End I/O Group Invalid '%u' (1, 3, 5, 7)", end);
    }
    // Given the parity rules, this fails only when the end is one below the start, as with start 4
    // and end 3.
    if (end < start) {
        return "Start I/O group must be less than end I/O Group";
    }
    // The tree is rebuilt once the whole file is read.
    NullNotifications quiet;
    // Groups are passed halved. Start 2 and end 5 become 1 and 2. AddRack's result is the line's
    // result.
    return AddRack(model, rack, start / 2, end / 2, quiet);
}

// Records a mapping. A second map line for an entry that is already mapped
// moves it: the earlier range is freed first, so the occupancy always equals
// the mapped ranges. The new range must be free of everything else.
std::string ApplyMapping(RioConfigModel& model, Dir dir, unsigned length, unsigned block,
                         unsigned offset, std::uint8_t& entryBlk, std::uint8_t& entryOfs,
                         const char* overlapText) {
    bool wasMapped = entryBlk != NotMapped;
    if (wasMapped) {
        FreeRange(model, dir, length, entryBlk, entryOfs);
    }
    if (!IsRangeFree(model, dir, length, block, offset)) {
        // The old range is marked again so that a rejected line leaves both the entry and the
        // occupancy as they were.
        if (wasMapped) {
            MarkRange(model, dir, length, entryBlk, entryOfs);
        }
        return overlapText;
    }
    MarkRange(model, dir, length, block, offset);
    // Block and offset have passed their field Max checks before these narrowing casts.
    entryBlk = static_cast<std::uint8_t>(block);
    entryOfs = static_cast<std::uint8_t>(offset);
    return {};
}

// One set of texts per direction lets ParseRackMap and ParseBtMap share their logic, picking the
// set by dir.
struct RackMapTexts {
    NumberField Rack;
    NumberField Block;
    NumberField Offset;
    const char* NotConfigured;
    const char* Overlap;
};

// The offset Max is the block size less one rack's words, so a rack mapped at the highest offset
// still ends inside the block.
const RackMapTexts RackMapInpTexts = {
    {"RackMapInp: Rack Expected '%s'", "RackMapInp:Rack Parse Error '%s'",
     "RackMapInp:Invalid Rack '%02o' (0-0o76)", RackCount - 1},
    {"RackMapInp: Input Scheduled Block Expected '%s'",
     "RackMapInp: Input Scheduled Block Parse Error '%s'",
     "RackMapInp: Invalid Input Scheduled Block '%u' (0-14)", BlockCount - 1},
    {"RackMapInp: Input Scheduled Block Ofs Expected '%s'",
     "RackMapInp: Input Scheduled Block Ofs Parse Error '%s'",
     "RackMapInp: Invalid Input Scheduled Block Ofs '%u' (0-240)", InpBlockWords - RackWords},
    "RackMapInp: Rack is not configured",
    "RackMapInp: Overlap",
};

const RackMapTexts RackMapOutTexts = {
    {"RackMapOut: Rack Expected '%s'", "RackMapOut: Rack Parse Error '%s'",
     "RackMapOut: Invalid Rack '%02o' (0-0o76)", RackCount - 1},
    {"RackMapOut: Output Scheduled Block Expected '%s'",
     "RackMapOut: Output Scheduled Block Parse Error '%s'",
     "RackMapOut: Invalid Output Scheduled Block '%u' (0-14)", BlockCount - 1},
    {"RackMapOut: Output Scheduled Block Ofs Expected '%s'",
     "RackMapOut: Output Scheduled Block Ofs Parse Error '%s'",
     "RackMapOut: Invalid Output Scheduled Block Ofs '%u' (0-238)", OutBlockWords - RackWords},
    "RackMapOut: Rack is not configured",
    "RackMapOut: Overlap",
};

std::string ParseRackMap(RioConfigModel& model, char* c, const char* end, Dir dir) {
    const RackMapTexts& t = dir == Dir::Input ? RackMapInpTexts : RackMapOutTexts;
    std::uint32_t rack = 0;
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    std::string error = ReadField(c, t.Rack, rack);
    // Block and offset are read before the rack is looked up, so a malformed line reports its
    // syntax error rather than "not configured".
    if (error.empty()) {
        error = ReadBlockAndOffset(c, end, t.Block, t.Offset, block, offset);
    }
    if (!error.empty()) {
        return error;
    }
    // The rack must have been added by an earlier Rack line.
    if (!IsRackConfigured(model, rack)) {
        return t.NotConfigured;
    }
    MapEntry& e = model.Cfg.RackMapTbl[rack];
    if (dir == Dir::Input) {
        return ApplyMapping(model, dir, RackWords, block, offset, e.InpBlk, e.InpOfs, t.Overlap);
    }
    return ApplyMapping(model, dir, RackWords, block, offset, e.OutBlk, e.OutOfs, t.Overlap);
}

struct BtMapTexts {
    LocationFields Location;
    const char* NotDefined;
    NumberField Block;
    NumberField Offset;
    const char* Overrun;
    const char* Overlap;
};

// The offset here is limited only to inside the block. Whether the module's length fits is checked
// against its own record in ParseBtMap.
const BtMapTexts BtMapInpTexts = {
    {{"MapBtModInp: Rack Number Expected '%s'", "MapBtModInp: Rack Number Parse Error '%s'",
      "MapBtModInp: Rack Number Invalid '%02o' (0-0o76)", RackCount - 1},
     {"MapBtModInp: I/O Group Expected '%s'", "MapBtModInp: I/O Group Parse Error '%s'",
      "MapBtModInp: I/O Group Invalid '%u' (0-7)", 7},
     {"MapBtModInp: Slot Expected '%s'", "MapBtModInp: Slot Parse Error '%s'",
      "MapBtModInp: Slot Invalid '%u' (0-1)", 1}},
    "MapBtModInp: BT Module not defined at Location",
    {"MapBtModInp: Scheduled Block Expected '%s'", "MapBtModInp: Scheduled Block Parse Error '%s'",
     "MapBtModInp: Scheduled Block Invalid '%u' (0-14)", BlockCount - 1},
    {"MapBtModInp: Scheduled Offset Expected '%s'",
     "MapBtModInp: Scheduled Offset Parse Error '%s'",
     "MapBtModInp: Scheduled Offset Invalid '%u' (0-249)", InpBlockWords - 1},
    "MapBtModInp: Scheduled Offset + BtrLen Overrun '%u' (1-250)",
    "MapBtModInp: Overlap",
};

const BtMapTexts BtMapOutTexts = {
    {{"MapBtModOut: Rack Number Expected '%s'", "MapBtModOut: Rack Number Parse Error '%s'",
      "MapBtModOut: Rack Number Invalid '%02o' (0-0o76)", RackCount - 1},
     {"MapBtModOut: I/O Group Expected '%s'", "MapBtModOut: I/O Group Parse Error '%s'",
      "MapBtModOut: I/O Group Invalid '%u' (0-7)", 7},
     {"MapBtModOut: Slot Expected '%s'", "MapBtModOut: Slot Parse Error '%s'",
      "MapBtModOut: Slot Invalid '%u' (0-1)", 1}},
    "MapBtModOut: BT Module not defined at Location",
    {"MapBtModOut: Scheduled Block Expected '%s'", "MapBtModOut: Scheduled Block Parse Error '%s'",
     "MapBtModOut: Scheduled Block Invalid '%u' (0-14)", BlockCount - 1},
    {"MapBtModOut: Scheduled Offset Expected '%s'",
     "MapBtModOut: Scheduled Offset Parse Error '%s'",
     "MapBtModOut: Scheduled Offset Invalid '%u' (0-247)", OutBlockWords - 1},
    "MapBtModOut: Scheduled Offset + BtwLen Overrun '%u' (1-248)",
    "MapBtModOut: Overlap",
};

std::string ParseBtMap(RioConfigModel& model, char* c, const char* end, Dir dir) {
    const BtMapTexts& t = dir == Dir::Input ? BtMapInpTexts : BtMapOutTexts;
    std::uint32_t rack = 0;
    std::uint32_t ioGroup = 0;
    std::uint32_t slot = 0;
    std::string error = ReadLocation(c, end, t.Location, rack, ioGroup, slot);
    if (!error.empty()) {
        return error;
    }
    unsigned bt = BtIndex(rack, ioGroup, slot);
    // The module must have been defined by an earlier BtMod line at the same rack, group and slot.
    if (!IsBtPresent(model, bt)) {
        return t.NotDefined;
    }
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    error = ReadBlockAndOffset(c, end, t.Block, t.Offset, block, offset);
    if (!error.empty()) {
        return error;
    }
    const BtModRec& rec = model.Cfg.BtMod[bt];
    // The mapped length comes from the module's record: its read length for input, its write
    // length for output.
    unsigned length = dir == Dir::Input ? BtInpLen(rec) : BtOutLen(rec);
    // For example, an input offset of 240 with a length of 20 gives 260. When that exceeds
    // BlockWords(dir), 260 is formatted into the Overrun text.
    if (offset + length > BlockWords(dir)) {
        return FormatText(t.Overrun, offset + length);
    }
    MapEntry& e = model.Cfg.BtMapTbl[bt];
    if (dir == Dir::Input) {
        return ApplyMapping(model, dir, length, block, offset, e.InpBlk, e.InpOfs, t.Overlap);
    }
    return ApplyMapping(model, dir, length, block, offset, e.OutBlk, e.OutOfs, t.Overlap);
}

// The line is quoted from the keyword's position onwards.
std::string UnknownCommand(const char* line) {
    return FormatText(
        "Invalid RIO Config Command '%s' (TelvaName, Rack, BtMod, MapRackInp, MapRackOut)", line);
}

// The four keywords that begin with "Map".
std::string ParseMapLine(RioConfigModel& model, char* c, const char* end) {
    // Each call skips exactly the keyword's length: 10 characters for the rack keywords, 11 for
    // the module ones.
    if (StartsWithKeyword(c, "MapRackInp")) {
        return ParseRackMap(model, c + 10, end, Dir::Input);
    }
    if (StartsWithKeyword(c, "MapRackOut")) {
        return ParseRackMap(model, c + 10, end, Dir::Output);
    }
    if (StartsWithKeyword(c, "MapBtModInp")) {
        return ParseBtMap(model, c + 11, end, Dir::Input);
    }
    if (StartsWithKeyword(c, "MapBtModOut")) {
        return ParseBtMap(model, c + 11, end, Dir::Output);
    }
    return UnknownCommand(c);
}

} // namespace

// A keyword matches only where its first letter does, so that letter picks
// the few keywords to compare; a line's keyword is found with one or two
// compares instead of up to ten. Within a letter the order is kept.
std::string ParseConfigLine(RioConfigModel& model, char* cursor, const char* end) {
    char* c = cursor;
    // The first letter is lowered so that either case picks the same branch, matching
    // StartsWithKeyword, which ignores case.
    switch (LowerAscii(*c)) {
    case 'l':
        // LedBanner is accepted and changes nothing in the model.
        if (StartsWithKeyword(c, "LedBanner")) {
            return {};
        }
        // LedDebugMode must be the whole rest of the line; anything after it makes the line
        // unknown.
        if (EqualsIgnoringCase(c, "LedDebugMode")) {
            model.Cfg.CfgFlags |= CfgFlagLedDebugMode;
            return {};
        }
        break;
    case 't':
        if (StartsWithKeyword(c, "TelvaName")) {
            return ParseTelvaName(model, c + 9);
        }
        break;
    case 'b':
        if (StartsWithKeyword(c, "Baud")) {
            return ParseBaud(model, c + 4);
        }
        if (StartsWithKeyword(c, "BtMod")) {
            return ParseBtModLine(model, c + 5, end);
        }
        break;
    case 'r':
        if (StartsWithKeyword(c, "Rack")) {
            return ParseRack(model, c + 4);
        }
        break;
    case 'm':
        // ParseMapLine reports an unknown "M" keyword itself.
        return ParseMapLine(model, c, end);
    default:
        break;
    }
    // Keywords that match no branch fall through to here, including those whose first letter has
    // no case.
    return UnknownCommand(cursor);
}
