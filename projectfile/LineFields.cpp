#include "LineFields.h"

#include "FormatText.h"
#include "LineTokenizer.h"

namespace {

struct LowerTable {
    char Lower[256] = {};
    constexpr LowerTable() {
        for (unsigned c = 0; c < 256; ++c) {
            Lower[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
};

constexpr LowerTable Case;

char Lower(char c) {
    return Case.Lower[static_cast<unsigned char>(c)];
}

} // namespace

std::string ExpectComma(char*& cursor, const char* expectedText) {
    SkipBlanks(cursor);
    char c = *cursor;
    if (c == '\0') {
        return FormatText(expectedText, "");
    }
    ++cursor;
    if (c == ',') {
        return {};
    }
    return FormatText(expectedText, cursor);
}

std::string ReadNumber(char*& cursor, const char* parseErrorText, std::uint32_t& value) {
    std::string error = ParseNumber(cursor, value);
    if (!error.empty()) {
        return FormatText(parseErrorText, error.c_str());
    }
    return {};
}

std::string ReadField(char*& cursor, const NumberField& field, std::uint32_t& value) {
    std::string error = ExpectComma(cursor, field.Expected);
    if (error.empty()) {
        error = ReadNumber(cursor, field.ParseError, value);
    }
    if (error.empty() && field.Invalid && value > field.Max) {
        error = FormatText(field.Invalid, value);
    }
    return error;
}

bool StartsWithKeyword(const char* text, const char* keyword) {
    for (; *keyword; ++text, ++keyword) {
        if (Lower(*text) != Lower(*keyword)) {
            return false;
        }
    }
    return true;
}

bool EqualsIgnoringCase(const char* text, const char* word) {
    return StartsWithKeyword(text, word) && text[std::char_traits<char>::length(word)] == '\0';
}
