#pragma once
// The module's own configuration image. The tool reads it from the module and
// writes it back byte for byte, so these records are a wire format: exact
// sizes, natural alignment and little-endian fields, pinned below.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the configuration image is copied to and from the wire as it lies in memory");

inline constexpr unsigned RackCount = 63;           // racks 0..62, octal 00..76
inline constexpr unsigned SegCount = RackCount * 4; // one RackTbl byte per module group
inline constexpr unsigned BtCount = RackCount * 16; // two slots per I/O group
inline constexpr unsigned BlockCount = 15;          // scheduled blocks 0..14
inline constexpr unsigned InpBlockWords = 250;
inline constexpr unsigned OutBlockWords = 248;
inline constexpr unsigned CfgWordsPerModule = 64;
inline constexpr unsigned PackedCfgWords = 32768;
inline constexpr unsigned RackWords = 10; // discrete data of a rack, per direction

inline constexpr std::uint8_t NotMapped = 0xFF;

inline constexpr std::uint8_t SegPresent = 0x80;
inline constexpr std::uint8_t EndModGrpMask = 0x03;

inline constexpr std::uint32_t BtFlagPresent = 0x04;
inline constexpr std::uint32_t BtFlagCfgForce = 0x08;

inline constexpr std::uint32_t CfgFlagLedDebugMode = 0x01;

inline constexpr unsigned TypeChars = 16;
inline constexpr unsigned NameChars = 32;

struct BtModRec {
    char Type[TypeChars]; // template name, NUL-terminated, at most 15 characters
    std::uint8_t BtrLen;
    std::uint8_t BtwLen;
    std::uint8_t CfgLen;
    std::uint8_t Mode; // 0 Manual, 1 SemiAuto, 2 Auto
    std::uint16_t CfgDataOfs;
    std::uint16_t BtrTme;
    std::uint16_t BtwTme;
    std::uint16_t Reserved;
    std::uint32_t BtFlags;
};
static_assert(sizeof(BtModRec) == 32);
static_assert(offsetof(BtModRec, BtrLen) == 16);
static_assert(offsetof(BtModRec, Mode) == 19);
static_assert(offsetof(BtModRec, CfgDataOfs) == 20);
static_assert(offsetof(BtModRec, BtrTme) == 22);
static_assert(offsetof(BtModRec, BtwTme) == 24);
static_assert(offsetof(BtModRec, BtFlags) == 28);

struct MapEntry {
    std::uint8_t InpBlk; // 0xFF = input not mapped
    std::uint8_t InpOfs;
    std::uint8_t OutBlk; // 0xFF = output not mapped
    std::uint8_t OutOfs;
};
static_assert(sizeof(MapEntry) == 4);

inline constexpr std::uint8_t BtModeManual = 0;
inline constexpr std::uint8_t BtModeSemiAuto = 1;
inline constexpr std::uint8_t BtModeAuto = 2;
// The one unknown mode a project file holds ("????????"). A module may
// report any other code; the project keeps it as it came and sends it back.
inline constexpr std::uint8_t BtModeUnknown = 3;
inline constexpr std::uint8_t BaudUnknown = 3; // likewise for baud codes ("????")

struct RioCfg {
    BtModRec BtMod[BtCount];
    MapEntry BtMapTbl[BtCount];
    MapEntry RackMapTbl[RackCount];
    std::uint8_t RackTbl[SegCount];
    std::uint16_t CfgWordCount;
    std::uint8_t BaudCode; // 0 57k, 1 115k, 2 230k
    std::uint8_t Reserved1;
    std::uint32_t CfgFlags;
    char TelvaName[NameChars];
    std::uint32_t Reserved2; // zeroed whenever an image from the module is taken over
    std::uint32_t CfgCheck;
    std::uint32_t CfgSum;
    std::uint16_t PackedCfgData[PackedCfgWords];
};

inline constexpr std::size_t RioCfgFixedBytes = 36844;
inline constexpr std::size_t RioCfgBytes = 102380;

static_assert(offsetof(RioCfg, BtMapTbl) == 32256);
static_assert(offsetof(RioCfg, RackMapTbl) == 36288);
static_assert(offsetof(RioCfg, RackTbl) == 36540);
static_assert(offsetof(RioCfg, CfgWordCount) == 36792);
static_assert(offsetof(RioCfg, BaudCode) == 36794);
static_assert(offsetof(RioCfg, CfgFlags) == 36796);
static_assert(offsetof(RioCfg, TelvaName) == 36800);
static_assert(offsetof(RioCfg, Reserved2) == 36832);
static_assert(offsetof(RioCfg, CfgCheck) == 36836);
static_assert(offsetof(RioCfg, CfgSum) == 36840);
static_assert(offsetof(RioCfg, PackedCfgData) == RioCfgFixedBytes);
static_assert(sizeof(RioCfg) == RioCfgBytes);
