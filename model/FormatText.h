#pragma once
// printf-style formatting into a std::string, for the message texts,
// whose quoted parts can be as long as a whole line; and the one piece of
// it that listings of a whole project need by the ten thousand, a number,
// without parsing a format each time.

#include <string>

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends value in decimal, right-aligned in width characters with blanks
// in front, as "%*u" gives it.
void AppendDecimal(std::string& text, unsigned value, unsigned width = 0);

// Appends value in octal, with zeros in front up to width digits, as "%0*o"
// gives it (rack numbers: "07", "76"; rack and group: "075").
void AppendOctal(std::string& text, unsigned value, unsigned width = 0);
