#pragma once
// The module's address as the command line gives it (--ip).

#include <cstdint>
#include <string>

// Strict dotted decimal, four numbers 0..255, the first in the top byte.
// 0.0.0.0 is refused: it names no module, and the system would connect it
// to this machine. "" or what is wrong, as the usage error says it.
std::string ParseModuleIp(const std::string& text, std::uint32_t& address);
