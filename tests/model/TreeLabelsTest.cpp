// Labels of the project tree, checked against hand-written texts.

#include "TreeLabels.h"
#include "support/ModelInvariants.h"

#include "Addressing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An empty model gives brackets with no name, the 57k baud text, and block 0 alone among the
// required connections.
TEST(TreeLabels, EmptyProjectRoot) {
    auto m = MakeEmptyModel();
    EXPECT_EQ(RootLabel(*m), "RIO Config - [] -  57k Baud - Required Connections: 0");
}

TEST(TreeLabels, RootListsBlockZeroAndEveryBlockInUse) {
    auto m = MakeEmptyModel();
    std::strcpy(m->Cfg.TelvaName, "Press 4");
    m->Cfg.BaudCode = 2;
    m->BlockInUse[3] = true;
    m->BlockInUse[14] = true;
    // Block 0 is listed even though BlockInUse[0] is still false, and then blocks 3 and 14 follow
    // in ascending order.
    EXPECT_EQ(RootLabel(*m), "RIO Config - [Press 4] - 230k Baud - Required Connections: 0 3 14");
    m->Cfg.BaudCode = 3;
    m->BlockInUse[0] = true;
    EXPECT_EQ(RootLabel(*m), "RIO Config - [Press 4] - ???? Baud - Required Connections: 0 3 14");
}

TEST(TreeLabels, RootNameFillingTheWholeFieldIsNotOverrun) {
    auto m = MakeEmptyModel();
    // memset leaves TelvaName with no terminating NUL, so the label must stop after NameChars
    // characters rather than read past the field.
    std::memset(m->Cfg.TelvaName, 'N', NameChars);
    EXPECT_EQ(RootLabel(*m), "RIO Config - [" + std::string(NameChars, 'N') +
                                 "] -  57k Baud - Required Connections: 0");
}

TEST(TreeLabels, RackMappedAndUnmapped) {
    auto m = MakeEmptyModel();
    m->Cfg.RackMapTbl[8] = MapEntry{0, 0, 0, 0};
    // Rack indexes are shown in octal: index 8 reads "Rack 10" and index 62 reads "Rack 76". An
    // unmapped side shows x and xxx in place of its block and its three-wide offset.
    EXPECT_EQ(RackLabel(*m, 8), "Rack 10 - I0.Data[  0] - O0.Data[  0]");
    EXPECT_EQ(RackLabel(*m, 3), "Rack 03 - Ix.Data[xxx] - Ox.Data[xxx]");
    // NotMapped in the first field hides only the input side. The output block 14 at offset 238 is
    // still shown.
    m->Cfg.RackMapTbl[62] = MapEntry{NotMapped, 0, 14, 238};
    EXPECT_EQ(RackLabel(*m, 62), "Rack 76 - Ix.Data[xxx] - O14.Data[238]");
}

TEST(TreeLabels, PartialRackShowsIoGroups) {
    auto m = MakeEmptyModel();
    m->Cfg.RackTbl[SegIndex(8, 1)] = SegPresent | 3;
    // As the expected texts show, the low bits and the segment number together set the group
    // range: rack 8 segment 1 with 3 spans groups 2 to 7, and rack 0 segment 0 with 0 spans groups
    // 0 to 1.
    EXPECT_EQ(PartialRackLabel(*m, SegIndex(8, 1)), "Rack 10 I/O Grp 2->7");
    m->Cfg.RackTbl[SegIndex(0, 0)] = SegPresent | 0;
    EXPECT_EQ(PartialRackLabel(*m, SegIndex(0, 0)), "Rack 00 I/O Grp 0->1");
}

TEST(TreeLabels, BtModuleAndDiscreteSlots) {
    auto m = MakeEmptyModel();
    unsigned bt = BtIndex(7, 3, 1);
    BtModRec& rec = m->Cfg.BtMod[bt];
    rec.BtFlags = BtFlagPresent;
    std::strcpy(rec.Type, "BT-MODULE");
    m->Cfg.BtMapTbl[bt].InpBlk = 2;
    m->Cfg.BtMapTbl[bt].InpOfs = 15;
    // The slot name is rack, group and slot. The mapped input shows its block and offset while the
    // unmapped output shows x. A slot without BtFlagPresent is labelled "Discrete", including the
    // last rack, 62, shown as R76.
    EXPECT_EQ(SlotLabel(*m, bt), "R07_G3_S1: BT-MODULE - I2.Data[ 15] - Ox.Data[xxx]");
    EXPECT_EQ(SlotLabel(*m, BtIndex(7, 3, 0)), "R07_G3_S0: Discrete");
    EXPECT_EQ(SlotLabel(*m, BtIndex(62, 7, 1)), "R76_G7_S1: Discrete");
}

} // namespace
