/*
 * Checks the configuration image and the model around it: field byte offsets, clearing, index
 * arithmetic, fixed-width code texts, and packing each module's configuration words into the
 * image's shared pool. Packing takes present Auto modules in BtIndex order and sets only their
 * offsets, the word count and the pool; unpacking rewrites every row from the pool. A refused pack
 * leaves the model unchanged and a refused unpack the row it would fill. A repack after edits is
 * compared with the edited project built afresh.
 */
#include "RioConfigModel.h"
#include "Addressing.h"
#include "CfgPacking.h"
#include "CodeTexts.h"
#include "support/ModelInvariants.h"
#include "support/ProjectFileGaps.h"
#include "support/RecordingShell.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(RioCfgLayout, HandWrittenFieldBytesLandAtTheirImageOffsets) {
    // Offsets from the module's image layout, written by hand, not taken from the struct.
    auto model = MakeEmptyModel();
    RioCfg& cfg = model->Cfg;
    cfg.BtMod[1].BtrLen = 0x11;
    cfg.BtMod[1].BtFlags = 0x04030201;
    cfg.RackMapTbl[0].InpBlk = 0x05;
    cfg.CfgWordCount = 0x1234;
    cfg.CfgCheck = 0x45AB24BA;
    // BtMod records are 32 bytes from offset 0, so BtMod[1].BtrLen is at 48, and multi-byte fields
    // are stored low byte first, as 0x04030201 at bytes 60 to 63 shows.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&cfg);
    EXPECT_EQ(bytes[32 + 16], 0x11);
    EXPECT_EQ(bytes[32 + 28], 0x01);
    EXPECT_EQ(bytes[32 + 31], 0x04);
    // The rack map table starts at 36288, the word count at 36792 and the check pattern at 36836.
    EXPECT_EQ(bytes[36288], 0x05);
    EXPECT_EQ(bytes[36792], 0x34);
    EXPECT_EQ(bytes[36793], 0x12);
    EXPECT_EQ(bytes[36836], 0xBA);
    EXPECT_EQ(bytes[36839], 0x45);
}

TEST(ClearModel, LeavesNothingMappedAndMarksModified) {
    auto model = std::make_unique<RioConfigModel>();
    // 0x5A gives every field a start that is neither zero nor 0xFF, so each value checked below
    // must have been written by ClearModel.
    std::memset(model.get(), 0x5A, sizeof *model);
    RecordingNotifications notify;
    ClearModel(*model, &notify);

    EXPECT_EQ(notify.Calls, std::vector<std::string>{"MarkModified"});
    for (const MapEntry& e : model->Cfg.BtMapTbl) {
        // All four bytes of every entry must be 0xFF: nothing mapped in either direction.
        ASSERT_EQ(std::memcmp(&e, "\xFF\xFF\xFF\xFF", 4), 0);
    }
    for (const MapEntry& e : model->Cfg.RackMapTbl) {
        ASSERT_EQ(std::memcmp(&e, "\xFF\xFF\xFF\xFF", 4), 0);
    }
    EXPECT_EQ(model->Cfg.BaudCode, 0);
    EXPECT_EQ(model->Cfg.CfgFlags, 0u);
    EXPECT_EQ(model->Cfg.TelvaName[0], '\0');
    for (unsigned i = 0; i < BtCount; ++i) {
        ASSERT_FALSE(IsBtPresent(*model, i));
    }
    for (unsigned r = 0; r < RackCount; ++r) {
        ASSERT_FALSE(IsRackConfigured(*model, r));
    }
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST(Addressing, IndexesRoundTrip) {
    // 076 is octal 62, so 62*16 + 7*2 + 1 = 1007; the loop checks the split back into rack, group
    // and slot for every index.
    EXPECT_EQ(BtIndex(076, 7, 1), 1007u);
    EXPECT_EQ(BtIndex(01, 0, 0), 16u);
    for (unsigned i = 0; i < BtCount; ++i) {
        ASSERT_EQ(BtIndex(BtRack(i), BtIoGroup(i), BtSlot(i)), i);
    }
    EXPECT_EQ(SegRack(SegIndex(5, 2)), 5u);
    EXPECT_EQ(SegModGrp(SegIndex(5, 2)), 2u);
    // Two mask bits per module group: groups 2-3 give bits 4-7, 0xF0, and group 0 alone gives
    // 0x03.
    EXPECT_EQ(ModGrpMask(2, 3), 0xF0);
    EXPECT_EQ(ModGrpMask(0, 0), 0x03);
    EXPECT_EQ(ModGrpMask(0, 3), 0xFF);
}

TEST(CodeTexts, FixedWidthTextsAndUnknownCodes) {
    const struct {
        unsigned code;
        const char* baud;
        const char* mode;
    } cases[] = {{0, " 57k", "Manual  "},
                 {1, "115k", "SemiAuto"},
                 {2, "230k", "Auto    "},
                 {3, "????", "????????"},
                 {255, "????", "????????"}};
    // Baud texts are four characters and mode texts eight, space padded; codes 3 and 255 give
    // question marks of the same width.
    for (const auto& c : cases) {
        EXPECT_STREQ(BaudText(static_cast<std::uint8_t>(c.code)), c.baud) << c.code;
        EXPECT_STREQ(ModeText(static_cast<std::uint8_t>(c.code)), c.mode) << c.code;
    }
}

namespace {

// Fills the whole row with bt*100 + w, so a packed word names its source: 1701 is module 17, word
// 1.
void DefineModule(RioConfigModel& m, unsigned bt, std::uint8_t mode, std::uint8_t cfgLen) {
    m.Cfg.BtMod[bt].BtFlags = BtFlagPresent;
    m.Cfg.BtMod[bt].Mode = mode;
    m.Cfg.BtMod[bt].CfgLen = cfgLen;
    for (unsigned w = 0; w < CfgWordsPerModule; ++w) {
        m.CfgDataTbl[bt][w] = static_cast<std::uint16_t>(bt * 100 + w);
    }
}

} // namespace

TEST(CfgPacking, PacksAutoModulesInBtIndexOrderAndUnpacksThemBack) {
    auto model = MakeEmptyModel();
    DefineModule(*model, 40, BtModeAuto, 3);
    DefineModule(*model, 17, BtModeAuto, 2);
    DefineModule(*model, 20, BtModeManual, 5); // not packed
    DefineModule(*model, 30, BtModeAuto, 0);

    ASSERT_EQ(PackCfgData(*model), "");
    const RioCfg& cfg = model->Cfg;
    // Module 17 takes words 0-1, 30 has none and so shares offset 2 with 40, which takes 2-4;
    // Manual 20 is left out, so the count is 2 + 0 + 3 = 5.
    EXPECT_EQ(cfg.CfgWordCount, 5);
    EXPECT_EQ(cfg.BtMod[17].CfgDataOfs, 0);
    EXPECT_EQ(cfg.BtMod[30].CfgDataOfs, 2);
    EXPECT_EQ(cfg.BtMod[40].CfgDataOfs, 2);
    const std::uint16_t expected[] = {1700, 1701, 4000, 4001, 4002};
    EXPECT_EQ(std::memcmp(cfg.PackedCfgData, expected, sizeof expected), 0);

    // With the rows cleared, the words can only come from the pool: 40's word 3 past its CfgLen
    // and the Manual module's row stay zero.
    std::memset(model->CfgDataTbl, 0, sizeof model->CfgDataTbl);
    ASSERT_EQ(UnpackCfgData(*model), "");
    EXPECT_EQ(model->CfgDataTbl[17][1], 1701);
    EXPECT_EQ(model->CfgDataTbl[40][2], 4002);
    EXPECT_EQ(model->CfgDataTbl[40][3], 0);
    EXPECT_EQ(model->CfgDataTbl[20][0], 0);
}

TEST(CfgPacking, RefusesMoreWordsThanThePoolHoldsAndChangesNothing) {
    auto model = MakeEmptyModel();
    // 513 modules of 64 words need 32832, more than the pool's 32768.
    for (unsigned i = 0; i < 513; ++i) { // 513 * 64 = 32832 words
        DefineModule(*model, i, BtModeAuto, 64);
    }
    auto before = std::make_unique<RioConfigModel>(*model);
    EXPECT_NE(PackCfgData(*model), "");
    // A refused pack must leave every byte of the model as in the copy taken before it.
    EXPECT_EQ(std::memcmp(model.get(), before.get(), sizeof *model), 0);

    model->Cfg.BtMod[512].BtFlags = 0; // 512 * 64 = 32768 fills the pool exactly
    EXPECT_EQ(PackCfgData(*model), "");
    EXPECT_EQ(model->Cfg.CfgWordCount, 32768);
    // Modules 0 to 511 fill the pool in order, so its last word is module 511's word 63: 511*100 +
    // 63 = 51163.
    EXPECT_EQ(model->Cfg.PackedCfgData[32767], 51163);
}

TEST(CfgPacking, UnpackRefusesImagesThatRunPastThePool) {
    struct Case {
        const char* what;
        std::uint16_t wordCount;
        std::uint16_t ofs;
        std::uint8_t len;
    } cases[] = {
        {"count past the pool", 40000, 0, 2},
        {"offset plus length past the count", 10, 9, 2},
        {"offset near the pool's end", 32768, 32767, 2},
        {"CfgLen above 64", 32768, 0, 65},
    };
    for (const Case& c : cases) {
        auto model = MakeEmptyModel();
        DefineModule(*model, 5, BtModeAuto, c.len);
        model->Cfg.CfgWordCount = c.wordCount;
        model->Cfg.BtMod[5].CfgDataOfs = c.ofs;
        EXPECT_NE(UnpackCfgData(*model), "") << c.what;
        // 500 is module 5's word 0 from DefineModule, so the row was left alone; the cases fail as
        // 40000 exceeds the pool, 9 + 2 exceeds count 10, 32767 + 2 passes 32768, and 65 exceeds
        // 64.
        EXPECT_EQ(model->CfgDataTbl[5][0], 500) << c.what << ": table must stay untouched";
    }
}

namespace {

struct ModuleShape {
    unsigned Bt;
    std::uint8_t Mode;
    std::uint8_t CfgLen;
    std::uint32_t Flags;
};

// Modules as the properties dialog leaves them: a type, lengths, mapped both ways.
void AddModules(RioConfigModel& m, std::initializer_list<ModuleShape> modules) {
    for (const ModuleShape& s : modules) {
        DefineModule(m, s.Bt, s.Mode, s.CfgLen);
        BtModRec& rec = m.Cfg.BtMod[s.Bt];
        rec.BtFlags |= s.Flags;
        std::strcpy(rec.Type, "AI8-VI");
        rec.BtrLen = 8;
        rec.BtwLen = 1;
        rec.BtrTme = 100;
        // Each module is mapped both ways, with its own index in the entry so entries differ.
        m.Cfg.BtMapTbl[s.Bt] = MapEntry{1, static_cast<std::uint8_t>(s.Bt), 2, 7};
    }
}

} // namespace

TEST(CfgPacking, FillsTheWordsTheirOffsetsAndCountAndChangesNothingElse) {
    // What earlier edits and a module left: a deleted module's record, a
    // Manual module with CfgForce and no words, a SemiAuto module with the
    // offset of an earlier pack, unknown codes, an unmapped direction's
    // offset, bytes after a type's end, reserved bits, and a longer pool.
    auto model = MakeEmptyModel();
    RioCfg& cfg = model->Cfg;
    DefineModule(*model, 17, BtModeAuto, 2);
    DefineModule(*model, 18, BtModeManual, 0);
    cfg.BtMod[18].BtFlags |= BtFlagCfgForce;
    DefineModule(*model, 19, BtModeSemiAuto, 3);
    cfg.BtMod[19].CfgDataOfs = 12;
    DefineModule(*model, 20, 9, 4);
    cfg.BtMod[20].CfgDataOfs = 7;
    DefineModule(*model, 21, BtModeAuto, 1);
    std::memcpy(cfg.BtMod[21].Type, "TC8\0-VI", 8);
    cfg.BtMod[21].Reserved = 0x5A5A;
    cfg.BtMod[21].BtFlags |= 0x100;
    DefineModule(*model, 33, BtModeAuto, 3);
    std::strcpy(cfg.BtMod[33].Type, "TC8");
    cfg.BtMod[33].BtrLen = 10;
    cfg.BtMod[33].CfgDataOfs = 40;
    cfg.BtMod[33].BtFlags = 0; // deleted
    // Module 33 is deleted as a command leaves it: flags cleared, while its record, offset 40 and
    // map offsets stay.
    cfg.BtMapTbl[33] = MapEntry{NotMapped, 30, NotMapped, 4};
    cfg.BaudCode = 7;
    cfg.Reserved1 = 1;
    cfg.CfgWordCount = 9;
    for (unsigned w = 0; w < 50; ++w) {
        cfg.PackedCfgData[w] = 0xEEEE;
    }

    // The expected model is a copy with only the packed offsets, the count and the pool changed,
    // so the whole-model compare proves CfgForce, SemiAuto offset 12, mode 9's offset 7, bytes
    // after "TC8", reserved fields, baud 7 and the deleted record all survive.
    auto expected = std::make_unique<RioConfigModel>(*model);
    // Modules 17 and 21, the only present ones in Auto mode, in BtIndex order.
    expected->Cfg.BtMod[17].CfgDataOfs = 0;
    // Module 21 follows 17's two words at offset 2; its word 0 is 2100.
    expected->Cfg.BtMod[21].CfgDataOfs = 2;
    expected->Cfg.CfgWordCount = 3;
    // The pool is zero past the new count, so the 0xEEEE in words 3 to 49 must be cleared.
    std::memset(expected->Cfg.PackedCfgData, 0, sizeof expected->Cfg.PackedCfgData);
    expected->Cfg.PackedCfgData[0] = 1700;
    expected->Cfg.PackedCfgData[1] = 1701;
    expected->Cfg.PackedCfgData[2] = 2100;

    ASSERT_EQ(PackCfgData(*model), "");
    EXPECT_EQ(std::memcmp(model.get(), expected.get(), sizeof *model), 0);
    EXPECT_EQ(cfg.BtMod[18].BtFlags, BtFlagPresent | BtFlagCfgForce);
    EXPECT_EQ(cfg.BtMod[33].BtrLen, 10);
}

TEST(CfgPacking, ASecondPackAfterEditsGivesTheImageOfTheEditedProjectBuiltAfresh) {
    // Each edit leaves behind what its command leaves: a deleted module keeps
    // its record and offsets, a mode switch the earlier CfgDataOfs, a type
    // taken over from a module the bytes after its end. The image packed
    // afterwards holds the words of the edited project alone, the pool zero
    // beyond them, and equals the image of that project built afresh in all
    // a project file carries.
    const std::initializer_list<ModuleShape> before = {
        {17, BtModeAuto, 4, BtFlagCfgForce}, {40, BtModeAuto, 3, 0}, {50, BtModeAuto, 2, 0}};
    struct Case {
        const char* what;
        void (*edit)(RioConfigModel&);
        void (*fresh)(RioConfigModel&);
    } cases[] = {
        {"a module deleted",
         [](RioConfigModel& m) {
             m.Cfg.BtMod[40].BtFlags = 0;
             // The record and both map offsets stay; only the flags and the two blocks change.
             m.Cfg.BtMapTbl[40].InpBlk = NotMapped;
             m.Cfg.BtMapTbl[40].OutBlk = NotMapped;
         },
         [](RioConfigModel& m) {
             AddModules(m, {{17, BtModeAuto, 4, BtFlagCfgForce}, {50, BtModeAuto, 2, 0}});
         }},
        {"a module switched to Manual",
         [](RioConfigModel& m) {
             m.Cfg.BtMod[17].Mode = BtModeManual;
             m.Cfg.BtMod[17].CfgLen = 0;
         },
         [](RioConfigModel& m) {
             AddModules(m,
                        {{17, BtModeManual, 0, 0}, {40, BtModeAuto, 3, 0}, {50, BtModeAuto, 2, 0}});
         }},
        {"a module switched to SemiAuto",
         [](RioConfigModel& m) { m.Cfg.BtMod[17].Mode = BtModeSemiAuto; },
         [](RioConfigModel& m) {
             AddModules(m, {{17, BtModeSemiAuto, 4, BtFlagCfgForce},
                            {40, BtModeAuto, 3, 0},
                            {50, BtModeAuto, 2, 0}});
         }},
        {"a shorter CfgLen", [](RioConfigModel& m) { m.Cfg.BtMod[40].CfgLen = 1; },
         [](RioConfigModel& m) {
             AddModules(m, {{17, BtModeAuto, 4, BtFlagCfgForce},
                            {40, BtModeAuto, 1, 0},
                            {50, BtModeAuto, 2, 0}});
         }},
        {"an input unmapped", [](RioConfigModel& m) { m.Cfg.BtMapTbl[50].InpBlk = NotMapped; },
         [](RioConfigModel& m) {
             AddModules(m, {{17, BtModeAuto, 4, BtFlagCfgForce},
                            {40, BtModeAuto, 3, 0},
                            {50, BtModeAuto, 2, 0}});
             // The edit leaves the input offset AddModules wrote, while the fresh project sets it
             // to NotMapped as well.
             m.Cfg.BtMapTbl[50].InpBlk = NotMapped;
             m.Cfg.BtMapTbl[50].InpOfs = NotMapped;
         }},
        {"a shorter type over a longer one",
         [](RioConfigModel& m) { std::memcpy(m.Cfg.BtMod[50].Type, "TC8", 4); },
         [](RioConfigModel& m) {
             AddModules(m, {{17, BtModeAuto, 4, BtFlagCfgForce},
                            {40, BtModeAuto, 3, 0},
                            {50, BtModeAuto, 2, 0}});
             // The edit copies "TC8" and its NUL over "AI8-VI", leaving its "VI" after the NUL;
             // the fresh project clears the whole type first.
             std::memset(m.Cfg.BtMod[50].Type, 0, TypeChars);
             std::strcpy(m.Cfg.BtMod[50].Type, "TC8");
         }},
    };
    for (const Case& c : cases) {
        auto edited = MakeEmptyModel();
        AddModules(*edited, before);
        ASSERT_EQ(PackCfgData(*edited), "");
        // The first pack of modules 17, 40 and 50 gives 4 + 3 + 2 = 9 words.
        ASSERT_EQ(edited->Cfg.CfgWordCount, 9);
        c.edit(*edited);
        ASSERT_EQ(PackCfgData(*edited), "") << c.what;

        auto fresh = MakeEmptyModel();
        c.fresh(*fresh);
        ASSERT_EQ(PackCfgData(*fresh), "");

        const RioCfg& cfg = edited->Cfg;
        // Words past the new count held the first pack's words and must now be zero.
        for (unsigned w = cfg.CfgWordCount; w < PackedCfgWords; ++w) {
            ASSERT_EQ(cfg.PackedCfgData[w], 0) << c.what << ": pool word " << w;
        }
        // Both images are compared only in what a project file carries, after the gaps of packed
        // images are evened out in each.
        EvenOutProjectFileGaps(edited->Cfg, GapSet::OfPackedImages);
        EvenOutProjectFileGaps(fresh->Cfg, GapSet::OfPackedImages);
        EXPECT_EQ(std::memcmp(&edited->Cfg, &fresh->Cfg, sizeof(RioCfg)), 0) << c.what;
    }
}

TEST(CfgPacking, UnpackLeavesNoRowOfTheProjectBefore) {
    auto model = MakeEmptyModel();
    DefineModule(*model, 17, BtModeAuto, 2);
    ASSERT_EQ(PackCfgData(*model), "");
    // The rows still hold an earlier project's words: a Manual module, an empty slot.
    DefineModule(*model, 20, BtModeManual, 5);
    // A Manual module's row, an empty slot and word 2 beyond module 17's CfgLen of 2 hold
    // leftovers that unpacking must zero.
    model->CfgDataTbl[33][0] = 0x3333;
    model->CfgDataTbl[17][2] = 0x1717;

    ASSERT_EQ(UnpackCfgData(*model), "");
    EXPECT_EQ(model->CfgDataTbl[17][0], 1700);
    EXPECT_EQ(model->CfgDataTbl[17][1], 1701);
    EXPECT_EQ(model->CfgDataTbl[17][2], 0);
    EXPECT_EQ(model->CfgDataTbl[20][0], 0);
    EXPECT_EQ(model->CfgDataTbl[33][0], 0);
}

TEST(CfgPacking, UnpackRefusalsNameTheModuleByRackGroupAndSlot) {
    struct Case {
        unsigned bt;
        std::uint16_t wordCount;
        std::uint16_t ofs;
        std::uint8_t len;
        const char* text;
    } cases[] = {
        {BtIndex(012, 3, 1), 32768, 0, 65, "BT Module 12 3 1 has CfgLen 65 (0-64)"},
        {BtIndex(076, 7, 1), 10, 9, 2,
         "BT Module 76 7 1 configuration words (9+2) run past the configuration word count 10"},
    };
    for (const Case& c : cases) {
        auto model = MakeEmptyModel();
        DefineModule(*model, c.bt, BtModeAuto, c.len);
        model->Cfg.CfgWordCount = c.wordCount;
        model->Cfg.BtMod[c.bt].CfgDataOfs = c.ofs;
        // Racks are named in octal: 012 is rack 10 and reads "12", 076 reads "76"; the second text
        // gives offset plus CfgLen, 9+2, against count 10.
        EXPECT_EQ(UnpackCfgData(*model), c.text);
    }
}
