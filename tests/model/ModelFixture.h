/*
 * Gives each rack-editing test a fresh empty model, a recording prompter and notification sink to
 * check what was asked and announced, and a silent sink so setup steps add nothing to the recorded
 * calls; helpers add a whole rack, define a present BT module and reach map entries.
 */
#pragma once
// A small project under test with the recording shell around it.

#include "Addressing.h"
#include "BlockMapping.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"

#include <cstring>
#include <gtest/gtest.h>

class ModelFixture : public ::testing::Test {
  public:
    std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    RecordingPrompter prompter;
    RecordingNotifications notify;
    NullNotifications quiet;

    RioConfigModel& m() { return *model; }

    // Module groups 0 to 3 cover the whole rack; an empty result is success, so any refusal stops
    // the test here.
    void AddWholeRack(unsigned rack) { ASSERT_EQ(AddRack(m(), rack, 0, 3, quiet), ""); }

    void DefineBt(unsigned bt, unsigned btrLen, unsigned btwLen) {
        BtModRec& rec = m().Cfg.BtMod[bt];
        std::strcpy(rec.Type, "BT-MODULE");
        rec.BtrLen = static_cast<std::uint8_t>(btrLen);
        rec.BtwLen = static_cast<std::uint8_t>(btwLen);
        rec.BtFlags = BtFlagPresent;
    }

    MapEntry& RackMap(unsigned rack) { return m().Cfg.RackMapTbl[rack]; }
    MapEntry& BtMap(unsigned bt) { return m().Cfg.BtMapTbl[bt]; }

    void ExpectInvariants() { EXPECT_EQ(CheckModelInvariants(m()), ""); }
};

inline bool IsUnmapped(const MapEntry& e) {
    return e.InpBlk == NotMapped && e.OutBlk == NotMapped;
}
