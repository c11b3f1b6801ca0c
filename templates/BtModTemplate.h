#pragma once
// One loaded BT module template: the lengths, default configuration words,
// editable parameters and data-word aliases of one BT module type. Texts and
// word tables are fixed-size arrays; the parameters and their choices take
// only the room the file gives them (at most 256 of each), so that a
// template is a few kilobytes, not the 2.8 MB that full tables of 256
// parameters of 256 choices each would be.

#include <cstdint>
#include <vector>

inline constexpr unsigned TplNameChars = 16;  // at most 15 characters
inline constexpr unsigned TplDescChars = 80;  // at most 79 characters
inline constexpr unsigned ParmDescChars = 40; // at most 39 characters
inline constexpr unsigned SelectTextChars = 40;
inline constexpr unsigned AliasNameChars = 16;
inline constexpr unsigned AliasDescChars = 80;

inline constexpr unsigned TplMaxParms = 256;
inline constexpr unsigned TplMaxChoices = 256;
inline constexpr unsigned TplMaxWords = 64; // configuration words and aliases per direction

inline constexpr std::uint32_t TplFlagCfgForce = 0x08; // same bit as BtFlagCfgForce

// Parameter kinds: how the field is shown and coded.
inline constexpr std::uint8_t ParmKindSelect = 0;
inline constexpr std::uint8_t ParmKindBinUns = 1;
inline constexpr std::uint8_t ParmKindBinSgn = 2;
inline constexpr std::uint8_t ParmKindBcdUns = 3;
inline constexpr std::uint8_t ParmKindBcdSgn = 4;

struct ParmSelect {
    char Text[SelectTextChars];
    std::uint16_t Value;
    bool operator==(const ParmSelect&) const = default;
};

// One bit field inside one configuration word. Ofs and SgnOfs index CfgData,
// that is they are already relative to BtwLen.
struct BtModParm {
    std::uint8_t Kind;
    char Desc[ParmDescChars];
    std::uint8_t Row; // 0..63
    std::uint8_t Col; // 0..2
    std::uint8_t Ofs;
    std::uint8_t Shift;    // 0..15
    std::uint16_t Mask;    // applied after shifting down
    std::uint8_t SgnOfs;   // BcdSgn only
    std::uint8_t SgnShift; // BcdSgn only, 0..15
    std::int32_t MaxVal;
    std::int32_t MinVal;
    std::uint16_t SelCount;
    std::vector<ParmSelect> Choices; // SelCount entries
    bool operator==(const BtModParm&) const = default;
};

// An empty Name means the word has no alias.
struct TplAlias {
    char Name[AliasNameChars];
    char Desc[AliasDescChars];
    bool operator==(const TplAlias&) const = default;
};

struct BtModTemplate {
    char Name[TplNameChars];
    char Desc[TplDescChars];
    char Note[TplDescChars];
    std::uint8_t BtrLen;
    std::uint8_t BtwLen;
    std::uint8_t CfgLen;
    std::uint16_t CfgData[TplMaxWords]; // element i is write word BtwLen + i
    std::uint8_t MaxCol;
    std::uint8_t MaxRow;
    // ParmCount entries once loaded, and one more when statements follow
    // the last "ParmEnd": they fill a parameter that is never counted.
    std::vector<BtModParm> Parms;
    std::uint16_t ParmCount;
    std::uint32_t TplFlags;
    TplAlias AliasInp[TplMaxWords];
    TplAlias AliasOut[TplMaxWords];
    bool operator==(const BtModTemplate&) const = default;
};
