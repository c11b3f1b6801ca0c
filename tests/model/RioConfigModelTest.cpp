#include "RioConfigModel.h"
#include "Addressing.h"
#include "CfgPacking.h"
#include "CodeTexts.h"
#include "support/ModelInvariants.h"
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
    const auto* bytes = reinterpret_cast<const unsigned char*>(&cfg);
    EXPECT_EQ(bytes[32 + 16], 0x11);
    EXPECT_EQ(bytes[32 + 28], 0x01);
    EXPECT_EQ(bytes[32 + 31], 0x04);
    EXPECT_EQ(bytes[36288], 0x05);
    EXPECT_EQ(bytes[36792], 0x34);
    EXPECT_EQ(bytes[36793], 0x12);
    EXPECT_EQ(bytes[36836], 0xBA);
    EXPECT_EQ(bytes[36839], 0x45);
}

TEST(ClearModel, LeavesNothingMappedAndMarksModified) {
    auto model = std::make_unique<RioConfigModel>();
    std::memset(model.get(), 0x5A, sizeof *model);
    RecordingNotifications notify;
    ClearModel(*model, &notify);

    EXPECT_EQ(notify.Calls, std::vector<std::string>{"MarkModified"});
    for (const MapEntry& e : model->Cfg.BtMapTbl) {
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
    EXPECT_EQ(BtIndex(076, 7, 1), 1007u);
    EXPECT_EQ(BtIndex(01, 0, 0), 16u);
    for (unsigned i = 0; i < BtCount; ++i) {
        ASSERT_EQ(BtIndex(BtRack(i), BtIoGroup(i), BtSlot(i)), i);
    }
    EXPECT_EQ(SegRack(SegIndex(5, 2)), 5u);
    EXPECT_EQ(SegModGrp(SegIndex(5, 2)), 2u);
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
    for (const auto& c : cases) {
        EXPECT_STREQ(BaudText(static_cast<std::uint8_t>(c.code)), c.baud) << c.code;
        EXPECT_STREQ(ModeText(static_cast<std::uint8_t>(c.code)), c.mode) << c.code;
    }
}

namespace {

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
    EXPECT_EQ(cfg.CfgWordCount, 5);
    EXPECT_EQ(cfg.BtMod[17].CfgDataOfs, 0);
    EXPECT_EQ(cfg.BtMod[30].CfgDataOfs, 2);
    EXPECT_EQ(cfg.BtMod[40].CfgDataOfs, 2);
    const std::uint16_t expected[] = {1700, 1701, 4000, 4001, 4002};
    EXPECT_EQ(std::memcmp(cfg.PackedCfgData, expected, sizeof expected), 0);

    std::memset(model->CfgDataTbl, 0, sizeof model->CfgDataTbl);
    ASSERT_EQ(UnpackCfgData(*model), "");
    EXPECT_EQ(model->CfgDataTbl[17][1], 1701);
    EXPECT_EQ(model->CfgDataTbl[40][2], 4002);
    EXPECT_EQ(model->CfgDataTbl[40][3], 0);
    EXPECT_EQ(model->CfgDataTbl[20][0], 0);
}

TEST(CfgPacking, RefusesMoreWordsThanThePoolHoldsAndChangesNothing) {
    auto model = MakeEmptyModel();
    for (unsigned i = 0; i < 513; ++i) { // 513 * 64 = 32832 words
        DefineModule(*model, i, BtModeAuto, 64);
    }
    auto before = std::make_unique<RioConfigModel>(*model);
    EXPECT_NE(PackCfgData(*model), "");
    EXPECT_EQ(std::memcmp(model.get(), before.get(), sizeof *model), 0);

    model->Cfg.BtMod[512].BtFlags = 0; // 512 * 64 = 32768 fills the pool exactly
    EXPECT_EQ(PackCfgData(*model), "");
    EXPECT_EQ(model->Cfg.CfgWordCount, 32768);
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
        EXPECT_EQ(model->CfgDataTbl[5][0], 500) << c.what << ": table must stay untouched";
    }
}
