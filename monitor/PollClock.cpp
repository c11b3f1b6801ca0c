/*
 * Real time sources for PollClock, and its two rate checks.
 */
#include "PollClock.h"

#include <chrono>

std::uint32_t SystemClock::TickMs() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Truncating to 32 bits gives the wrap-around that CheckDue allows for.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::int64_t SystemClock::NowSeconds() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

bool PollClock::CheckDue() {
    std::uint32_t now = clock_.TickMs();
    // Unsigned difference, so that the tick counter's wrap-around does not stall polling.
    if (static_cast<std::uint32_t>(now - lastCheckTick_) <= CheckIntervalMs) {
        return false;
    }
    lastCheckTick_ = now;
    return true;
}

bool PollClock::NewSecond() {
    std::int64_t now = clock_.NowSeconds();
    if (now == lastReadSecond_) {
        return false;
    }
    lastReadSecond_ = now;
    return true;
}
