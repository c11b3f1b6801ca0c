#pragma once
// Puts one reply together from the pieces the socket hands over, straight
// into the caller's buffer. Nothing is ever taken past the buffer's end, and
// a reply is complete only when a whole header is in and the count equals
// its Len: a reply longer than the buffer, or one with bytes of another
// message behind it, never completes.

#include "BrmAppCmd.h"

#include <cstddef>
#include <cstdint>
#include <span>

class ReplyAssembly {
  public:
    explicit ReplyAssembly(std::span<std::uint8_t> buffer);

    // Where the next piece goes; empty when the buffer is full.
    std::span<std::uint8_t> FreeSpace() const { return buffer_.subspan(received_); }
    // count bytes were put at the start of FreeSpace(); more than fits is ignored.
    void Received(std::size_t count);

    bool Complete() const;
    bool Full() const { return received_ == buffer_.size(); }
    std::size_t ReceivedBytes() const { return received_; }
    // The reply's Status; meaningful once Complete().
    std::uint16_t Status() const;

  private:
    std::span<std::uint8_t> buffer_;
    std::size_t received_ = 0;
};
