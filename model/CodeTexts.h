#pragma once
// The fixed-width texts of baud and mode codes, as the project file writes
// them and the tree shows them.

#include <cstdint>

// " 57k", "115k", "230k", otherwise "????".
const char* BaudText(std::uint8_t baudCode);
// "Manual  ", "SemiAuto", "Auto    ", otherwise "????????".
const char* ModeText(std::uint8_t mode);
