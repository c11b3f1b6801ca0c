#pragma once
// When the monitor reads the module: the idle checks are at least 200 ms apart
// and at most one reading falls in each calendar second. The clock is injected
// so that tests can step time by hand.

#include "AdapterDiagTime.h"

#include <cstdint>

class MonitorClock {
  public:
    virtual ~MonitorClock() = default;
    virtual std::uint32_t TickMs() = 0;    // wraps after about 49 days
    virtual std::int64_t NowSeconds() = 0; // calendar time in whole seconds
    // The local time to the millisecond, for the rows of the log.
    virtual DiagTime LocalTime() { return DiagTimeNow(); }
};

class SystemClock : public MonitorClock {
  public:
    std::uint32_t TickMs() override;
    std::int64_t NowSeconds() override;
};

class PollClock {
  public:
    static constexpr std::uint32_t CheckIntervalMs = 200;

    explicit PollClock(MonitorClock& clock) : clock_(clock) {}

    // True when more than 200 ms have passed since the last check that was due.
    bool CheckDue();
    // True when the calendar second differs from that of the last reading; it
    // then becomes the second of the last reading.
    bool NewSecond();

    MonitorClock& Clock() const { return clock_; }

  private:
    MonitorClock& clock_;
    std::uint32_t lastCheckTick_ = 0;
    std::int64_t lastReadSecond_ = 0;
};
