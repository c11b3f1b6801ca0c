#include "LineTokenizer.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters a number may carry glued to its end and that are eaten with it.
bool IsWordChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '-';
}

int DigitValue(char c, unsigned base) {
    int v = -1;
    if (IsDigit(c)) {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

bool StartsWithPrefix(const char* p, char letter) {
    return p[0] == '0' && (p[1] == letter || p[1] == letter - 'a' + 'A');
}

// Optional blanks and sign, then digits of the base. A value that does not
// fit 32 bits (above 0xFFFFFFFF, or below -0x80000000) is refused rather than
// wrapped, so that 4294967296 can never pass a range check as 0.
bool ReadDigits(char*& cursor, unsigned base, std::uint32_t& value) {
    char* p = cursor;
    while (IsBlank(*p)) {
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

void SkipBlanks(char*& cursor) {
    while (IsBlank(*cursor)) {
        ++cursor;
    }
    if (*cursor == ';') {
        *cursor = '\0';
    }
}

void SkipToQuote(char*& cursor) {
    while (*cursor != '\0' && *cursor != '"') {
        ++cursor;
    }
}

void SkipToBracket(char*& cursor) {
    while (*cursor != '\0' && *cursor != ']') {
        ++cursor;
    }
}

std::string ParseNumber(char*& cursor, std::uint32_t& value) {
    SkipBlanks(cursor);
    char* start = cursor;
    if (StartsWithPrefix(cursor, 'x')) {
        char* p = cursor + 2;
        if (!ReadDigits(p, 16, value)) {
            return std::string("Invalid Hex Numeric String ") + start;
        }
        cursor = p;
    } else if (StartsWithPrefix(cursor, 'o')) {
        char* p = cursor + 2;
        if (!OctalCharsValid(p) || !ReadDigits(p, 8, value)) {
            return std::string("Invalid Octal Numeric String ") + start;
        }
        cursor = p;
    } else if (*cursor == '\'') {
        ++cursor;
        // Plain char is signed here as on the module's home platform: codes
        // above 0x7F come out sign-extended.
        value = static_cast<std::uint32_t>(
            static_cast<std::int32_t>(static_cast<signed char>(*cursor)));
    } else {
        char* p = cursor;
        if (!ReadDigits(p, 10, value)) {
            return std::string("Invalid Decimal Numeric String ") + start;
        }
        cursor = p;
    }
    while (IsWordChar(*cursor)) {
        ++cursor;
    }
    return "";
}
