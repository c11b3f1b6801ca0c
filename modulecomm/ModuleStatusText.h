#pragma once
// The texts of the status words a module answers a refused command with.

#include <cstdint>
#include <string>

inline constexpr std::uint16_t StatusBadCommand = 0x0100;
inline constexpr std::uint16_t StatusBadArgument = 0x0200;
inline constexpr std::uint16_t StatusNotInRun = 0x0300;
inline constexpr std::uint16_t StatusNotInProg = 0x0400;
inline constexpr std::uint16_t StatusBusy = 0x0500;
inline constexpr std::uint16_t StatusFailed = 0x0600;

// "Unknown TELVA Error %04x" for a word not in the table.
std::string ModuleStatusText(std::uint16_t status);
