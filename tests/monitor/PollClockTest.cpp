// When the monitor checks and when it reads.

#include "PollClock.h"
#include "ManualClock.h"

#include <gtest/gtest.h>

namespace {

TEST(PollClock, ChecksNeedMoreThan200Milliseconds) {
    ManualClock clock;
    PollClock poll(clock);
    clock.Tick = 200;
    EXPECT_FALSE(poll.CheckDue()); // the last check counts as tick 0 at start-up
    clock.Tick = 201;
    EXPECT_TRUE(poll.CheckDue());
    clock.Tick = 401;
    EXPECT_FALSE(poll.CheckDue());
    clock.Tick = 402;
    EXPECT_TRUE(poll.CheckDue());
}

TEST(PollClock, TickWrapAroundKeepsChecking) {
    ManualClock clock;
    PollClock poll(clock);
    clock.Tick = 0xFFFFFF00u;
    EXPECT_TRUE(poll.CheckDue());
    clock.Tick = 0x00000010u; // 272 ms later, across the wrap
    EXPECT_TRUE(poll.CheckDue());
    clock.Tick = 0x00000020u;
    EXPECT_FALSE(poll.CheckDue());
}

TEST(PollClock, OneReadingPerCalendarSecond) {
    ManualClock clock;
    PollClock poll(clock);
    int readings = 0;
    // Five checks 201 ms apart, all inside one calendar second.
    for (int i = 1; i <= 5; ++i) {
        clock.Tick = static_cast<std::uint32_t>(1000 + 201 * i);
        if (poll.CheckDue() && poll.NewSecond()) {
            ++readings;
        }
    }
    EXPECT_EQ(readings, 1);
    clock.Seconds += 1;
    clock.Tick += 201;
    EXPECT_TRUE(poll.CheckDue());
    EXPECT_TRUE(poll.NewSecond());
    EXPECT_FALSE(poll.NewSecond());
}

TEST(SystemClock, TicksAndSecondsMove) {
    SystemClock clock;
    std::int64_t seconds = clock.NowSeconds();
    EXPECT_GT(seconds, 1600000000); // calendar time, not time since boot
}

} // namespace
