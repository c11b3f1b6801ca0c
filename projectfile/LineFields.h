#pragma once
// The field steps that every project-file line is made of: a comma, a
// number with its range, a keyword. Each returns "" or its error text.

#include "LineTokenizer.h"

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

// The Expected text of ExpectComma, the cursor standing on what is not a comma.
std::string CommaMissing(char*& cursor, const char* expectedText);

// SkipBlanks, then takes one character, which must be ",". The Expected text
// quotes what follows the character taken (nothing when the line had ended).
// Inline: every field of every line starts with one.
inline std::string ExpectComma(char*& cursor, const char* expectedText) {
    SkipBlanks(cursor);
    if (*cursor == ',') {
        ++cursor;
        return {};
    }
    return CommaMissing(cursor, expectedText);
}

// parseErrorText around the error of ParseNumber.
std::string NumberUnreadable(const char* parseErrorText, const std::string& numberError);

// ParseNumber, wrapping its error into parseErrorText; a number in the
// writer's form is taken by ReadPlainDecimal (ReadPlainOctal for racks)
// first. Inline, like ExpectComma: most fields of every line are numbers.
inline std::string ReadNumber(char*& cursor, const char* parseErrorText, std::uint32_t& value) {
    if (ReadPlainDecimal(cursor, value) || ReadPlainOctal(cursor, value)) {
        return {};
    }
    std::string error = ParseNumber(cursor, value);
    if (!error.empty()) {
        return NumberUnreadable(parseErrorText, error);
    }
    return error;
}

// Comma, number, range.
std::string ReadField(char*& cursor, const NumberField& field, std::uint32_t& value);

// What the writer puts after a number it pads or places in a fixed form: the
// next field's comma, the line's end or a blank; nothing that could be glued
// to the number.
inline bool EndsWriterNumber(char c) {
    return c == ',' || c == '\0' || IsLineBlank(c);
}

// A number as the writer pads it to width: blanks, then only digits up to
// the width's end. false for any other text of that width. Inline: the
// width is a constant at every use.
inline bool ReadPaddedDecimal(const char* p, unsigned width, std::uint32_t& value) {
    unsigned i = 0;
    while (i < width && p[i] == ' ') {
        ++i;
    }
    if (i == width) {
        return false;
    }
    std::uint32_t v = 0;
    for (; i < width; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            return false;
        }
        v = v * 10 + static_cast<std::uint32_t>(p[i] - '0');
    }
    value = v;
    return true;
}

// A module's location exactly as the writer gives it, ", 0o%02o, %u, %u",
// with rack, I/O group and slot in range and the slot ended as
// EndsWriterNumber says. Takes the three and moves the cursor past them;
// false, with nothing taken, for any other text, which the three ReadField
// steps then read with their errors. end is the line's end (its terminating
// NUL): nothing past it is read.
bool ReadWriterLocation(char*& cursor, const char* end, std::uint32_t& rack, std::uint32_t& ioGroup,
                        std::uint32_t& slot);

// The texts of a module's location, rack, I/O group and slot.
struct LocationFields {
    NumberField Rack;
    NumberField IoGroup;
    NumberField Slot;
};

// ReadWriterLocation, else the three ReadField steps with their texts.
std::string ReadLocation(char*& cursor, const char* end, const LocationFields& fields,
                         std::uint32_t& rack, std::uint32_t& ioGroup, std::uint32_t& slot);

// A map line's block and offset exactly as the writer gives them,
// ", %u, %3u", each at most its field's Max and the offset ended as
// EndsWriterNumber says, are taken in one go; any other text goes through
// the two ReadField steps with their texts. end is the line's end (its
// terminating NUL): nothing past it is read by the one go.
std::string ReadBlockAndOffset(char*& cursor, const char* end, const NumberField& blockField,
                               const NumberField& offsetField, std::uint32_t& block,
                               std::uint32_t& offset);

// Letter case is ignored; the keyword is compared over its own length.
// Inline: every parameter of every line is told apart by these.
inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool StartsWithKeyword(const char* text, const char* keyword) {
    // A literal's length is known when compiling: the loop then unrolls
    // into comparisons with constants.
    const std::size_t length = std::char_traits<char>::length(keyword);
#pragma GCC unroll 16
    for (std::size_t i = 0; i < length; ++i) {
        // The end of the text differs from every keyword character.
        if (text[i] != keyword[i] && LowerAscii(text[i]) != LowerAscii(keyword[i])) {
            return false;
        }
    }
    return true;
}

inline bool EqualsIgnoringCase(const char* text, const char* word) {
    return StartsWithKeyword(text, word) && text[std::char_traits<char>::length(word)] == '\0';
}
