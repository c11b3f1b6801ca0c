#include "DottedAddress.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int DigitValue(char c, unsigned base) {
    int v = -1;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

// One part, starting at text[pos]; pos ends on the first character after it.
bool ParsePart(std::string_view text, std::size_t& pos, std::uint64_t& value) {
    if (pos >= text.size() || DigitValue(text[pos], 10) < 0) {
        return false;
    }
    unsigned base = 10;
    if (text[pos] == '0') {
        base = 8;
        ++pos;
        if (pos < text.size() && (text[pos] == 'x' || text[pos] == 'X')) {
            base = 16;
            ++pos;
            if (pos >= text.size() || DigitValue(text[pos], 16) < 0) {
                return false;
            }
        }
    }
    value = 0;
    while (pos < text.size()) {
        int digit = DigitValue(text[pos], base);
        if (digit < 0) {
            // A decimal digit that is not octal makes the whole part invalid.
            if (base == 8 && DigitValue(text[pos], 10) >= 0) {
                return false;
            }
            break;
        }
        value = value * base + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFu) {
            return false;
        }
        ++pos;
    }
    return true;
}

} // namespace

std::uint32_t ParseDottedAddress(std::string_view text) {
    std::uint64_t parts[4];
    unsigned count = 0;
    std::size_t pos = 0;
    for (;;) {
        if (count == 4 || !ParsePart(text, pos, parts[count])) {
            return InvalidAddress;
        }
        ++count;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            continue;
        }
        break;
    }
    // The address may be followed by white space and whatever comes after it.
    if (pos < text.size() && !IsSpace(text[pos])) {
        return InvalidAddress;
    }
    // Each leading part is one byte; the last part fills the rest.
    std::uint64_t address = 0;
    for (unsigned i = 0; i + 1 < count; ++i) {
        if (parts[i] > 0xFF) {
            return InvalidAddress;
        }
        address |= parts[i] << (8 * (3 - i));
    }
    std::uint64_t lastLimit = 0xFFFFFFFFu >> (8 * (count - 1));
    if (parts[count - 1] > lastLimit) {
        return InvalidAddress;
    }
    address |= parts[count - 1];
    return static_cast<std::uint32_t>(address);
}
