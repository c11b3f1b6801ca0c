#pragma once
// What the system tells a program through signals: a request to stop
// (Ctrl+C, SIGTERM), a peer that has gone, a file past its size limit.

#include <chrono>

// A peer that has gone shows as a failed send, not as the end of the
// program. For the whole run; call once at the start.
void IgnoreBrokenPipe();

// A write past the file-size limit (ulimit -f) fails with EFBIG, as on a
// full disk, instead of ending the program. For the whole run; every
// program calls it first thing.
void IgnoreFileSizeLimit();

// While it lives, a request to stop (Ctrl+C, SIGTERM) calls onStop instead
// of ending the program; what was there before comes back with its end.
// onStop runs in a signal handler: it may only set a flag or wake a loop
// (SocketWaker::Wake). A sleep or wait under way ends early.
class StopRequestHook {
  public:
    using Handler = void (*)();
    explicit StopRequestHook(Handler onStop);
    ~StopRequestHook();
    StopRequestHook(const StopRequestHook&) = delete;
    StopRequestHook& operator=(const StopRequestHook&) = delete;

  private:
    Handler previous_; // the hook this one stands in front of, if any
};

// Sleeps for duration, or until a signal's handler has run.
void SleepUnlessSignalled(std::chrono::nanoseconds duration);
