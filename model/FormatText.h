#pragma once
// printf-style formatting into a std::string, for the message texts,
// whose quoted parts can be as long as a whole line.

#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
