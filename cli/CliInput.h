#pragma once
// Standard input as the file "-" of a command line.

#include <cstddef>
#include <string>

// As much as a project file may hold.
inline constexpr std::size_t StandardInputMaxBytes = 16 * 1024 * 1024;

// Reads all of standard input into contents: 0, or the error number of the
// failed read (EFBIG when it holds more than maxBytes; nothing is kept then).
int ReadStandardInput(std::size_t maxBytes, std::string& contents);
