/*
 * Parses one statement of a BT module template line into a BtModTemplate record.
 * ParseTemplateStatement tries the template-wide keywords first, then the parameter keywords
 * through ParseParmStatement, then the two alias tables, and quotes the rest of the line when none
 * matches. Each statement parser reads its operands with the shared helpers, checks their ranges,
 * and stores values only after its checks pass, returning "" or a formatted message. Parameter
 * statements fill the entry at ParmCount until ParmEnd moves on. Offsets are checked against, and
 * stored relative to, the BtwLen read so far, so the order of statements in the file matters.
 */
#include "TemplateStatement.h"

#include "FormatText.h"
#include "LineTokenizer.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Keywords are ASCII: folded here rather than through the locale, which in
// some languages folds 'I' to a letter outside ASCII.
char AsciiLower(char c) {
    // Only A to Z change; every other byte, the terminating zero included, comes back as it is.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Keywords are prefixes compared without regard to letter case; a match moves
// the cursor past the keyword.
bool MatchKeyword(char*& cursor, const char* keyword) {
    // On a mismatch the cursor stays where it was, so the caller can try the next keyword from the
    // same place. The end-of-line test stops the scan when the line is shorter than the keyword.
    std::size_t i = 0;
    for (; keyword[i] != '\0'; ++i) {
        if (cursor[i] == '\0' || AsciiLower(cursor[i]) != AsciiLower(keyword[i])) {
            return false;
        }
    }
    cursor += i;
    return true;
}

// The three message formats and the length limit of one quoted field; each format takes the
// offending text as its '%s'.
struct QuoteMessages {
    const char* OpenExpected;
    const char* CloseExpected;
    const char* TooLong;
    std::size_t MaxChars;
};

// A text between double quotes on this line, without escapes. The text is
// only looked at here; callers copy it once the whole statement is accepted.
std::string ReadQuoted(char*& cursor, const QuoteMessages& messages, std::string_view& text) {
    SkipToQuote(cursor);
    if (*cursor != '"') {
        return FormatText(messages.OpenExpected, cursor);
    }
    // The text starts after the opening quote and runs to the next quote found from there;
    // anything but a quote at end means the line has no closing quote.
    char* start = cursor + 1;
    char* end = start;
    SkipToQuote(end);
    if (*end != '"') {
        return FormatText(messages.CloseExpected, start);
    }
    // The view points into the line being parsed and holds no terminator, so it is valid only
    // while that line is.
    text = std::string_view(start, static_cast<std::size_t>(end - start));
    // With a limit of 79, an 80-character text is refused, and the message shows the whole text.
    if (text.size() > messages.MaxChars) {
        return FormatText(messages.TooLong, std::string(text).c_str());
    }
    cursor = end + 1;
    return "";
}

// dest must hold text.size() + 1 bytes; callers pass only texts that ReadQuoted has already held
// to the field's MaxChars.
void CopyText(char* dest, std::string_view text) {
    std::memcpy(dest, text.data(), text.size());
    dest[text.size()] = '\0';
}

// Wraps the message from ParseNumber in the statement's own format, e.g. "BtrLen Parse Error
// '%s'".
std::string ReadNumber(char*& cursor, const char* parseError, std::uint32_t& value) {
    std::string error = ParseNumber(cursor, value);
    if (!error.empty()) {
        return FormatText(parseError, error.c_str());
    }
    return "";
}

// The number between "[" (already passed) and "]" on this line.
std::string ReadBracketed(char*& cursor, const char* bracketExpected, const char* parseError,
                          std::uint32_t& value) {
    // Kept so that the message for a missing ']' shows the line from just after '[', blanks
    // included.
    char* afterBracket = cursor;
    SkipBlanks(cursor);
    char* close = cursor;
    // The search for ']' starts at the number; the line must be writable, because the bracket is
    // overwritten for a moment below.
    SkipToBracket(close);
    if (*close != ']') {
        return FormatText(bracketExpected, afterBracket);
    }
    // The number ends at the bracket, also in a parse error's quoted rest.
    *close = '\0';
    std::string error = ParseNumber(cursor, value);
    *close = ']';
    if (!error.empty()) {
        return FormatText(parseError, error.c_str());
    }
    // The cursor passes ']' only when the number parsed.
    cursor = close + 1;
    return "";
}

// Blanks, then the character; the message shows the rest from the wrong one.
std::string ExpectEquals(char*& cursor, const char* expected) {
    SkipBlanks(cursor);
    if (*cursor != '=') {
        return FormatText(expected, cursor);
    }
    ++cursor;
    return "";
}

// Blanks, then the character is taken; the message shows what follows it.
std::string ExpectComma(char*& cursor, const char* expected) {
    SkipBlanks(cursor);
    // Whatever character stands here is consumed. With "x 5" where a comma belongs, the message
    // shows " 5"; at the end of the line nothing is consumed and the message shows empty quotes.
    char taken = *cursor;
    if (taken == '\0') {
        return FormatText(expected, "");
    }
    ++cursor;
    if (taken != ',') {
        return FormatText(expected, cursor);
    }
    return "";
}

// Configuration words follow the BtwLen write words within offsets 0 to 63. With BtwLen 4, offsets
// 4 to 63 are accepted and 0 to 3 refused; the BtwLen used is the one read so far.
bool IsCfgOffset(const BtModTemplate& tpl, std::uint32_t offset) {
    return offset >= tpl.BtwLen && offset <= 63;
}

// The parameter that statements fill until "ParmEnd" closes it. Past the
// capacity there is none, and the file is refused rather than written past
// the table.
BtModParm* CurrentParm(BtModTemplate& tpl) {
    // ParmCount is the index of the parameter being filled; only ParmEnd raises it.
    if (tpl.ParmCount >= TplMaxParms) {
        return nullptr;
    }
    // Parms grows by one the first time a statement reaches a new index. The pointer is taken
    // after any resize and used only within a single statement.
    if (tpl.Parms.size() <= tpl.ParmCount) {
        tpl.Parms.resize(tpl.ParmCount + 1u);
    }
    return &tpl.Parms[tpl.ParmCount];
}

const char* const TooManyParms = "Too Many Parameters (256 Max)";

std::string ParseDesc(char*& cursor, BtModTemplate& tpl) {
    static const QuoteMessages messages{"Description Open Quote Expected '%s'",
                                        "Description Close Quote Expected '%s'",
                                        "Description Text Too Long (79 chars Max) '%s'", 79};
    std::string_view text;
    std::string error = ReadQuoted(cursor, messages, text);
    if (error.empty()) {
        CopyText(tpl.Desc, text);
    }
    return error;
}

std::string ParseNote(char*& cursor, BtModTemplate& tpl) {
    static const QuoteMessages messages{"'Note' Open Quote Expected '%s'",
                                        "'Note' Close Quote Expected '%s'",
                                        "'Note' Text Too Long (79 chars Max) '%s'", 79};
    std::string_view text;
    std::string error = ReadQuoted(cursor, messages, text);
    if (error.empty()) {
        CopyText(tpl.Note, text);
    }
    return error;
}

std::string ParseBtrLen(char*& cursor, BtModTemplate& tpl) {
    std::uint32_t value = 0;
    std::string error = ReadNumber(cursor, "BtrLen Parse Error '%s'", value);
    if (!error.empty()) {
        return error;
    }
    if (value > 64) {
        return FormatText("BtrLen Invalid '%u' (0-64)", value);
    }
    tpl.BtrLen = static_cast<std::uint8_t>(value);
    return "";
}

std::string ParseBtwLen(char*& cursor, BtModTemplate& tpl) {
    std::uint32_t value = 0;
    std::string error = ReadNumber(cursor, "BtwLen Parse Error '%s'", value);
    if (!error.empty()) {
        return error;
    }
    if (value > 64) {
        return FormatText("BtwLen Invalid '%u' (0-64)", value);
    }
    // The sum is checked by whichever of BtwLen and CfgLen comes second: CfgLen=40 followed by
    // BtwLen=30 is refused with 70.
    if (value + tpl.CfgLen > 64) {
        return FormatText("(BtwLen + CfgLen) Invalid '%u' (0-64)", value + tpl.CfgLen);
    }
    tpl.BtwLen = static_cast<std::uint8_t>(value);
    return "";
}

std::string ParseCfgLen(char*& cursor, BtModTemplate& tpl) {
    std::uint32_t value = 0;
    std::string error = ReadNumber(cursor, "CfgLen Parse Error '%s'", value);
    if (!error.empty()) {
        return error;
    }
    if (value > 64) {
        return FormatText("CfgLen Invalid '%u' (0-64)", value);
    }
    if (tpl.BtwLen + value > 64) {
        return FormatText("(BtwLen + CfgLen) Invalid '%u' (0-64)", tpl.BtwLen + value);
    }
    tpl.CfgLen = static_cast<std::uint8_t>(value);
    return "";
}

std::string ParseCfgData(char*& cursor, BtModTemplate& tpl) {
    std::uint32_t offset = 0;
    std::string error = ReadBracketed(cursor, "CfgData - ']' Expected '%s'",
                                      "CfgData Offset Parse Error '%s'", offset);
    if (!error.empty()) {
        return error;
    }
    if (!IsCfgOffset(tpl, offset)) {
        return FormatText("CfgData Offset Invalid '%u' Range: BtwLen to 63)", offset);
    }
    error = ExpectEquals(cursor, "CfgData - '=' Expected '%s'");
    if (!error.empty()) {
        return error;
    }
    std::uint32_t value = 0;
    error = ReadNumber(cursor, "CfgData Parse Error '%s'", value);
    if (!error.empty()) {
        return error;
    }
    // Signed on purpose: a negative word such as -1 is its two's complement.
    if (static_cast<std::int32_t>(value) > 65535) {
        return FormatText("CfgData Invalid '%x' (0x0000-0xffff)", value);
    }
    // With BtwLen 4, CfgData[10]=0x1234 stores 0x1234 at index 6. A value of -1, read as
    // 0xFFFFFFFF, is -1 as a signed number, passes the check and is stored as 0xFFFF.
    tpl.CfgData[offset - tpl.BtwLen] = static_cast<std::uint16_t>(value);
    return "";
}

std::string ParseParmDesc(char*& cursor, BtModParm& parm) {
    static const QuoteMessages messages{"ParmDesc Open Quote Expected '%s'",
                                        "ParmDesc Close Quote Expected '%s'",
                                        "ParmDesc Text Too Long (39 chars Max) '%s'", 39};
    std::string_view text;
    std::string error = ReadQuoted(cursor, messages, text);
    if (error.empty()) {
        CopyText(parm.Desc, text);
    }
    return error;
}

// A number no greater than max; the Invalid message shows it with "%u".
std::string ReadLimited(char*& cursor, const char* parseError, const char* invalid,
                        std::uint32_t max, std::uint32_t& value) {
    std::string error = ReadNumber(cursor, parseError, value);
    if (!error.empty()) {
        return error;
    }
    if (value > max) {
        return FormatText(invalid, value);
    }
    return "";
}

std::string ParseCol(char*& cursor, BtModTemplate& tpl, BtModParm& parm) {
    std::uint32_t value = 0;
    std::string error =
        ReadLimited(cursor, "Col Parse Error '%s'", "Col Invalid '%u' (0-2)", 2, value);
    if (!error.empty()) {
        return error;
    }
    parm.Col = static_cast<std::uint8_t>(value);
    // MaxCol and MaxRow keep the largest column and row of any parameter read so far; they never
    // decrease.
    if (parm.Col > tpl.MaxCol) {
        tpl.MaxCol = parm.Col;
    }
    return "";
}

std::string ParseRow(char*& cursor, BtModTemplate& tpl, BtModParm& parm) {
    std::uint32_t value = 0;
    std::string error =
        ReadLimited(cursor, "Row Parse Error '%s'", "Row Invalid '%u' (0-63)", 63, value);
    if (!error.empty()) {
        return error;
    }
    parm.Row = static_cast<std::uint8_t>(value);
    if (parm.Row > tpl.MaxRow) {
        tpl.MaxRow = parm.Row;
    }
    return "";
}

std::string ParseOfs(char*& cursor, const BtModTemplate& tpl, BtModParm& parm) {
    std::uint32_t value = 0;
    std::string error = ReadNumber(cursor, "Ofs Parse Error '%s'", value);
    if (!error.empty()) {
        return error;
    }
    if (!IsCfgOffset(tpl, value)) {
        return FormatText("Ofs Invalid '%u' Range: BtwLen to 63", value);
    }
    // Stored relative to BtwLen, like the CfgData index: with BtwLen 4, Ofs=10 stores 6.
    parm.Ofs = static_cast<std::uint8_t>(value - tpl.BtwLen);
    return "";
}

std::string ParseMask(char*& cursor, BtModParm& parm) {
    std::uint32_t value = 0;
    std::string error = ReadLimited(cursor, "Mask Parse Error '%s'",
                                    "Mask Invalid '0x%04x' (0x0000-0xffff)", 0xffff, value);
    if (error.empty()) {
        parm.Mask = static_cast<std::uint16_t>(value);
    }
    return error;
}

std::string ParseShift(char*& cursor, BtModParm& parm) {
    std::uint32_t value = 0;
    std::string error =
        ReadLimited(cursor, "Shift Parse Error '%s'", "Shift Invalid '%u' (0-15)", 15, value);
    if (error.empty()) {
        parm.Shift = static_cast<std::uint8_t>(value);
    }
    return error;
}

std::string ParseSelect(char*& cursor, BtModParm& parm) {
    static const QuoteMessages messages{"Select Open Quote Expected '%s'",
                                        "Select Close Quote Expected '%s'",
                                        "Select Text Too Long (39 chars Max) '%s'", 39};
    std::string_view text;
    std::string error = ReadQuoted(cursor, messages, text);
    if (!error.empty()) {
        return error;
    }
    error = ExpectComma(cursor, "Select Value Expected '%s'");
    if (!error.empty()) {
        return error;
    }
    std::uint32_t value = 0;
    error = ReadLimited(cursor, "Select Value Parse Error '%s'",
                        "Select Value Invalid '%u' (0-65535)", 65535, value);
    if (!error.empty()) {
        return error;
    }
    // The count is checked only after the text and value are read, so the message can name the
    // refused choice; Choices and SelCount grow together here.
    if (parm.SelCount >= TplMaxChoices) {
        return FormatText("Too Many Select Choices (256 Max) '%s'", std::string(text).c_str());
    }
    ParmSelect& choice = parm.Choices.emplace_back();
    CopyText(choice.Text, text);
    choice.Value = static_cast<std::uint16_t>(value);
    // Every accepted Select sets the kind to a selection list, replacing any kind set earlier.
    parm.Kind = ParmKindSelect;
    ++parm.SelCount;
    return "";
}

// The limits follow the kind known at this point: 16 bits, zero- or
// sign-extended; a selection list (or no kind yet) keeps nothing.
std::string ParseLimit(char*& cursor, const char* parseError, BtModParm& parm,
                       std::int32_t BtModParm::*limit) {
    std::uint32_t value = 0;
    std::string error = ReadNumber(cursor, parseError, value);
    if (!error.empty()) {
        return error;
    }
    // With BinSgn, MaxVal=0xFFFF becomes 65535 as 16 bits and then -1. With BinUns, 0x12345 keeps
    // its low 16 bits, 0x2345. Under any other kind the number is read and its syntax checked but
    // it is not stored, so the kind statement must come first.
    if (parm.Kind == ParmKindBinUns || parm.Kind == ParmKindBcdUns) {
        parm.*limit = static_cast<std::uint16_t>(value);
    } else if (parm.Kind == ParmKindBinSgn || parm.Kind == ParmKindBcdSgn) {
        parm.*limit = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    }
    return "";
}

std::string ParseSgnOfs(char*& cursor, const BtModTemplate& tpl, BtModParm& parm) {
    // The kind must already be BcdSgn, so BcdSgn has to come before SgnOfs and SgnShift in a
    // parameter; otherwise the number is not read at all.
    if (parm.Kind != ParmKindBcdSgn) {
        return "SgnOfs can only be specified for 'BcdSgn' Parameter";
    }
    std::uint32_t value = 0;
    std::string error = ReadNumber(cursor, "SgnOfs Parse Error '%s'", value);
    if (!error.empty()) {
        return error;
    }
    if (!IsCfgOffset(tpl, value)) {
        return FormatText("SgnOfs Invalid '%u' Range: BtwLen to 63", value);
    }
    parm.SgnOfs = static_cast<std::uint8_t>(value - tpl.BtwLen);
    return "";
}

std::string ParseSgnShift(char*& cursor, BtModParm& parm) {
    if (parm.Kind != ParmKindBcdSgn) {
        return "SgnShift can only be specified for 'BcdSgn' Parameter";
    }
    std::uint32_t value = 0;
    std::string error =
        ReadLimited(cursor, "SgnShift Parse Error '%s'", "SgnShift Invalid '%u' (0-15)", 15, value);
    if (error.empty()) {
        parm.SgnShift = static_cast<std::uint8_t>(value);
    }
    return error;
}

std::string ParseAlias(char*& cursor, TplAlias (&aliases)[TplMaxWords]) {
    std::uint32_t offset = 0;
    std::string error =
        ReadBracketed(cursor, "Alias - ']' Expected '%s'", "Alias Offset Parse Error '%s'", offset);
    if (!error.empty()) {
        return error;
    }
    // Alias offsets are absolute, 0 to 63, not relative to BtwLen, and index the table directly.
    if (offset > 63) {
        return FormatText("Alias Offset Invalid '%u' (0-63)", offset);
    }
    error = ExpectEquals(cursor, "Alias '=' Expected '%s'");
    if (!error.empty()) {
        return error;
    }
    static const QuoteMessages nameMessages{"Alias Name Open Quote Expected '%s'",
                                            "Alias Name Close Quote Expected '%s'",
                                            "Alias Name Text Too Long (15 chars Max) '%s'", 15};
    std::string_view name;
    error = ReadQuoted(cursor, nameMessages, name);
    if (!error.empty()) {
        return error;
    }
    error = ExpectComma(cursor, "Alias Description Expected '%s'");
    if (!error.empty()) {
        return error;
    }
    static const QuoteMessages descMessages{
        "Alias Description Open Quote Expected '%s'", "Alias Description Close Quote Expected '%s'",
        "Alias Description Text Too Long (79 chars Max) '%s'", 79};
    std::string_view desc;
    error = ReadQuoted(cursor, descMessages, desc);
    if (!error.empty()) {
        return error;
    }
    // Both texts are copied only after the whole statement is read, so a failed Alias leaves the
    // entry unchanged; a second Alias for the same offset replaces the first.
    CopyText(aliases[offset].Name, name);
    CopyText(aliases[offset].Desc, desc);
    return "";
}

// The statements that fill the current parameter, in keyword order.
// Returns false when the cursor holds none of them.
bool ParseParmStatement(char*& cursor, BtModTemplate& tpl, std::string& error) {
    char* start = cursor;
    enum class Stmt {
        None,
        Desc,
        Col,
        Row,
        Ofs,
        Mask,
        Shift,
        Select,
        MinVal,
        MaxVal,
        SgnOfs,
        SgnShift,
        BcdUns,
        BcdSgn,
        BinUns,
        BinSgn,
        ParmEnd
    };
    Stmt stmt = Stmt::None;
    // The kind keywords and ParmEnd take no operand and are matched without '='; the others
    // include it.
    if (MatchKeyword(cursor, "ParmDesc=")) {
        stmt = Stmt::Desc;
    } else if (MatchKeyword(cursor, "Col=")) {
        stmt = Stmt::Col;
    } else if (MatchKeyword(cursor, "Row=")) {
        stmt = Stmt::Row;
    } else if (MatchKeyword(cursor, "Ofs=")) {
        stmt = Stmt::Ofs;
    } else if (MatchKeyword(cursor, "Mask=")) {
        stmt = Stmt::Mask;
    } else if (MatchKeyword(cursor, "Shift=")) {
        stmt = Stmt::Shift;
    } else if (MatchKeyword(cursor, "Select=")) {
        stmt = Stmt::Select;
    } else if (MatchKeyword(cursor, "MinVal=")) {
        stmt = Stmt::MinVal;
    } else if (MatchKeyword(cursor, "MaxVal=")) {
        stmt = Stmt::MaxVal;
    } else if (MatchKeyword(cursor, "SgnOfs=")) {
        stmt = Stmt::SgnOfs;
    } else if (MatchKeyword(cursor, "SgnShift=")) {
        stmt = Stmt::SgnShift;
    } else if (MatchKeyword(cursor, "BcdUns")) {
        stmt = Stmt::BcdUns;
    } else if (MatchKeyword(cursor, "BcdSgn")) {
        stmt = Stmt::BcdSgn;
    } else if (MatchKeyword(cursor, "BinUns")) {
        stmt = Stmt::BinUns;
    } else if (MatchKeyword(cursor, "BinSgn")) {
        stmt = Stmt::BinSgn;
    } else if (MatchKeyword(cursor, "ParmEnd")) {
        stmt = Stmt::ParmEnd;
    }
    // No parameter keyword matched: the cursor is put back, and the caller goes on to the alias
    // keywords.
    if (stmt == Stmt::None) {
        cursor = start;
        return false;
    }
    BtModParm* parm = CurrentParm(tpl);
    // Returning true with the message stops the caller from trying other keywords. Once the table
    // is full, every parameter statement is refused, ParmEnd included.
    if (parm == nullptr) {
        error = TooManyParms;
        return true;
    }
    switch (stmt) {
    case Stmt::Desc:
        error = ParseParmDesc(cursor, *parm);
        break;
    case Stmt::Col:
        error = ParseCol(cursor, tpl, *parm);
        break;
    case Stmt::Row:
        error = ParseRow(cursor, tpl, *parm);
        break;
    case Stmt::Ofs:
        error = ParseOfs(cursor, tpl, *parm);
        break;
    case Stmt::Mask:
        error = ParseMask(cursor, *parm);
        break;
    case Stmt::Shift:
        error = ParseShift(cursor, *parm);
        break;
    case Stmt::Select:
        error = ParseSelect(cursor, *parm);
        break;
    case Stmt::MinVal:
        error = ParseLimit(cursor, "MinVal Parse Error '%s'", *parm, &BtModParm::MinVal);
        break;
    case Stmt::MaxVal:
        error = ParseLimit(cursor, "MaxVal Parse Error '%s'", *parm, &BtModParm::MaxVal);
        break;
    case Stmt::SgnOfs:
        error = ParseSgnOfs(cursor, tpl, *parm);
        break;
    case Stmt::SgnShift:
        error = ParseSgnShift(cursor, *parm);
        break;
    case Stmt::BcdUns:
        parm->Kind = ParmKindBcdUns;
        break;
    case Stmt::BcdSgn:
        parm->Kind = ParmKindBcdSgn;
        break;
    case Stmt::BinUns:
        parm->Kind = ParmKindBinUns;
        break;
    case Stmt::BinSgn:
        parm->Kind = ParmKindBinSgn;
        break;
    case Stmt::ParmEnd:
        // Closing a parameter moves to the next index; the next parameter statement creates that
        // entry.
        ++tpl.ParmCount;
        break;
    case Stmt::None:
        break;
    }
    return true;
}

} // namespace

std::string ParseTemplateStatement(char*& cursor, BtModTemplate& tpl) {
    if (MatchKeyword(cursor, "Desc=")) {
        return ParseDesc(cursor, tpl);
    }
    if (MatchKeyword(cursor, "Note=")) {
        return ParseNote(cursor, tpl);
    }
    if (MatchKeyword(cursor, "BtrLen=")) {
        return ParseBtrLen(cursor, tpl);
    }
    if (MatchKeyword(cursor, "BtwLen=")) {
        return ParseBtwLen(cursor, tpl);
    }
    if (MatchKeyword(cursor, "CfgLen=")) {
        return ParseCfgLen(cursor, tpl);
    }
    if (MatchKeyword(cursor, "CfgForce")) {
        tpl.TplFlags |= TplFlagCfgForce;
        return "";
    }
    if (MatchKeyword(cursor, "CfgData[")) {
        return ParseCfgData(cursor, tpl);
    }
    // A true result means a parameter keyword matched, and error then holds "" or that statement's
    // message.
    std::string error;
    if (ParseParmStatement(cursor, tpl, error)) {
        return error;
    }
    if (MatchKeyword(cursor, "AliasOut[")) {
        return ParseAlias(cursor, tpl.AliasOut);
    }
    if (MatchKeyword(cursor, "AliasInp[")) {
        return ParseAlias(cursor, tpl.AliasInp);
    }
    // Nothing matched. The message quotes the line from the statement's start, because each failed
    // MatchKeyword leaves the cursor where it was.
    return FormatText("Invalid BT Module Template Main Command '%s' (Desc=, BtrLen=, BtwLen=, "
                      "CfgLen=, CfgData[)",
                      cursor);
}
