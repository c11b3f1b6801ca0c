#pragma once
// printf-style formatting into a message text, checked by the compiler.

#include <string>

std::string CommFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
