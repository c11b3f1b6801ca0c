/*
 * Converts between the packed IPv4 address and the dialog's four field texts. ReadIpFields checks
 * and packs the fields, IpFieldsFromText splits a pasted dotted address, and PasteIpText tries
 * that split first before falling back to one number for the field pasted into.
 */
#include "CTelvaIP.h"

IpFields IpFieldsFromAddress(std::uint32_t address) {
    IpFields fields;
    for (unsigned i = 0; i < 4; ++i) {
        // Field i takes the byte at shift 24 - 8i, so 0xC0A80001 gives "192", "168", "0", "1".
        fields[i] = std::to_string((address >> (24 - 8 * i)) & 0xFF);
    }
    return fields;
}

namespace {
bool IsDigits(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::uint32_t DigitsValue(const std::string& text) {
    std::uint32_t value = 0;
    for (char c : text) {
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// Pasted parts need one to three digits, unlike ReadIpFields, where an empty field counts as 0.
bool IsFieldNumber(const std::string& text) {
    return !text.empty() && text.size() <= 3 && IsDigits(text);
}

// The text without the blanks and line breaks a copy brings around it.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string OutOfRangeText(unsigned field, const std::string& text) {
    return "IP Address Field " + std::to_string(field + 1) + " Value '" + text +
           "' Out of Range (0-255)";
}
} // namespace

std::string ReadIpFields(const IpFields& fields, std::uint32_t& address, unsigned* badField) {
    bool allEmpty = true;
    std::uint32_t packed = 0;
    for (unsigned i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        // An empty field is 0; anything but one to three digits is no number.
        if (field.size() > 3 || !IsDigits(field)) {
            if (badField) {
                *badField = i;
            }
            return IpAddressInvalidText;
        }
        // With at most three digits the value stays at most 999, so it cannot overflow.
        const std::uint32_t value = DigitsValue(field);
        if (value > 255) {
            if (badField) {
                *badField = i;
            }
            return OutOfRangeText(i, field);
        }
        allEmpty = allEmpty && field.empty();
        // Each field shifts the earlier ones up a byte, so the first field ends in the top byte.
        packed = (packed << 8) | value;
    }
    // Four empty fields are refused, and field 0 is the one reported.
    if (allEmpty) {
        if (badField) {
            *badField = 0;
        }
        return IpAddressInvalidText;
    }
    // The address is written only when every field passed.
    address = packed;
    return "";
}

bool IpFieldsFromText(const std::string& text, IpFields& fields) {
    const std::string address = Trimmed(text);
    IpFields parts;
    std::size_t start = 0;
    for (unsigned i = 0; i < parts.size(); ++i) {
        const std::size_t dot = address.find('.', start);
        const bool lastPart = i + 1 == parts.size();
        // The first three parts need a dot after them and the last none: "1.2.3" fails at the
        // third part, and "1.2.3.4.5" fails at the fourth, where a dot is still found.
        if (lastPart != (dot == std::string::npos)) {
            return false;
        }
        const std::size_t end = lastPart ? address.size() : dot;
        parts[i] = address.substr(start, end - start);
        if (!IsFieldNumber(parts[i])) {
            return false;
        }
        start = end + 1;
    }
    // The fields are assigned only after all four parts passed, so a failed split leaves them as
    // they were.
    fields = parts;
    return true;
}

IpPaste PasteIpText(const std::string& text, unsigned field, IpFields& fields) {
    constexpr unsigned LastField = 3;
    // A failed split leaves fields untouched, so the single-number fallback edits the original
    // texts.
    if (IpFieldsFromText(text, fields)) {
        return {"", LastField};
    }
    const std::string number = Trimmed(text);
    // A field index above 3 is refused as well, with the caret kept at that index.
    if (field > LastField || !IsFieldNumber(number)) {
        return {IpAddressInvalidText, field};
    }
    fields[field] = number;
    return {"", field};
}
