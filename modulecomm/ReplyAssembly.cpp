// Assembly of one reply.
#include "ReplyAssembly.h"

#include <algorithm>

ReplyAssembly::ReplyAssembly(std::span<std::uint8_t> buffer) : buffer_(buffer) {
    // Zeroed, so that a reply shorter than the buffer leaves zeros, not old data.
    std::fill(buffer_.begin(), buffer_.end(), std::uint8_t{0});
}

void ReplyAssembly::Received(std::size_t count) {
    received_ += std::min(count, buffer_.size() - received_);
}

bool ReplyAssembly::Complete() const {
    return received_ >= BrmHeaderBytes && received_ == ReadHeader(buffer_.data()).Len;
}

std::uint16_t ReplyAssembly::Status() const {
    return received_ >= BrmHeaderBytes ? ReadHeader(buffer_.data()).Status : 0;
}
