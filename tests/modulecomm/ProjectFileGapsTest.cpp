// The list of what a project file cannot carry (support/ProjectFileGaps.h),
// checked field by field against the writer: every entry names a field the
// file loses, its rule evens that field out, and a download fills it in
// afresh exactly when the entry says so; what the file does carry is kept.
// That nothing else is lost, the upload round trip shows on random images.
#include "support/ProjectFileGaps.h"
#include "Addressing.h"
#include "BlockMapping.h"
#include "CfgPacking.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "RackEditing.h"
#include "RioCfgTransfer.h"
#include "support/ModelInvariants.h"
#include "support/ProjectDifference.h"
#include "support/RecordingShell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>

namespace {

// A module of unknown mode, a Manual one without configuration words, an
// Auto one with words; rack 01 mapped, rack 02 by its input only.
const char* const Project = "TELVA-AB-RIO-Scanner\r\n"
                            "TelvaName, \"Press 4\"\r\n"
                            "Baud, ????\r\n"
                            "Rack, 0o01, 0, 7\r\n"
                            "Rack, 0o02, 0, 3\r\n"
                            "BtMod, 0o01, 0, 0, Mode=????????, Type=\"TC8\", BtrLen=10, "
                            "BtwLen=0, BtrTme=100, BtwTme=100, CfgLen=3\r\n"
                            "BtMod, 0o01, 2, 0, Mode=Manual, Type=\"AO4-VI\", BtrLen=1, "
                            "BtwLen=14, BtrTme=100, BtwTme=50\r\n"
                            "BtMod, 0o01, 4, 0, Mode=Auto, Type=\"TC8\", BtrLen=10, BtwLen=0, "
                            "BtrTme=100, BtwTme=100, CfgLen=3, 0x200 0 5\r\n"
                            "MapRackInp, 0o01, 0, 0\r\n"
                            "MapRackOut, 0o01, 0, 0\r\n"
                            "MapRackInp, 0o02, 1, 0\r\n";

// Each constant indexes BtMod as rack*16 + group*2 + slot, so R01_G4_S0 is 16 + 8 + 0 = 24, and
// Empty is 16 + 12 + 1 = 29, the R01_G6_S1 slot that the project file gives no BtMod line.
constexpr unsigned Unknown = 1 * 16 + 0 * 2; // R01_G0_S0
constexpr unsigned Manual = 1 * 16 + 2 * 2;  // R01_G2_S0
constexpr unsigned Auto = 1 * 16 + 4 * 2;    // R01_G4_S0
constexpr unsigned Empty = 1 * 16 + 6 * 2 + 1;

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only work in functions
// returning void; a parse failure is still reported and the partly filled model is returned.
std::unique_ptr<RioConfigModel> ReadProject() {
    auto model = MakeEmptyModel();
    std::istringstream in(Project);
    ProjectReadError error;
    EXPECT_TRUE(ParseProjectStream(*model, in, error)) << error.Text;
    return model;
}

// The writer's text is the measure of what the file carries: two models with equal text cannot be
// told apart once saved.
std::string FileText(const RioConfigModel& model) {
    std::ostringstream out;
    WriteProjectFile(model, out);
    return out.str();
}

// Compares every byte of the image, reserved fields and bytes past the end of a text included, so
// a change the writer drops still shows here.
bool SameImage(const RioCfg& a, const RioCfg& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// As a download leaves the project's image.
void PackAndStamp(RioConfigModel& model) {
    // An empty string is success; ASSERT is allowed here because the function returns void.
    ASSERT_EQ(PackCfgData(model), "");
    StampRioCfg(model.Cfg);
}

// Gap must match a ProjectFileGap name character for character, or FindGap returns null and the
// case fails.
struct Case {
    const char* Gap; // the entry of the list that covers it
    void (*Spoil)(RioConfigModel&);
};

// Each Spoil changes only fields that the named entry says the file loses; the second test
// requires this list and the gap list to name the same entries.
const Case Gaps[] = {
    {"unknown baud code", [](RioConfigModel& m) { m.Cfg.BaudCode = 7; }},
    {"unknown mode code", [](RioConfigModel& m) { m.Cfg.BtMod[Unknown].Mode = 9; }},
    {"CfgForce without configuration words",
     [](RioConfigModel& m) { m.Cfg.BtMod[Manual].BtFlags |= BtFlagCfgForce; }},
    {"record of a slot without a BT module",
     [](RioConfigModel& m) {
         // As a deleted module leaves it.
         m.Cfg.BtMod[Empty] = m.Cfg.BtMod[Auto];
         // With its flags cleared the copied record no longer counts as a module, so the writer
         // emits nothing for slot 29 although the rest of the record is filled.
         m.Cfg.BtMod[Empty].BtFlags = 0;
     }},
    {"offset of an unmapped direction",
     [](RioConfigModel& m) {
         // Rack 02 is mapped by its input only, so its output offset has no line in the file to
         // land in.
         m.Cfg.RackMapTbl[2].OutOfs = 40;
         m.Cfg.BtMapTbl[Manual].InpOfs = 12;
     }},
    {"bytes after the end of a text",
     [](RioConfigModel& m) {
         // "Press 4" and "TC8" end long before bytes 20 and 10, so these bytes sit after each
         // text's terminator, where the writer does not look.
         m.Cfg.TelvaName[20] = 'x';
         m.Cfg.BtMod[Auto].Type[10] = 'y';
     }},
    {"configuration offset of a module not packed",
     [](RioConfigModel& m) {
         // Neither the unknown-mode module nor the Manual one has configuration words in this
         // project, so their offsets are never packed or written.
         m.Cfg.BtMod[Unknown].CfgDataOfs = 77;
         m.Cfg.BtMod[Manual].CfgDataOfs = 5;
     }},
    {"reserved fields",
     [](RioConfigModel& m) {
         m.Cfg.Reserved1 = 1;
         m.Cfg.Reserved2 = 2;
         m.Cfg.BtMod[Auto].Reserved = 3;
     }},
    {"flag bits the tool does not use",
     [](RioConfigModel& m) {
         m.Cfg.CfgFlags |= 0x100;
         m.Cfg.BtMod[Auto].BtFlags |= 0x100;
     }},
    {"rack table bits the tool does not use",
     [](RioConfigModel& m) {
         m.Cfg.RackTbl[SegIndex(1, 0)] |= 0x40;
         m.Cfg.RackTbl[SegIndex(2, 0)] &= static_cast<std::uint8_t>(~SegPresent);
     }},
    {"configuration word count", [](RioConfigModel& m) { m.Cfg.CfgWordCount = 5; }},
    {"configuration offset of a packed module",
     [](RioConfigModel& m) { m.Cfg.BtMod[Auto].CfgDataOfs = 9; }},
    {"packed configuration words", [](RioConfigModel& m) { m.Cfg.PackedCfgData[100] = 0x1234; }},
    {"check pattern", [](RioConfigModel& m) { m.Cfg.CfgCheck = CfgCheckPattern; }},
    {"checksum", [](RioConfigModel& m) { m.Cfg.CfgSum = 5; }},
};

const ProjectFileGap* FindGap(const std::string& name) {
    for (const ProjectFileGap& gap : ProjectFileGaps()) {
        if (name == gap.Name) {
            return &gap;
        }
    }
    return nullptr;
}

} // namespace

// For each entry, the spoiled copy must differ in the image but give the same file text and no
// ProjectDifference, and the entry's Even rule must make the two images equal.
TEST(ProjectFileGaps, EachIsAFieldTheFileLosesAndItsRuleEvensItOut) {
    for (const Case& c : Gaps) {
        SCOPED_TRACE(c.Gap);
        const ProjectFileGap* gap = FindGap(c.Gap);
        ASSERT_NE(gap, nullptr);
        auto held = ReadProject();
        // Copies the whole model so the spoil touches only this copy; held stays the reference for
        // the file text and the download.
        auto spoiled = std::make_unique<RioConfigModel>(*held);
        c.Spoil(*spoiled);
        // Guards against a Spoil that leaves the image unchanged, which would make the next checks
        // pass without showing anything.
        ASSERT_FALSE(SameImage(held->Cfg, spoiled->Cfg));
        EXPECT_EQ(FileText(*spoiled), FileText(*held));
        EXPECT_EQ(ProjectDifference(*spoiled, *held), "");

        // Even is applied to copies, so held and spoiled go into the download step unevened.
        auto evenHeld = std::make_unique<RioCfg>(held->Cfg);
        auto evenSpoiled = std::make_unique<RioCfg>(spoiled->Cfg);
        gap->Even(*evenHeld);
        gap->Even(*evenSpoiled);
        EXPECT_TRUE(SameImage(*evenHeld, *evenSpoiled));

        // A download fills the field in again, or sends it as it is held.
        PackAndStamp(*held);
        PackAndStamp(*spoiled);
        // After packing and stamping, the images match again exactly when the entry says the
        // download refills the field; an entry sent as held must still differ.
        EXPECT_EQ(SameImage(held->Cfg, spoiled->Cfg), gap->OnDownload != GapOnDownload::SentAsHeld);
        // Evening with the OfPackedImages set has to cover every entry, even those sent as held,
        // so after it the downloaded images are identical.
        EvenOutProjectFileGaps(held->Cfg, GapSet::OfPackedImages);
        EvenOutProjectFileGaps(spoiled->Cfg, GapSet::OfPackedImages);
        EXPECT_TRUE(SameImage(held->Cfg, spoiled->Cfg));
    }
}

TEST(ProjectFileGaps, EveryEntryOfTheListIsShownAGap) {
    std::set<std::string> listed;
    for (const ProjectFileGap& gap : ProjectFileGaps()) {
        listed.insert(gap.Name);
    }
    std::set<std::string> shown;
    for (const Case& c : Gaps) {
        shown.insert(c.Gap);
    }
    EXPECT_EQ(listed, shown);
    // The size check catches a name listed twice, which the set would otherwise collapse into one.
    EXPECT_EQ(listed.size(), ProjectFileGaps().size());
}

// The reverse of the first test: each change to a carried field must alter the file text, and
// ProjectDifference must name exactly that field.
TEST(ProjectFileGaps, WhatTheFileCarriesIsNoGap) {
    struct Carried {
        const char* Difference; // as ProjectDifference names it
        void (*Change)(RioConfigModel&);
    };
    const Carried cases[] = {
        {"module name", [](RioConfigModel& m) { m.Cfg.TelvaName[0] = 'Q'; }},
        {"baud", [](RioConfigModel& m) { m.Cfg.BaudCode = 1; }},
        {"flags (LED debug mode)",
         [](RioConfigModel& m) { m.Cfg.CfgFlags |= CfgFlagLedDebugMode; }},
        {"Rack 03 partial racks",
         [](RioConfigModel& m) {
             // AddRack needs a notification sink; this one discards whatever AddRack reports.
             NullNotifications quiet;
             AddRack(m, 3, 1, 2, quiet);
         }},
        {"R01_G4_S0 Type", [](RioConfigModel& m) { m.Cfg.BtMod[Auto].Type[1] = 'D'; }},
        {"R01_G4_S0 BtrLen", [](RioConfigModel& m) { m.Cfg.BtMod[Auto].BtrLen = 11; }},
        {"R01_G2_S0 BtwLen", [](RioConfigModel& m) { m.Cfg.BtMod[Manual].BtwLen = 4; }},
        {"R01_G0_S0 CfgLen", [](RioConfigModel& m) { m.Cfg.BtMod[Unknown].CfgLen = 4; }},
        {"R01_G2_S0 Mode", [](RioConfigModel& m) { m.Cfg.BtMod[Manual].Mode = BtModeSemiAuto; }},
        {"R01_G0_S0 Mode", [](RioConfigModel& m) { m.Cfg.BtMod[Unknown].Mode = BtModeManual; }},
        {"R01_G4_S0 BtrTme", [](RioConfigModel& m) { m.Cfg.BtMod[Auto].BtrTme = 99; }},
        {"R01_G2_S0 BtwTme", [](RioConfigModel& m) { m.Cfg.BtMod[Manual].BtwTme = 51; }},
        {"R01_G4_S0 BtFlags",
         [](RioConfigModel& m) { m.Cfg.BtMod[Auto].BtFlags |= BtFlagCfgForce; }},
        {"R01_G6_S1 Type",
         [](RioConfigModel& m) {
             // Unlike the gap case, the copy keeps Auto's flags, so slot 29 becomes a real module
             // with a Type line; its offset is zeroed because the offset of a packed module is
             // itself a listed gap.
             m.Cfg.BtMod[Empty] = m.Cfg.BtMod[Auto];
             m.Cfg.BtMod[Empty].CfgDataOfs = 0;
         }},
        {"R01_G4_S0 configuration words", [](RioConfigModel& m) { m.CfgDataTbl[Auto][2] = 6; }},
        {"Rack 01 input mapping", [](RioConfigModel& m) { m.Cfg.RackMapTbl[1].InpOfs = 20; }},
        {"Rack 01 output mapping",
         [](RioConfigModel& m) { m.Cfg.RackMapTbl[1].OutBlk = NotMapped; }},
    };
    // Read once; each case works on its own copy, so changes do not pile up.
    auto held = ReadProject();
    for (const Carried& c : cases) {
        SCOPED_TRACE(c.Difference);
        auto changed = std::make_unique<RioConfigModel>(*held);
        c.Change(*changed);
        EXPECT_NE(FileText(*changed), FileText(*held));
        EXPECT_EQ(ProjectDifference(*changed, *held), c.Difference);
    }
}
