#pragma once
// When a diagnostic reading was taken, as the log and corvane-cli show it:
// ISO 8601 local time with milliseconds and the offset from UTC, so that
// rows written across a change of daylight saving time still say exactly
// when they were taken.

#include <chrono>
#include <cstddef>

struct DiagTime {
    int Year;
    int Month; // 1..12
    int Day;   // 1..31
    int Hour;
    int Minute;
    int Second; // 0..60, a leap second included
    int Millisecond;
    int UtcOffsetMinutes; // east of Greenwich positive
};

// The local time at when, by the system's time zone.
DiagTime LocalDiagTime(std::chrono::system_clock::time_point when);
DiagTime DiagTimeNow();

// "2024-05-01T12:00:01.234+02:00"; a time out of the ranges above is kept
// to its field widths rather than overrunning.
inline constexpr std::size_t DiagTimeChars = 29;
struct DiagTimeText {
    char Text[DiagTimeChars + 1];
};
DiagTimeText FormatDiagTime(const DiagTime& time);
