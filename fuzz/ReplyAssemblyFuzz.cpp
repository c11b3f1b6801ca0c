// Reply assembly against arbitrary byte streams cut into arbitrary pieces:
// nothing is ever written or read past the reply buffer, and a reply counts
// as complete only with a whole header and a count equal to its Len.
#include "ReplyAssembly.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes pick the buffer size (1 .. 4108), as the callers' sizes vary.
    const std::size_t bufferBytes =
        1 + (std::size_t{data[0]} << 8 | data[1]) % ReplyBytesReadRioCfg;
    data += 2;
    size -= 2;
    // Exactly sized on the heap, so that AddressSanitizer sees any overrun.
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(bufferBytes));
    ReplyAssembly assembly({buffer, bufferBytes});
    // Each piece: one byte of length, then that many bytes of stream.
    while (size > 0 && !assembly.Complete()) {
        std::size_t piece = std::min<std::size_t>(data[0], size - 1);
        const std::uint8_t* bytes = data + 1;
        data += 1 + piece;
        size -= 1 + piece;
        std::span<std::uint8_t> space = assembly.FreeSpace();
        std::size_t count = std::min(piece, space.size());
        std::memcpy(space.data(), bytes, count);
        assembly.Received(piece); // more than fits must be ignored
        if (assembly.ReceivedBytes() > bufferBytes) {
            std::abort();
        }
    }
    if (assembly.Complete()) {
        std::uint16_t len;
        std::memcpy(&len, buffer, 2);
        if (assembly.ReceivedBytes() < BrmHeaderBytes || assembly.ReceivedBytes() != len) {
            std::abort();
        }
        (void)assembly.Status();
    }
    std::free(buffer);
    return 0;
}
