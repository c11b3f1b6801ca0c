#pragma once
// Which firmware a program talks to. Corvane accepts only scanners, Tessick
// only adapters; the identity check is the one place the two differ.

#include "ModuleInfo.h"

#include <cstdint>

struct ModuleTypeSetting {
    std::uint32_t ExpectedType;
    std::uint32_t OtherType;
    const char* OtherTypeFoundText; // the module runs the other firmware
    const char* NotFoundText;       // the module runs neither
};

inline constexpr ModuleTypeSetting ScannerModuleSetting{
    ModuleTypeScanner, ModuleTypeAdapter,
    "ERROR: TELVA-AB-RIO-VOZI Module Found (Expected TELVA-AB-RIO-SCAN)",
    "ERROR: TELVA-AB-RIO-SCAN Module Not Found"};

inline constexpr ModuleTypeSetting AdapterModuleSetting{
    ModuleTypeAdapter, ModuleTypeScanner,
    "ERROR: TELVA-AB-RIO-SCAN Module Found (Expected TELVA-AB-RIO-VOZI)",
    "ERROR: TELVA-AB-RIO-VOZI Module Not Found"};
