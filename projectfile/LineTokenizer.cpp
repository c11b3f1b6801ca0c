#include "LineTokenizer.h"

#include <cstdint>
#include <cstring>

namespace {

// Character classes by table: the readers call these for every character.
enum : unsigned char { ClassWord = 1 };

constexpr unsigned char NoDigit = 0xFF;
constexpr std::uint16_t NoHexDigit = 0x100;

struct CharTables {
    unsigned char Class[256] = {};
    unsigned char Digit[256] = {};
    // A hex digit's value as the high and as the low half of a byte.
    std::uint16_t HexHigh[256] = {};
    std::uint16_t HexLow[256] = {};
    constexpr CharTables() {
        for (unsigned c = 0; c < 256; ++c) {
            Digit[c] = NoDigit;
        }
        for (unsigned c = '0'; c <= '9'; ++c) {
            Class[c] = ClassWord;
            Digit[c] = static_cast<unsigned char>(c - '0');
        }
        for (unsigned c = 'a'; c <= 'z'; ++c) {
            Class[c] = ClassWord;
            Class[c - 'a' + 'A'] = ClassWord;
        }
        for (unsigned c = 'a'; c <= 'f'; ++c) {
            Digit[c] = static_cast<unsigned char>(c - 'a' + 10);
            Digit[c - 'a' + 'A'] = static_cast<unsigned char>(c - 'a' + 10);
        }
        Class[static_cast<unsigned char>('_')] = ClassWord;
        Class[static_cast<unsigned char>('-')] = ClassWord;
        for (unsigned c = 0; c < 256; ++c) {
            const bool hex = Digit[c] < 16;
            HexHigh[c] = hex ? static_cast<std::uint16_t>(Digit[c] << 4) : NoHexDigit;
            HexLow[c] = hex ? Digit[c] : NoHexDigit;
        }
    }
};

constexpr CharTables Tables;

// The characters a number may carry glued to its end and that are eaten with it.
bool IsWordChar(char c) {
    return Tables.Class[static_cast<unsigned char>(c)] == ClassWord;
}

// The byte of two hex digits; above 0xFF when either is no hex digit.
unsigned HexByte(char high, char low) {
    return Tables.HexHigh[static_cast<unsigned char>(high)] |
           Tables.HexLow[static_cast<unsigned char>(low)];
}

int DigitValue(char c, unsigned base) {
    unsigned v = Tables.Digit[static_cast<unsigned char>(c)];
    return v < base ? static_cast<int>(v) : -1;
}

bool StartsWithPrefix(const char* p, char letter) {
    return p[0] == '0' && (p[1] | 0x20) == letter;
}

// Optional blanks and sign, then digits of the base. A value that does not
// fit 32 bits (above 0xFFFFFFFF, or below -0x80000000) is refused rather than
// wrapped, so that 4294967296 can never pass a range check as 0.
// Inlined so that each notation gets its own loop with a constant base: the
// configuration words of a large project are thousands of these.
[[gnu::always_inline]] inline bool ReadDigits(char*& cursor, unsigned base, std::uint32_t& value) {
    char* p = cursor;
    while (IsLineBlank(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    const std::uint64_t limit = negative ? 0x80000000ull : 0xFFFFFFFFull;
    std::uint64_t magnitude = 0;
    bool any = false;
    for (int d = DigitValue(*p, base); d >= 0; d = DigitValue(*p, base)) {
        magnitude = magnitude * base + static_cast<unsigned>(d);
        if (magnitude > limit) {
            return false;
        }
        any = true;
        ++p;
    }
    if (!any) {
        return false;
    }
    auto v = static_cast<std::uint32_t>(magnitude);
    value = negative ? 0u - v : v;
    cursor = p;
    return true;
}

// Only digits 0..7 may stand among the characters that could belong to the
// number, so 0o08 and 0o1.5 are errors instead of silently short reads.
bool OctalCharsValid(const char* p) {
    for (; IsWordChar(*p) || *p == '.'; ++p) {
        if (*p < '0' || *p > '7') {
            return false;
        }
    }
    return true;
}

} // namespace

void SkipToQuote(char*& cursor) {
    char* p = cursor;
    while (*p != '\0' && *p != '"') {
        ++p;
    }
    cursor = p;
}

bool CanStandBetweenQuotes(std::string_view text) {
    return text.find_first_of(std::string_view("\"\n\0", 3)) == std::string_view::npos;
}

void SkipToBracket(char*& cursor) {
    char* p = cursor;
    while (*p != '\0' && *p != ']') {
        ++p;
    }
    cursor = p;
}

// Kept out of the way of the reading path.
std::string NumberError(const char* notation, const char* start) {
    return std::string("Invalid ") + notation + " Numeric String " + start;
}

std::string ParseNumber(char*& cursor, std::uint32_t& value) {
    SkipBlanks(cursor);
    char* const start = cursor;
    char* p = start;
    if (StartsWithPrefix(p, 'x')) {
        p += 2;
        if (!ReadDigits(p, 16, value)) {
            return NumberError("Hex", start);
        }
    } else if (StartsWithPrefix(p, 'o')) {
        p += 2;
        if (!OctalCharsValid(p) || !ReadDigits(p, 8, value)) {
            return NumberError("Octal", start);
        }
    } else if (*p == '\'') {
        ++p;
        // Plain char is signed here as on the module's home platform: codes
        // above 0x7F come out sign-extended.
        value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    } else if (!ReadDigits(p, 10, value)) {
        return NumberError("Decimal", start);
    }
    while (IsWordChar(*p)) {
        ++p;
    }
    cursor = p;
    return {};
}

namespace {

// The value of a configuration word in the writer's form at p: " 0x" and four
// hex digits, all seven within the line. Above 0xFFFF when the seven are in
// any other form.
unsigned HexWordAt(const char* p) {
    std::uint32_t start;
    std::memcpy(&start, p, sizeof start);
    if ((start & 0xFFFFFF) != 0x783020) { // " 0x", the first character lowest
        return 0x10000;
    }
    const unsigned high = HexByte(p[3], p[4]);
    const unsigned low = HexByte(p[5], p[6]);
    if ((high | low) > 0xFF) {
        return 0x10000;
    }
    return high << 8 | low;
}

} // namespace

// The configuration words are most of a large project file. Through
// ParseNumber one at a time, with its notations, error text and 32-bit
// checks, they make reading take several times as long as splitting the file
// into lines; the exact form the writer gives them is read here directly.
unsigned ReadPlainHexWords(char*& cursor, const char* end, std::uint16_t* words, unsigned count) {
    char* p = cursor;
    // The words that fit before the line's end with the character after them
    // (the end itself at the most), counted once instead of tested per word.
    const auto fit = static_cast<std::size_t>(end - p) / 7;
    const unsigned limit = fit < count ? static_cast<unsigned>(fit) : count;
    unsigned n = 0;
    for (; n < limit; ++n, p += 7) {
        const unsigned word = HexWordAt(p);
        if (word > 0xFFFF) {
            break;
        }
        words[n] = static_cast<std::uint16_t>(word);
    }
    // A word ends at a character that is no part of a word. Inside a run that
    // is the blank that starts the next word; only the last word read can have
    // one glued to it ("0x00012", "0x0001z"), and it is left to ParseNumber.
    if (n > 0 && IsWordChar(*p)) {
        --n;
        p -= 7;
    }
    cursor = p;
    return n;
}

bool ReadPlainOctal(char*& cursor, std::uint32_t& value) {
    char* p = cursor;
    while (IsLineBlank(*p)) {
        ++p;
    }
    if (!StartsWithPrefix(p, 'o')) {
        return false;
    }
    p += 2;
    // Ten digits cannot overflow; an eleventh is left to ParseNumber.
    unsigned count = 0;
    std::uint32_t v = 0;
    for (; count < 10 && p[count] >= '0' && p[count] <= '7'; ++count) {
        v = v * 8 + static_cast<std::uint32_t>(p[count] - '0');
    }
    // A "." after octal digits is ParseNumber's error, as is a glued character.
    if (count == 0 || IsWordChar(p[count]) || p[count] == '.') {
        return false;
    }
    value = v;
    cursor = p + count;
    return true;
}

// After the words, the numbers of the other fields take the most reading
// time through ParseNumber; the writer's form of them is read here directly.
bool ReadPlainDecimal(char*& cursor, std::uint32_t& value) {
    char* p = cursor;
    while (IsLineBlank(*p)) {
        ++p;
    }
    // Nine digits cannot overflow; a tenth is left to ParseNumber.
    unsigned count = 0;
    std::uint32_t v = 0;
    for (; count < 9 && p[count] >= '0' && p[count] <= '9'; ++count) {
        v = v * 10 + static_cast<std::uint32_t>(p[count] - '0');
    }
    // No digit, a tenth one, a notation's letter or a glued letter: ParseNumber's case.
    if (count == 0 || IsWordChar(p[count])) {
        return false;
    }
    value = v;
    cursor = p + count;
    return true;
}
