// printf-style formatting into a message text.
#include "CommFormat.h"

#include <cstdarg>
#include <cstdio>

std::string CommFormat(const char* format, ...) {
    // Every message of the library fits easily; a longer one is cut, not overrun.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
