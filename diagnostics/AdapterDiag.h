#pragma once
// The adapter's global diagnostic record: the reply payload of the read-diagnostics
// command. It is copied to and from the wire as it lies in memory, so the layout is
// pinned byte for byte below.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the diagnostic record is copied to and from the wire as it lies in memory");

inline constexpr unsigned DiagRackCount = 63;       // racks 0..62, octal 00..76
inline constexpr unsigned RackStatusBitCount = 252; // one bit per rack and start I/O group
inline constexpr unsigned RackStatusWords = 8;

// Block-transfer activity of one rack: bit 2 * group + slot.
struct RackBtActivity {
    std::uint16_t BtwBits;
    std::uint16_t BtrBits;
};
static_assert(sizeof(RackBtActivity) == 4);

struct GlobalDiagRecord {
    std::uint8_t Reserved0[4];
    std::uint16_t RxGood;
    std::uint16_t RxTout;
    std::uint16_t RxBadCrc;
    std::uint16_t RxNoise;
    std::uint16_t RxAbort;
    std::uint16_t Tx;
    std::uint16_t PrtclErr;
    std::uint16_t PrtclMsk;
    // Bit n (word n / 32, bit n % 32): rack n / 4, start I/O group 2 * (n % 4).
    std::uint32_t RackStatusBits[RackStatusWords];
    std::uint16_t Reserved52;
    std::uint16_t UpdAvg;
    std::uint16_t UpdMin;
    std::uint16_t UpdMax;
    RackBtActivity Rack[DiagRackCount];
};
static_assert(sizeof(GlobalDiagRecord) == 312);
static_assert(offsetof(GlobalDiagRecord, RxGood) == 4);
static_assert(offsetof(GlobalDiagRecord, RxTout) == 6);
static_assert(offsetof(GlobalDiagRecord, RxBadCrc) == 8);
static_assert(offsetof(GlobalDiagRecord, RxNoise) == 10);
static_assert(offsetof(GlobalDiagRecord, RxAbort) == 12);
static_assert(offsetof(GlobalDiagRecord, Tx) == 14);
static_assert(offsetof(GlobalDiagRecord, PrtclErr) == 16);
static_assert(offsetof(GlobalDiagRecord, PrtclMsk) == 18);
static_assert(offsetof(GlobalDiagRecord, RackStatusBits) == 20);
static_assert(offsetof(GlobalDiagRecord, Reserved52) == 52);
static_assert(offsetof(GlobalDiagRecord, UpdAvg) == 54);
static_assert(offsetof(GlobalDiagRecord, UpdMin) == 56);
static_assert(offsetof(GlobalDiagRecord, UpdMax) == 58);
static_assert(offsetof(GlobalDiagRecord, Rack) == 60);

inline bool RackStatusBit(const GlobalDiagRecord& diag, unsigned n) {
    return (diag.RackStatusBits[n / 32] >> (n % 32)) & 1u;
}
