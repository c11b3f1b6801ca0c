#pragma once
// The calendar in the local time zone.

#include <ctime>

struct LocalTime {
    std::tm Calendar{};        // as std::localtime fills it
    long UtcOffsetSeconds = 0; // east of UTC, at that moment
};

// seconds (since 1970, UTC) in the local time zone.
LocalTime ToLocalTime(std::time_t seconds);
