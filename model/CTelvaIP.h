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

// "" with the address, an empty field counting as 0. Refused: all four
// empty or a field that is no number ("IP Address Invalid"), and a number
// above 255, named by its field, 1 to 4 ("IP Address Field %u Value '%s' Out
// of Range (0-255)"); badField then tells which field (0 to 3).
std::string ReadIpFields(const IpFields& fields, std::uint32_t& address,
                         unsigned* badField = nullptr);

// A whole dotted address as pasted: four numbers of one to three digits,
// blanks around it ignored. False (fields untouched) for anything else.
bool IpFieldsFromText(const std::string& text, IpFields& fields);

// A text pasted into one of the fields (0 to 3), blanks around it ignored: a
// whole dotted address fills all four fields, a number of one to three
// digits replaces that field's. Anything else is refused with
// "IP Address Invalid" and the fields stay as they were: a part of an
// address taken would give another module's address.
struct IpPaste {
    std::string Refusal;     // "" when taken
    unsigned CaretField = 0; // where the caret goes then, after the number
};
IpPaste PasteIpText(const std::string& text, unsigned field, IpFields& fields);
