// The "BtMod" line: location, then named parameters in any order, with the
// configuration words of an Auto-mode module after its "CfgLen=".

#include "BtModLineParser.h"

#include "Addressing.h"
#include "CodeTexts.h"
#include "FormatText.h"
#include "LineFields.h"
#include "LineTokenizer.h"
#include "RioConfigModel.h"

#include <cstring>
#include <string>

namespace {

// The ranges of the lengths (words) and update times.
constexpr std::uint32_t MaxBtLength = 64;
constexpr std::uint32_t MaxBtTime = 16383;

// The module being read; it reaches the model only when the whole line is good.
struct BtModDraft {
    BtModRec Rec;
    std::uint16_t Words[CfgWordsPerModule];
};

std::string ParseMode(char*& c, BtModRec& rec) {
    if (StartsWithKeyword(c, "Auto")) {
        rec.Mode = BtModeAuto;
        c += 4;
    } else if (StartsWithKeyword(c, "SemiAuto")) {
        rec.Mode = BtModeSemiAuto;
        c += 8;
    } else if (StartsWithKeyword(c, "Manual")) {
        rec.Mode = BtModeManual;
        c += 6;
    } else if (StartsWithKeyword(c, ModeText(BtModeUnknown))) {
        // How the writer gives a mode it has no text for: read back as 3.
        rec.Mode = BtModeUnknown;
        c += 8;
    } else {
        return FormatText("BT Module Mode Invalid '%s' (Auto, SemiAuto, Manual)", c);
    }
    return {};
}

std::string ParseType(char*& c, BtModRec& rec) {
    SkipToQuote(c);
    if (*c != '"') {
        return "BT Module Type Open Quote Expected ''";
    }
    char* type = ++c;
    SkipToQuote(c);
    if (*c != '"') {
        return FormatText("BT Module Type Close Quote Expected '%s'", type);
    }
    std::size_t length = static_cast<std::size_t>(c - type);
    if (length > TypeChars - 1) {
        return FormatText("BT Module Type Text Too Long (15 chars Max) '%.*s'",
                          static_cast<int>(length), type);
    }
    std::memset(rec.Type, 0, TypeChars);
    std::memcpy(rec.Type, type, length);
    ++c;
    return {};
}

std::string ParseLimited(char*& c, const char* parseError, const char* invalid, std::uint32_t max,
                         std::uint32_t& value) {
    std::string error = ReadNumber(c, parseError, value);
    if (error.empty() && value > max) {
        error = FormatText(invalid, value);
    }
    return error;
}

std::string ParseCfgWords(char*& c, const char* end, BtModDraft& d) {
    std::string error = ExpectComma(c, "BT Module Cfg Data Expected '%s'");
    if (!error.empty()) {
        return error;
    }
    // The words in the writer's form are read in one go; any other word,
    // and every error, goes through ParseNumber.
    unsigned w = ReadPlainHexWords(c, end, d.Words, d.Rec.CfgLen);
    while (w < d.Rec.CfgLen) {
        std::uint32_t value = 0;
        std::string numberError = ParseNumber(c, value);
        if (!numberError.empty()) {
            // ParseNumber has skipped the blanks: standing on the end of the
            // line means the words ran out.
            if (*c == '\0') {
                return "BT Module - Not enough Cfg Data ''";
            }
            return FormatText("BT Module CfgData Parse Error '%s'", numberError.c_str());
        }
        if (value > 0xFFFF) {
            return FormatText("BT Module CfgData Invalid '%x' (0x0000-0xffff)", value);
        }
        d.Words[w++] = static_cast<std::uint16_t>(value);
        w += ReadPlainHexWords(c, end, d.Words + w, d.Rec.CfgLen - w);
    }
    return {};
}

std::string NameInvalid(const char* c) {
    return FormatText("BT Module Parameter Name Invalid '%s' (Mode=, Type=, BtrLen=, BtwLen=, "
                      "BtrTme=, BtwTme=, CfgLen=)",
                      c);
}

// The four parameters whose names begin with "Bt".
std::string ParseBtParameter(char*& c, const char* end, BtModRec& rec) {
    if (ReadWriterLengthsAndTimes(c, end, rec)) {
        return {};
    }
    std::uint32_t v = 0;
    if (StartsWithKeyword(c, "BtrLen=")) {
        c += 7;
        std::string error = ParseLimited(c, "BT Module BtrLen Parse Error '%s'",
                                         "BT Module BtrLen Invalid '%u' (0-64)", MaxBtLength, v);
        if (error.empty()) {
            rec.BtrLen = static_cast<std::uint8_t>(v);
        }
        return error;
    }
    if (StartsWithKeyword(c, "BtwLen=")) {
        c += 7;
        std::string error = ParseLimited(c, "BT Module BtwLen Parse Error '%s'",
                                         "BT Module BtwLen Invalid '%u' (0-64)", MaxBtLength, v);
        if (error.empty()) {
            rec.BtwLen = static_cast<std::uint8_t>(v);
        }
        return error;
    }
    if (StartsWithKeyword(c, "BtrTme=")) {
        c += 7;
        std::string error =
            ParseLimited(c, "BT Module Btr Update Time Parse Error '%s'",
                         "BT Module Btr Update Time Invalid '%u' (0-16383)", MaxBtTime, v);
        if (error.empty()) {
            rec.BtrTme = static_cast<std::uint16_t>(v);
        }
        return error;
    }
    if (StartsWithKeyword(c, "BtwTme=")) {
        c += 7;
        std::string error =
            ParseLimited(c, "BT Module Btw Update Time Parse Error '%s'",
                         "BT Module Btw Update Time Invalid '%u' (0-16383)", MaxBtTime, v);
        if (error.empty()) {
            rec.BtwTme = static_cast<std::uint16_t>(v);
        }
        return error;
    }
    return NameInvalid(c);
}

// The two parameters whose names begin with "Cfg".
std::string ParseCfgParameter(char*& c, const char* end, BtModDraft& d) {
    BtModRec& rec = d.Rec;
    if (StartsWithKeyword(c, "CfgLen=")) {
        c += 7;
        std::uint32_t v = 0;
        std::string error =
            ParseLimited(c, "BT Module CfgLen Parse Error '%s'",
                         "BT Module CfgLen Invalid '%u' (0-64)", CfgWordsPerModule, v);
        if (!error.empty()) {
            return error;
        }
        rec.CfgLen = static_cast<std::uint8_t>(v);
        // The words follow only when the mode read so far is Auto.
        return rec.Mode == BtModeAuto ? ParseCfgWords(c, end, d) : "";
    }
    if (StartsWithKeyword(c, "CfgForce")) {
        c += 8;
        rec.BtFlags |= BtFlagCfgForce;
        return {};
    }
    return NameInvalid(c);
}

// No two parameter names share their first letter across these groups, so
// the letter picks the group and only its names are compared.
std::string ParseParameter(char*& c, const char* end, BtModDraft& d) {
    switch (LowerAscii(*c)) {
    case 'm':
        if (StartsWithKeyword(c, "Mode=")) {
            c += 5;
            return ParseMode(c, d.Rec);
        }
        break;
    case 't':
        if (StartsWithKeyword(c, "Type=")) {
            c += 5;
            return ParseType(c, d.Rec);
        }
        break;
    case 'b':
        return ParseBtParameter(c, end, d.Rec);
    case 'c':
        return ParseCfgParameter(c, end, d);
    default:
        break;
    }
    return NameInvalid(c);
}

const LocationFields BtModLocation = {
    {"BT Module Rack Number Expected '%s'", "BT Module Rack Number Parse Error '%s'",
     "BT Module Rack Number Invalid '%02o' (0-0o76)", RackCount - 1},
    {"BT Module I/O Group Expected '%s'", "BT Module I/O Group Parse Error '%s'",
     "BT Module I/O Group Invalid '%u' (0-7)", 7},
    {"BT Module Slot Expected '%s'", "BT Module Slot Parse Error '%s'",
     "BT Module Slot Invalid '%u' (0-1)", 1},
};

} // namespace

// Read apart from the general steps: with their keyword compares, number
// notations and returned texts, these four take most of a module line's
// time after its configuration words.
bool ReadWriterLengthsAndTimes(char*& c, const char* end, BtModRec& rec) {
    const char* p = c;
    // The form and the character after it, the line's end at the latest, lie
    // within the line: the texts are compared whole.
    if (end - p < 48) {
        return false;
    }
    std::uint32_t rLen = 0;
    std::uint32_t wLen = 0;
    std::uint32_t rTme = 0;
    std::uint32_t wTme = 0;
    if (std::memcmp(p, "BtrLen=", 7) != 0 || !ReadPaddedDecimal(p + 7, 2, rLen) ||
        std::memcmp(p + 9, ", BtwLen=", 9) != 0 || !ReadPaddedDecimal(p + 18, 2, wLen) ||
        std::memcmp(p + 20, ", BtrTme=", 9) != 0 || !ReadPaddedDecimal(p + 29, 5, rTme) ||
        std::memcmp(p + 34, ", BtwTme=", 9) != 0 || !ReadPaddedDecimal(p + 43, 5, wTme) ||
        !EndsWriterNumber(p[48])) {
        return false;
    }
    if (rLen > MaxBtLength || wLen > MaxBtLength || rTme > MaxBtTime || wTme > MaxBtTime) {
        return false;
    }
    rec.BtrLen = static_cast<std::uint8_t>(rLen);
    rec.BtwLen = static_cast<std::uint8_t>(wLen);
    rec.BtrTme = static_cast<std::uint16_t>(rTme);
    rec.BtwTme = static_cast<std::uint16_t>(wTme);
    c += 48;
    return true;
}

std::string ParseBtModLine(RioConfigModel& model, char* c, const char* end) {
    std::uint32_t rack = 0;
    std::uint32_t ioGroup = 0;
    std::uint32_t slot = 0;
    if (std::string error = ReadLocation(c, end, BtModLocation, rack, ioGroup, slot);
        !error.empty()) {
        return error;
    }
    if ((model.RackGrpMask[rack] & (1u << ioGroup)) == 0) {
        return "BT Module is in Inactive Rack I/O Group";
    }
    unsigned bt = BtIndex(rack, ioGroup, slot);
    if (IsBtPresent(model, bt)) {
        return "BT Module Already Defined at Location";
    }
    BtModDraft d;
    d.Rec = model.Cfg.BtMod[bt];
    std::memcpy(d.Words, model.CfgDataTbl[bt], sizeof d.Words);
    d.Rec.BtFlags |= BtFlagPresent;
    while (*c != '\0') {
        if (std::string comma = ExpectComma(c, "BT Module Parameter Expected '%s'");
            !comma.empty()) {
            return comma;
        }
        SkipBlanks(c);
        if (std::string parameter = ParseParameter(c, end, d); !parameter.empty()) {
            return parameter;
        }
        SkipBlanks(c);
    }
    model.Cfg.BtMod[bt] = d.Rec;
    std::memcpy(model.CfgDataTbl[bt], d.Words, sizeof d.Words);
    return {};
}
