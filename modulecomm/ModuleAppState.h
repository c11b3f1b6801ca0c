#pragma once
// The part of the scanner tool's application state that the module
// operations read and write: where the module is, and what the last
// identity check found.

#include <cstdint>
#include <string>

struct ModuleAppState {
    std::uint32_t TelvaIp = 0;     // first octet in the most significant byte
    std::string ModuleDisplayName; // the module's name, shown in the title
    bool Telva2 = false;           // the module is of the second hardware generation
};
