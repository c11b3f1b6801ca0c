#pragma once
// printf-style formatting into a std::string, for the message texts, which
// are given as printf formats.

#include <string>

std::string FormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
