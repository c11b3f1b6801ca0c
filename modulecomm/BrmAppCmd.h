#pragma once
// The 12-byte header that opens every request to the module and every reply,
// the command codes of the module's command service and the reply sizes the
// programs accept for them.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the header is copied to and from the wire as it lies in memory");

struct BRM_APP_CMD {
    std::uint16_t Len;      // whole message, header included
    std::uint16_t Reserved; // 0 in requests; not examined in replies
    std::uint16_t Magic;    // BrmMagic in requests; not examined in replies
    std::uint16_t Cmd;
    std::uint16_t Seq;
    std::uint16_t Status; // 0 in requests; 0 = success in replies
};
static_assert(sizeof(BRM_APP_CMD) == 12);
static_assert(offsetof(BRM_APP_CMD, Len) == 0);
static_assert(offsetof(BRM_APP_CMD, Reserved) == 2);
static_assert(offsetof(BRM_APP_CMD, Magic) == 4);
static_assert(offsetof(BRM_APP_CMD, Cmd) == 6);
static_assert(offsetof(BRM_APP_CMD, Seq) == 8);
static_assert(offsetof(BRM_APP_CMD, Status) == 10);

inline constexpr std::size_t BrmHeaderBytes = sizeof(BRM_APP_CMD);
inline constexpr std::uint16_t BrmMagic = 0xAA89;
inline constexpr std::uint16_t ModulePort = 42889;

inline constexpr std::uint16_t CmdReadModuleInfo = 0x0101;
inline constexpr std::uint16_t CmdStartAutoScan = 0x0121;
inline constexpr std::uint16_t CmdReadHeardDrops = 0x0122;
inline constexpr std::uint16_t CmdStartEdits = 0x0123;
inline constexpr std::uint16_t CmdClearRioCfg = 0x0124;
inline constexpr std::uint16_t CmdEndRioEdits = 0x0125;
inline constexpr std::uint16_t CmdReadRioCfg = 0x0126;
inline constexpr std::uint16_t CmdWriteRioCfg = 0x0127;
inline constexpr std::uint16_t CmdReadGlobalDiag = 0x012C;
inline constexpr std::uint16_t CmdClearDiagCounters = 0x0130;

// Image bytes carried by one read or write command.
inline constexpr std::size_t RioCfgChunkBytes = 4096;

// Payload sizes of the replies that carry data.
inline constexpr std::size_t ModuleInfoBytes = 48;
inline constexpr std::size_t HeardDropConfigBytes = 254;
inline constexpr std::size_t GlobalDiagBytes = 312;

// The largest reply accepted per command, header included.
inline constexpr std::size_t ReplyBytesBare = BrmHeaderBytes;
inline constexpr std::size_t ReplyBytesModuleInfo = BrmHeaderBytes + ModuleInfoBytes;
inline constexpr std::size_t ReplyBytesHeardDrops = BrmHeaderBytes + HeardDropConfigBytes;
inline constexpr std::size_t ReplyBytesReadRioCfg = BrmHeaderBytes + RioCfgChunkBytes;
inline constexpr std::size_t ReplyBytesGlobalDiag = BrmHeaderBytes + GlobalDiagBytes;

// Every module command waits this long for its reply.
inline constexpr int CommandTimeoutMs = 3000;
inline constexpr int ConnectBudgetMs = 5000;

inline BRM_APP_CMD ReadHeader(const std::uint8_t* bytes) {
    BRM_APP_CMD header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

inline void WriteHeader(std::uint8_t* bytes, const BRM_APP_CMD& header) {
    std::memcpy(bytes, &header, sizeof header);
}

// A request header as callers hand it to ExecuteCommand: Len is the payload
// length, the transport fills in the rest.
inline BRM_APP_CMD RequestHeader(std::uint16_t cmd, std::uint16_t payloadBytes) {
    return BRM_APP_CMD{payloadBytes, 0, 0, cmd, 0, 0};
}
