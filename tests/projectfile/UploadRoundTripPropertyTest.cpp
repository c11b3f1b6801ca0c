// Property: an image the upload path accepts, from a module that may hold
// anything, saves and reopens as the same project, or its save is refused
// with a message. The images come at random and from the image fuzz corpus.

#include "ProjectFileReader.h"
#include "ProjectFileTestSupport.h"
#include "ProjectFileWriter.h"
#include "ProjectSaveCheck.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "CfgPacking.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"
#include "support/ProjectDifference.h"
#include "support/ReceivedImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace {

enum class Outcome { RefusedByUpload, RefusedBySave, SavedAndReopened };

// Takes the image over as an upload does, then saves and reopens it. A
// failure of the property is reported through gtest with the given name.
Outcome SaveAndReopen(const RioCfg& received, const std::string& name) {
    auto taken = MakeEmptyModel();
    std::memcpy(&taken->Cfg, &received, sizeof received);
    if (!TakeOverImage(*taken).empty()) {
        return Outcome::RefusedByUpload;
    }
    if (!ProjectSaveRefusal(*taken).empty()) {
        return Outcome::RefusedBySave;
    }
    std::ostringstream file;
    WriteProjectFile(*taken, file);
    auto reopened = MakeEmptyModel();
    std::istringstream in(file.str());
    ProjectReadError error;
    EXPECT_TRUE(ParseProjectStream(*reopened, in, error)) << name << ": " << error.Text;
    EXPECT_EQ(ProjectDifference(*reopened, *taken), "") << name;
    return Outcome::SavedAndReopened;
}

// A plausible project, then what a module may hold besides: unknown codes,
// update times beyond the file's range, texts with quotes, line feeds and no
// end, spare bits, records and entries of items that do not exist.
class RandomImage {
  public:
    // Images of every fourth seed stay within the file's ranges; the others
    // go beyond them now and then, some more often than others.
    explicit RandomImage(unsigned seed) : Rng(seed), Wild(seed % 4) {}

    void Make(RioCfg& cfg) {
        auto m = MakeEmptyModel();
        NullNotifications quiet;
        for (unsigned rack = 0; rack < RackCount; ++rack) {
            if (Chance(15)) {
                for (unsigned first = 0; first < 4;) {
                    unsigned last = Pick(first, 3);
                    if (!Chance(25)) {
                        AddRack(*m, rack, first, last, quiet);
                    }
                    first = last + 1;
                }
            }
        }
        for (unsigned bt = 0; bt < BtCount; ++bt) {
            if ((m->RackGrpMask[BtRack(bt)] & (1u << BtIoGroup(bt))) && Chance(20)) {
                DefineModule(*m, bt);
            }
        }
        MapAllUnassigned(*m, quiet); // may run out of room: what is placed stays
        PackCfgData(*m);
        cfg = m->Cfg;
        Perturb(cfg);
    }

  private:
    unsigned Pick(unsigned lo, unsigned hi) {
        return std::uniform_int_distribution<unsigned>(lo, hi)(Rng);
    }
    bool Chance(unsigned percent) { return Pick(0, 99) < percent; }

    // Mostly within the file's range, now and then anything the field holds.
    unsigned Value(unsigned usual, unsigned any) {
        return Chance(Wild) ? Pick(0, any) : Pick(0, usual);
    }

    void Text(char* field, unsigned width) {
        static const char alphabet[] = "ABCXYZ019 -_.,;\"\n\t\r'";
        std::memset(field, 0, width);
        unsigned length = Chance(10) ? width : Pick(0, width - 1);
        for (unsigned i = 0; i < length; ++i) {
            // Quotes and line feeds now and then, not in every other text.
            char c = alphabet[Pick(0, sizeof alphabet - 2)];
            field[i] = (c == '"' || c == '\n') && !Chance(Wild) ? 'Q' : c;
        }
    }

    void DefineModule(RioConfigModel& m, unsigned bt) {
        BtModRec& rec = m.Cfg.BtMod[bt];
        Text(rec.Type, TypeChars);
        rec.Mode = static_cast<std::uint8_t>(Value(2, 255));
        rec.BtrLen = static_cast<std::uint8_t>(Pick(0, 64));
        rec.BtwLen = static_cast<std::uint8_t>(Pick(0, 64));
        rec.CfgLen = static_cast<std::uint8_t>(Value(64, 70));
        rec.BtrTme = static_cast<std::uint16_t>(Value(16383, 65535));
        rec.BtwTme = static_cast<std::uint16_t>(Value(16383, 65535));
        rec.BtFlags = BtFlagPresent | (Chance(50) ? BtFlagCfgForce : 0);
        for (unsigned w = 0; w < CfgWordsPerModule; ++w) {
            m.CfgDataTbl[bt][w] = static_cast<std::uint16_t>(Pick(0, 0xFFFF));
        }
    }

    void Perturb(RioCfg& cfg) {
        Text(cfg.TelvaName, NameChars);
        cfg.BaudCode = static_cast<std::uint8_t>(Value(2, 255));
        cfg.CfgFlags = Pick(0, 3);
        cfg.Reserved1 = static_cast<std::uint8_t>(Pick(0, 255));
        cfg.Reserved2 = Pick(0, 0xFFFF);
        for (unsigned bt = 0; bt < BtCount; ++bt) {
            BtModRec& rec = cfg.BtMod[bt];
            if ((rec.BtFlags & BtFlagPresent) != 0) {
                rec.Reserved = static_cast<std::uint16_t>(Pick(0, 0xFFFF));
                rec.BtFlags |= Chance(10) ? 0x100u : 0u;
            } else if (Chance(1)) {
                // What a module keeps of a deleted module, mapping included.
                Text(rec.Type, TypeChars);
                rec.BtrLen = static_cast<std::uint8_t>(Pick(0, 255));
                rec.BtrTme = static_cast<std::uint16_t>(Pick(0, 0xFFFF));
                cfg.BtMapTbl[bt] = MapEntry{static_cast<std::uint8_t>(Pick(0, 14)), 0, 0xFF, 3};
            }
            MapEntry& entry = cfg.BtMapTbl[bt];
            if (entry.InpBlk == NotMapped) {
                entry.InpOfs = static_cast<std::uint8_t>(Pick(0, 255));
            }
        }
        for (unsigned seg = 0; seg < SegCount; ++seg) {
            if (cfg.RackTbl[seg] != 0 && Chance(10)) {
                cfg.RackTbl[seg] = static_cast<std::uint8_t>(cfg.RackTbl[seg] ^ 0xFC);
            }
        }
        for (MapEntry& entry : cfg.RackMapTbl) {
            if (entry.InpBlk == NotMapped && Chance(5)) {
                entry = MapEntry{static_cast<std::uint8_t>(Pick(0, 14)), 0, 0xFF, 9};
            }
        }
        FinishAsReceived(cfg);
    }

    std::mt19937 Rng;
    unsigned Wild; // percent
};

TEST(UploadRoundTrip, RandomImagesSaveAndReopenAsTheProjectOrAreRefused) {
    auto image = std::make_unique<RioCfg>();
    unsigned outcomes[3] = {};
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        RandomImage(seed).Make(*image);
        ++outcomes[static_cast<int>(SaveAndReopen(*image, "seed " + std::to_string(seed)))];
        if (HasFailure()) {
            return;
        }
    }
    // The generator must reach every outcome, or the property says little.
    EXPECT_GT(outcomes[static_cast<int>(Outcome::RefusedByUpload)], 0u);
    EXPECT_GT(outcomes[static_cast<int>(Outcome::RefusedBySave)], 0u);
    EXPECT_GT(outcomes[static_cast<int>(Outcome::SavedAndReopened)], 250u);
}

TEST(UploadRoundTrip, TheImageFuzzCorpusSavesAndReopensAsTheProjectOrIsRefused) {
    auto image = std::make_unique<RioCfg>();
    unsigned files = 0;
    unsigned reopened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(IMAGE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        auto cleared = MakeEmptyModel();
        *image = cleared->Cfg;
        LayOutImageBytes(*image, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++files;
        if (FinishAsReceived(*image) &&
            SaveAndReopen(*image, entry.path().filename().string()) == Outcome::SavedAndReopened) {
            ++reopened;
        }
    }
    EXPECT_GE(files, 8u);
    EXPECT_GT(reopened, 0u);
}

} // namespace
