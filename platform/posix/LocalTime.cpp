// localtime_r, which is safe beside other threads, and its zone offset.
#include "LocalTime.h"

LocalTime ToLocalTime(std::time_t seconds) {
    LocalTime local;
    ::localtime_r(&seconds, &local.Calendar);
    local.UtcOffsetSeconds = local.Calendar.tm_gmtoff;
    return local;
}
