#pragma once
// The field steps that every project-file line is made of: a comma, a
// number with its range, a keyword. Each returns "" or its error text.

#include <cstdint>
#include <string>

// The three texts of a numeric field: comma missing, number unreadable,
// value above Max (formatted with the value; nullptr: no range check here).
struct NumberField {
    const char* Expected;
    const char* ParseError;
    const char* Invalid;
    std::uint32_t Max;
};

// SkipBlanks, then takes one character, which must be ",". The Expected text
// quotes what follows the character taken (nothing when the line had ended).
std::string ExpectComma(char*& cursor, const char* expectedText);

// ParseNumber, wrapping its error into parseErrorText.
std::string ReadNumber(char*& cursor, const char* parseErrorText, std::uint32_t& value);

// Comma, number, range.
std::string ReadField(char*& cursor, const NumberField& field, std::uint32_t& value);

// Letter case is ignored; the keyword is compared over its own length.
// Inline: every parameter of every line is told apart by these.
inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool StartsWithKeyword(const char* text, const char* keyword) {
    for (; *keyword; ++text, ++keyword) {
        if (LowerAscii(*text) != LowerAscii(*keyword)) {
            return false;
        }
    }
    return true;
}

bool EqualsIgnoringCase(const char* text, const char* word);
