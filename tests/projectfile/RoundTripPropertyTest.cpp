// Property: for random valid projects, writing then reading gives back the
// same model, and writing that again gives the same bytes.

#include "ProjectFileReader.h"
#include "ProjectFileTestSupport.h"
#include "ProjectFileWriter.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

namespace {

// Builds random projects from a single seed, so a failing seed reproduces the same model.
class RandomProject {
  public:
    explicit RandomProject(unsigned seed) : Rng(seed) {}

    std::unique_ptr<RioConfigModel> Make() {
        auto m = MakeEmptyModel();
        NullNotifications quiet;
        // The name is 0 to 31 characters of printable ASCII plus tab, with no double quote, since
        // the save check refuses quotes.
        std::string name = Text(Pick(0, 31), " !#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTU"
                                             "VWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\t");
        std::memcpy(m->Cfg.TelvaName, name.data(), name.size());
        // Only codes 0 to 2, the ones the writer names.
        m->Cfg.BaudCode = static_cast<std::uint8_t>(Pick(0, 2));
        m->Cfg.CfgFlags = Pick(0, 1) ? CfgFlagLedDebugMode : 0;
        // These chances are drawn once per project. rackChance 0 adds no rack and 100 adds every
        // rack, so both empty and full projects occur.
        unsigned rackChance = Pick(0, 100);
        unsigned btChance = Pick(0, 100);
        for (unsigned rack = 0; rack < RackCount; ++rack) {
            if (Pick(0, 99) >= rackChance) {
                continue;
            }
            // Random partial racks over the four module groups.
            for (unsigned first = 0; first < 4;) {
                unsigned last = Pick(first, 3);
                if (Pick(0, 3) != 0) {
                    EXPECT_EQ(AddRack(*m, rack, first, last, quiet), "");
                }
                first = last + 1;
            }
        }
        for (unsigned bt = 0; bt < BtCount; ++bt) {
            // A module is only defined in a group whose RackGrpMask bit is set by an added rack.
            if ((m->RackGrpMask[BtRack(bt)] & (1u << BtIoGroup(bt))) && Pick(0, 99) < btChance) {
                DefineModule(*m, bt);
            }
        }
        if (Pick(0, 3) != 0) {
            MapAllUnassigned(*m, quiet); // may run out of room: what is placed stays
        }
        ComputeBlocksInUse(*m);
        return m;
    }

  private:
    unsigned Pick(unsigned lo, unsigned hi) {
        // Both bounds are inclusive.
        return std::uniform_int_distribution<unsigned>(lo, hi)(Rng);
    }

    std::string Text(unsigned length, const std::string& alphabet) {
        std::string text;
        for (unsigned i = 0; i < length; ++i) {
            text += alphabet[Pick(0, static_cast<unsigned>(alphabet.size() - 1))];
        }
        return text;
    }

    void DefineModule(RioConfigModel& m, unsigned bt) {
        BtModRec& rec = m.Cfg.BtMod[bt];
        // The type is 0 to 15 characters drawn from an alphabet with no quote or line break.
        std::string type = Text(Pick(0, 15), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_ .,;");
        std::memcpy(rec.Type, type.data(), type.size());
        rec.Mode = static_cast<std::uint8_t>(Pick(0, 2));
        rec.BtrLen = static_cast<std::uint8_t>(Pick(0, 64));
        rec.BtwLen = static_cast<std::uint8_t>(Pick(0, 64));
        // Times stay within 0 to 16383, the range the save check accepts.
        rec.BtrTme = static_cast<std::uint16_t>(Pick(0, 16383));
        rec.BtwTme = static_cast<std::uint16_t>(Pick(0, 16383));
        rec.CfgLen = static_cast<std::uint8_t>(Pick(0, 64));
        // Plain assignment, so the record ends up with only the flags set here.
        rec.BtFlags = BtFlagPresent;
        // The file keeps CfgForce only with configuration words, and the
        // words only for Auto-mode modules.
        if (rec.CfgLen != 0 && Pick(0, 1)) {
            rec.BtFlags |= BtFlagCfgForce;
        }
        if (rec.Mode == BtModeAuto) {
            for (unsigned w = 0; w < rec.CfgLen; ++w) {
                m.CfgDataTbl[bt][w] = static_cast<std::uint16_t>(Pick(0, 0xFFFF));
            }
        }
    }

    std::mt19937 Rng;
};

TEST(ProjectFileRoundTrip, RandomValidProjectsComeBackUnchanged) {
    // 150 fixed seeds keep the run repeatable.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        auto original = RandomProject(seed).Make();
        // The invariants are checked first so that a bad generated model is reported before any
        // file code runs.
        ASSERT_EQ(CheckModelInvariants(*original), "") << "seed " << seed;
        std::ostringstream first;
        WriteProjectFile(*original, first);

        auto read = MakeEmptyModel();
        std::istringstream in(first.str());
        ProjectReadError error;
        ASSERT_TRUE(ParseProjectStream(*read, in, error)) << "seed " << seed << ": " << error.Text;
        // ModelDifference names the first table that did not come back.
        ASSERT_EQ(ModelDifference(*read, *original), "") << "seed " << seed;

        std::ostringstream second;
        WriteProjectFile(*read, second);
        // Writing the read-back model must reproduce the first file byte for byte.
        ASSERT_EQ(second.str(), first.str()) << "seed " << seed;
    }
}

} // namespace
