#pragma once
// The module's identity as it answers the module-info command.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::uint32_t ModuleTypeScanner = 25; // "TELVA-AB-RIO-SCAN"
inline constexpr std::uint32_t ModuleTypeAdapter = 26; // "TELVA-AB-RIO-VOZI"
inline constexpr std::uint8_t Telva2Generation = 4;    // this code and above
inline constexpr std::size_t ModuleNameChars = 32;

struct ModuleInfo {
    std::uint8_t Generation;
    std::uint8_t Unused[11];
    std::uint32_t ModuleType;
    char ModuleName[ModuleNameChars]; // NUL-terminated unless the name fills the field
};
static_assert(sizeof(ModuleInfo) == 48);
static_assert(offsetof(ModuleInfo, ModuleType) == 12);
static_assert(offsetof(ModuleInfo, ModuleName) == 16);

// The name, ending at the first NUL or at the end of the field.
inline std::string ModuleNameText(const ModuleInfo& info) {
    std::size_t length = 0;
    while (length < ModuleNameChars && info.ModuleName[length] != '\0') {
        ++length;
    }
    return std::string(info.ModuleName, length);
}

inline bool IsTelva2(const ModuleInfo& info) {
    return info.Generation >= Telva2Generation;
}
