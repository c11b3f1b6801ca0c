#pragma once
// The module address on Tessick's command line, read the way the classic
// socket library reads dotted addresses: one to four parts separated by dots,
// each decimal, octal (leading 0) or hexadecimal (leading 0x); the last part
// fills the bytes the earlier ones leave.

#include <cstdint>
#include <string_view>

// 0xFFFFFFFF doubles as the classic parser's error value, so 255.255.255.255 is
// refused too.
inline constexpr std::uint32_t InvalidAddress = 0xFFFFFFFFu;

// The address with the first number in the most significant byte, or InvalidAddress.
std::uint32_t ParseDottedAddress(std::string_view text);
