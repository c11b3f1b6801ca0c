#include "CliAddress.h"

#include "Socket.h"

std::string ParseModuleIp(const std::string& text, std::uint32_t& address) {
    std::uint32_t parsed = 0;
    if (!ParseIPv4(text, parsed)) {
        return "--ip: '" + text + "' is not an IPv4 address (A.B.C.D)";
    }
    if (parsed == 0) {
        return "--ip: '" + text + "' names no module (A.B.C.D other than 0.0.0.0)";
    }
    address = parsed;
    return "";
}
