#pragma once
// The cancel of one module operation, shared by the thread that asks for it
// (the window's Cancel or its close) and the thread that runs the
// operation. A cancel is taken only at a boundary between requests, so a
// request is never cut off half-way; while the operation holds it off (the
// module cleared and in its edit state) it is kept for the hold's end. Has
// no opinion on what a cancelled operation leaves behind: that is the
// caller's.

#include <atomic>

// What a request refused by a cancel returns, and what the window says
// after a cancelled operation.
inline constexpr const char* OperationCancelledText = "The operation was cancelled.";

class OperationCancel {
  public:
    // Asks the operation to stop at its next boundary. False while a hold
    // keeps it off: the stop then comes as the hold ends.
    bool Request();
    // True once a stop was asked for and no hold keeps it off.
    bool Requested() const;
    // The operation's thread at a boundary: true when it must stop here,
    // and from then on Stopped() says so.
    bool StopHere();
    bool Stopped() const;

    // No stop is taken until Release. False (and no hold) when a stop was
    // asked for already: the operation stops here, before what it meant to
    // hold.
    bool Hold();
    void Release();
    bool Held() const;
    // A hold was taken in this operation: what it holds off for has begun.
    bool WasHeld() const;

  private:
    static constexpr unsigned Asked = 1;     // a stop is due at the next boundary
    static constexpr unsigned Holding = 2;   // no stop is taken now
    static constexpr unsigned Deferred = 4;  // a stop asked during a hold, due at its end
    static constexpr unsigned Taken = 8;     // the operation stopped at a boundary
    static constexpr unsigned HeldOnce = 16; // a hold was taken

    std::atomic<unsigned> state_{0};
};
