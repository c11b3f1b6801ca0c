#include "LineFields.h"

#include "FormatText.h"
#include "LineTokenizer.h"

std::string CommaMissing(char*& cursor, const char* expectedText) {
    if (*cursor == '\0') {
        return FormatText(expectedText, "");
    }
    ++cursor;
    return FormatText(expectedText, cursor);
}

std::string NumberUnreadable(const char* parseErrorText, const std::string& numberError) {
    return FormatText(parseErrorText, numberError.c_str());
}

// Each step returns its own text: no text is moved on the way of a good line.
std::string ReadField(char*& cursor, const NumberField& field, std::uint32_t& value) {
    if (std::string error = ExpectComma(cursor, field.Expected); !error.empty()) {
        return error;
    }
    if (std::string error = ReadNumber(cursor, field.ParseError, value); !error.empty()) {
        return error;
    }
    if (field.Invalid && value > field.Max) {
        return FormatText(field.Invalid, value);
    }
    return {};
}
