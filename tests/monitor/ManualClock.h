#pragma once
// A clock the test sets by hand.

#include "PollClock.h"

class ManualClock : public MonitorClock {
  public:
    std::uint32_t TickMs() override { return Tick; }
    std::int64_t NowSeconds() override { return Seconds; }

    std::uint32_t Tick = 0;
    std::int64_t Seconds = 1700000000;
};
