// Image transfer in chunks, guarded by check pattern and checksum.
#include "RioCfgTransfer.h"

#include "CommFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// The image is sent and received as its raw in-memory bytes, in the struct's own layout.
std::uint8_t* ImageBytes(RioCfg& cfg) {
    return reinterpret_cast<std::uint8_t*>(&cfg);
}

// Stores the value in the host's byte order, as used for the offset and count fields of the
// requests.
void PutU32(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, 4);
}

// The pool holds 32768 words; a larger count would send or receive bytes
// beyond the image.
std::string CheckWordCount(const RioCfg& cfg) {
    if (cfg.CfgWordCount <= PackedCfgWords) {
        return "";
    }
    return CommFormat("RioCfg Invalid, CfgWordCount '%u' Out of Range (0-32768)",
                      static_cast<unsigned>(cfg.CfgWordCount));
}

} // namespace

std::uint32_t RioCfgChecksum(const RioCfg& cfg) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cfg);
    std::uint32_t sum = 0;
    // Adds every 4-byte word of the whole struct, pool words that never travel included; the sum
    // wraps modulo 2^32.
    for (std::size_t at = 0; at < sizeof cfg; at += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + at, 4);
        sum += word;
    }
    return sum;
}

void StampRioCfg(RioCfg& cfg) {
    cfg.CfgCheck = CfgCheckPattern;
    // Zeroed first so that the old CfgSum takes no part in the sum; the negation then makes the
    // total wrap to 0, so words summing to 0x10 give a CfgSum of 0xFFFFFFF0.
    cfg.CfgSum = 0;
    cfg.CfgSum = 0u - RioCfgChecksum(cfg);
}

std::size_t RioCfgTransferBytes(const RioCfg& cfg) {
    // Example: a CfgWordCount of 100 gives the fixed part plus 200 bytes.
    return RioCfgFixedBytes + 2 * std::size_t{cfg.CfgWordCount};
}

std::string WriteRioCfg(ModuleConnection& connection, RioCfg& cfg) {
    std::string error = CheckWordCount(cfg);
    if (!error.empty()) {
        return error;
    }
    // Stamped only after the count check, so a refused image is left unchanged.
    StampRioCfg(cfg);

    const std::uint8_t* image = ImageBytes(cfg);
    const std::size_t total = RioCfgTransferBytes(cfg);
    std::uint8_t request[BrmHeaderBytes + 4 + RioCfgChunkBytes];
    std::uint8_t reply[ReplyBytesBare];
    // Each request carries a 4-byte offset and then up to 4096 image bytes; 9000 bytes go as 4096,
    // 4096 and 808 at offsets 0, 4096 and 8192.
    for (std::size_t offset = 0; offset < total;) {
        const std::size_t chunk = std::min(total - offset, RioCfgChunkBytes);
        WriteHeader(request, RequestHeader(CmdWriteRioCfg, static_cast<std::uint16_t>(4 + chunk)));
        PutU32(request + BrmHeaderBytes, static_cast<std::uint32_t>(offset));
        std::memcpy(request + BrmHeaderBytes + 4, image + offset, chunk);
        // The reply buffer holds a bare reply only, and the first failing chunk ends the transfer.
        error = connection.ExecuteCommand({request, BrmHeaderBytes + 4 + chunk}, reply,
                                          CommandTimeoutMs);
        if (!error.empty()) {
            return error;
        }
        offset += chunk;
    }
    return "";
}

std::string ReadRioCfg(ModuleConnection& connection, RioCfg& cfg) {
    // Zeroed first, so pool words beyond CfgWordCount, which are never read, add nothing to the
    // checksum.
    std::memset(&cfg, 0, sizeof cfg);
    std::uint8_t* image = ImageBytes(cfg);
    // At first only the fixed part is asked for; the pool's length is known once that part is in.
    std::size_t target = RioCfgFixedBytes;
    std::size_t received = 0;
    bool fixedPartChecked = false;
    std::uint8_t request[BrmHeaderBytes + 8];
    std::uint8_t reply[ReplyBytesReadRioCfg];
    while (received < target) {
        // Chunks are bounded by target, so received lands exactly on RioCfgFixedBytes and the
        // check below fires.
        const std::size_t chunk = std::min(target - received, RioCfgChunkBytes);
        WriteHeader(request, RequestHeader(CmdReadRioCfg, 8));
        PutU32(request + BrmHeaderBytes, static_cast<std::uint32_t>(received));
        PutU32(request + BrmHeaderBytes + 4, static_cast<std::uint32_t>(chunk));
        std::string error = connection.ExecuteCommand(request, reply, CommandTimeoutMs);
        if (!error.empty()) {
            return error;
        }
        const unsigned replyLen = ReadHeader(reply).Len;
        // A reply that is too short or too long is refused before any of it is copied.
        if (replyLen != chunk + BrmHeaderBytes) {
            return CommFormat("ReadRioCfg: pRsp->Len(%u) != (sizeof(BRM_APP_CMD)+ReqLen)(%u)",
                              replyLen, static_cast<unsigned>(chunk + BrmHeaderBytes));
        }
        std::memcpy(image + received, reply + BrmHeaderBytes, chunk);
        received += chunk;

        if (received == RioCfgFixedBytes && !fixedPartChecked) {
            fixedPartChecked = true;
            if (cfg.CfgCheck != CfgCheckPattern) {
                std::memset(&cfg, 0, sizeof cfg);
                return "RioCfg Invalid, Check Pattern Not Found";
            }
            // Refused before any pool byte is asked for.
            error = CheckWordCount(cfg);
            if (!error.empty()) {
                std::memset(&cfg, 0, sizeof cfg);
                return error;
            }
            // Example: a CfgWordCount of 100 extends the reads by 200 bytes.
            target += 2 * std::size_t{cfg.CfgWordCount};
        }
    }
    // Zero only for an image stamped as StampRioCfg does it.
    if (RioCfgChecksum(cfg) != 0) {
        std::memset(&cfg, 0, sizeof cfg);
        return "RioCfg Invalid, CheckSum Invalid";
    }
    return "";
}
