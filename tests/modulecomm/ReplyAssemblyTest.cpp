// Reply assembly without a socket: where it completes and where it never does.
#include "ReplyAssembly.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds bytes bytes filled with 0xEE, with a 12-byte header whose little-endian Len is at 0 and
// Status at 10; Len may disagree with bytes, and a message shorter than 12 bytes gets a cut
// header.
std::vector<std::uint8_t> Message(std::uint16_t len, std::uint16_t status, std::size_t bytes) {
    std::vector<std::uint8_t> message(bytes, 0xEE);
    std::uint8_t header[12] = {static_cast<std::uint8_t>(len),
                               static_cast<std::uint8_t>(len >> 8),
                               0,
                               0,
                               0x89,
                               0xAA,
                               0x01,
                               0x01,
                               0,
                               0,
                               static_cast<std::uint8_t>(status),
                               static_cast<std::uint8_t>(status >> 8)};
    std::memcpy(message.data(), header, std::min<std::size_t>(12, bytes));
    return message;
}

// Feeds message in pieces of at most piece bytes; true when it completed
// exactly as the last byte went in.
bool Feed(ReplyAssembly& assembly, const std::vector<std::uint8_t>& message, std::size_t piece) {
    // Records any completion seen before the last piece, so a reply that completes early counts as
    // a failure.
    bool completeBeforeEnd = false;
    for (std::size_t at = 0; at < message.size(); at += piece) {
        completeBeforeEnd = completeBeforeEnd || assembly.Complete();
        std::span<std::uint8_t> space = assembly.FreeSpace();
        // The copy is capped by the free space, so bytes offered to a full buffer are dropped
        // while the loop still advances.
        std::size_t count = std::min({piece, message.size() - at, space.size()});
        std::memcpy(space.data(), message.data() + at, count);
        assembly.Received(count);
    }
    return assembly.Complete() && !completeBeforeEnd;
}

} // namespace

TEST(ReplyAssemblyTest, CompletesExactlyWhenTheCountReachesLen) {
    // Pieces of 1, 5, 12 and 60 bytes cover byte-by-byte feeding, pieces that straddle the header
    // end, exactly one header, and the whole reply at once.
    for (std::size_t piece : {1u, 5u, 12u, 60u}) {
        std::vector<std::uint8_t> buffer(60, 0x55);
        ReplyAssembly assembly(buffer);
        EXPECT_TRUE(Feed(assembly, Message(60, 0x0500, 60), piece)) << piece;
        EXPECT_EQ(assembly.Status(), 0x0500) << piece;
    }
}

TEST(ReplyAssemblyTest, NeverCompletes) {
    struct Case {
        const char* What;
        std::uint16_t Len;
        std::size_t Bytes;
        std::size_t Buffer;
    };
    // With 7-byte pieces the 24-byte case passes 12 going from 7 to 14 received, so it shows that
    // completion needs the count to equal Len, not to exceed it.
    const Case cases[] = {
        {"Len below a header", 4, 12, 60},          {"Len zero", 0, 12, 60},
        {"longer than the buffer", 4108, 4108, 60}, {"a second message behind it", 12, 24, 60},
        {"still short of Len", 60, 59, 60},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> buffer(c.Buffer);
        ReplyAssembly assembly(buffer);
        Feed(assembly, Message(c.Len, 0, c.Bytes), 7);
        EXPECT_FALSE(assembly.Complete()) << c.What;
        // However much is offered, the received count never exceeds the buffer.
        EXPECT_LE(assembly.ReceivedBytes(), c.Buffer) << c.What;
    }
}

TEST(ReplyAssemblyTest, AFullBufferTakesNothingMore) {
    std::vector<std::uint8_t> buffer(12);
    ReplyAssembly assembly(buffer);
    // 40 bytes reported into a 12-byte buffer are clamped to 12.
    assembly.Received(40);
    EXPECT_TRUE(assembly.Full());
    EXPECT_EQ(assembly.ReceivedBytes(), 12u);
    EXPECT_TRUE(assembly.FreeSpace().empty());
}
