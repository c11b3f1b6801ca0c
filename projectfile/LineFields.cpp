#include "LineFields.h"

#include "FormatText.h"
#include "LineTokenizer.h"
#include "RioCfg.h"

#include <cstring>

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

// Every module line and every module map line starts with a location: read
// through ReadField, its three numbers cost as much as the rest of a map line.
bool ReadWriterLocation(char*& cursor, const char* end, std::uint32_t& rack, std::uint32_t& ioGroup,
                        std::uint32_t& slot) {
    const char* p = cursor;
    // The form and the character after it lie within the line.
    if (end - p < 12) {
        return false;
    }
    if (std::memcmp(p, ", 0o", 4) != 0 || p[4] < '0' || p[4] > '7' || p[5] < '0' || p[5] > '7' ||
        std::memcmp(p + 6, ", ", 2) != 0 || p[8] < '0' || p[8] > '7' ||
        std::memcmp(p + 9, ", ", 2) != 0 || p[11] < '0' || p[11] > '1' ||
        !EndsWriterNumber(p[12])) {
        return false;
    }
    const auto r = static_cast<std::uint32_t>((p[4] - '0') * 8 + (p[5] - '0'));
    if (r > RackCount - 1) {
        return false;
    }
    rack = r;
    ioGroup = static_cast<std::uint32_t>(p[8] - '0');
    slot = static_cast<std::uint32_t>(p[11] - '0');
    cursor += 12;
    return true;
}

std::string ReadLocation(char*& cursor, const char* end, const LocationFields& fields,
                         std::uint32_t& rack, std::uint32_t& ioGroup, std::uint32_t& slot) {
    if (ReadWriterLocation(cursor, end, rack, ioGroup, slot)) {
        return {};
    }
    if (std::string error = ReadField(cursor, fields.Rack, rack); !error.empty()) {
        return error;
    }
    if (std::string error = ReadField(cursor, fields.IoGroup, ioGroup); !error.empty()) {
        return error;
    }
    return ReadField(cursor, fields.Slot, slot);
}

namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool ReadWriterBlockAndOffset(char*& cursor, const char* end, std::uint32_t& block,
                              std::uint32_t& offset) {
    const char* p = cursor;
    // The shortest form, a one-digit block, and the character after it lie
    // within the line; the rest is checked once the block's length is known.
    if (end - p < 8 || p[0] != ',' || p[1] != ' ' || !IsDecimalDigit(p[2])) {
        return false;
    }
    std::uint32_t b = static_cast<std::uint32_t>(p[2] - '0');
    const char* q = p + 3;
    if (IsDecimalDigit(*q)) {
        b = b * 10 + static_cast<std::uint32_t>(*q - '0');
        ++q;
    }
    std::uint32_t o = 0;
    if (end - q < 5 || q[0] != ',' || q[1] != ' ' || !ReadPaddedDecimal(q + 2, 3, o) ||
        !EndsWriterNumber(q[5])) {
        return false;
    }
    block = b;
    offset = o;
    cursor += q + 5 - p;
    return true;
}

} // namespace

// Every map line ends with these two; through ReadField they cost as much as
// the rest of a module map line.
std::string ReadBlockAndOffset(char*& cursor, const char* end, const NumberField& blockField,
                               const NumberField& offsetField, std::uint32_t& block,
                               std::uint32_t& offset) {
    char* const start = cursor;
    std::uint32_t b = 0;
    std::uint32_t o = 0;
    if (ReadWriterBlockAndOffset(cursor, end, b, o)) {
        if (b <= blockField.Max && o <= offsetField.Max) {
            block = b;
            offset = o;
            return {};
        }
        cursor = start;
    }
    if (std::string error = ReadField(cursor, blockField, block); !error.empty()) {
        return error;
    }
    return ReadField(cursor, offsetField, offset);
}
