#pragma once
// Value of the IP address dialog: the module's IPv4 address, packed with the
// first dotted number in the most significant byte, and the reading of the
// dialog's four number fields.

#include <array>
#include <cstdint>
#include <string>

struct CTelvaIP {
    std::uint32_t Address = 0;
};

inline constexpr const char* TelvaIpDlgTitle = "TelvaAbRioScan - TELVA IP Address";
inline constexpr const char* IpAddressInvalidText = "IP Address Invalid";

// The four fields' texts, first dotted number first.
using IpFields = std::array<std::string, 4>;

IpFields IpFieldsFromAddress(std::uint32_t address);

// "" with the address, an empty field counting as 0; "IP Address Invalid"
// when all four are empty or a field is not a number 0..255.
std::string ReadIpFields(const IpFields& fields, std::uint32_t& address);
