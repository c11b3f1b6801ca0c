#include "LineFields.h"

#include "FormatText.h"
#include "LineTokenizer.h"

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

bool EqualsIgnoringCase(const char* text, const char* word) {
    return StartsWithKeyword(text, word) && text[std::char_traits<char>::length(word)] == '\0';
}
