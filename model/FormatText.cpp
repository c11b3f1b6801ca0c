/*
 * Formats numbers and printf-style messages into std::string. The Append functions write digits
 * backwards into a stack buffer and pad before appending. FormatText tries a 256-byte buffer first
 * and formats a second time, into a string of the exact length, only when the output is longer.
 */
#include "FormatText.h"

#include <cstdarg>
#include <cstdio>

void AppendDecimal(std::string& text, unsigned value, unsigned width) {
    // Filled from the end, then appended in one piece.
    char digits[10];
    char* first = digits + sizeof digits;
    // The do-while loop emits one digit even for 0.
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    const unsigned count = static_cast<unsigned>(digits + sizeof digits - first);
    if (width > count) {
        text.append(width - count, ' ');
    }
    text.append(first, count);
}

void AppendOctal(std::string& text, unsigned value, unsigned width) {
    char digits[11];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + (value & 7));
        value >>= 3;
    } while (value != 0);
    const unsigned count = static_cast<unsigned>(digits + sizeof digits - first);
    if (width > count) {
        // Octal pads with zeros: 7 with width 2 gives "07".
        text.append(width - count, '0');
    }
    text.append(first, count);
}

std::string FormatText(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    // A negative result is a formatting error and gives an empty string.
    if (n < 0) {
        return "";
    }
    if (static_cast<unsigned>(n) < sizeof small) {
        return std::string(small, static_cast<unsigned>(n));
    }
    std::string text(static_cast<unsigned>(n), '\0');
    // The first vsnprintf consumed the arguments, so they are started again for the second pass.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}
