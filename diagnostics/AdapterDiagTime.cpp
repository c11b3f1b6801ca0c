// Local time with milliseconds and the zone's offset.
#include "AdapterDiagTime.h"

#include "LocalTime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// A field kept within its width: a broken clock must not break the row.
int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

} // namespace

DiagTime LocalDiagTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // Floor, not truncation: a time before 1970 keeps its milliseconds positive.
    std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 1000);
    long long millis = sinceEpoch % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const LocalTime local = ToLocalTime(seconds);
    return DiagTime{local.Calendar.tm_year + 1900, local.Calendar.tm_mon + 1,
                    local.Calendar.tm_mday,        local.Calendar.tm_hour,
                    local.Calendar.tm_min,         local.Calendar.tm_sec,
                    static_cast<int>(millis),      static_cast<int>(local.UtcOffsetSeconds / 60)};
}

DiagTime DiagTimeNow() {
    return LocalDiagTime(std::chrono::system_clock::now());
}

DiagTimeText FormatDiagTime(const DiagTime& time) {
    const int offset = Clamp(time.UtcOffsetMinutes, -(99 * 60 + 59), 99 * 60 + 59);
    const int offsetAbs = offset < 0 ? -offset : offset;
    // Room for any int, so the compiler sees no cut; the clamps keep the text at 29.
    char formatted[128];
    std::snprintf(formatted, sizeof formatted, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d",
                  Clamp(time.Year, 0, 9999), Clamp(time.Month, 0, 99), Clamp(time.Day, 0, 99),
                  Clamp(time.Hour, 0, 99), Clamp(time.Minute, 0, 99), Clamp(time.Second, 0, 99),
                  Clamp(time.Millisecond, 0, 999), offset < 0 ? '-' : '+', offsetAbs / 60,
                  offsetAbs % 60);
    DiagTimeText text{};
    std::memcpy(text.Text, formatted, DiagTimeChars);
    return text;
}
