#include "CTelvaIP.h"

IpFields IpFieldsFromAddress(std::uint32_t address) {
    IpFields fields;
    for (unsigned i = 0; i < 4; ++i) {
        fields[i] = std::to_string((address >> (24 - 8 * i)) & 0xFF);
    }
    return fields;
}

namespace {
// An empty field is 0; anything but one to three digits up to 255 is refused.
bool ReadField(const std::string& text, std::uint32_t& value) {
    value = 0;
    if (text.size() > 3) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value <= 255;
}
} // namespace

std::string ReadIpFields(const IpFields& fields, std::uint32_t& address) {
    bool allEmpty = true;
    std::uint32_t packed = 0;
    for (const std::string& field : fields) {
        std::uint32_t value = 0;
        if (!ReadField(field, value)) {
            return IpAddressInvalidText;
        }
        allEmpty = allEmpty && field.empty();
        packed = (packed << 8) | value;
    }
    if (allEmpty) {
        return IpAddressInvalidText;
    }
    address = packed;
    return "";
}
