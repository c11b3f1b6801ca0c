// The module properties dialog's rules, on a templates folder of its own.

#include "CModCfgDlg.h"
#include "Addressing.h"
#include "BlockMapping.h"
#include "RackEditing.h"
#include "support/ModelInvariants.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The AI4 template's lengths 6/2/3 are the same values AddMappedModule writes into the record, so
// a module of this type matches its template. Its configuration data begins at CfgData[2].
const char* const Ai4Template = "Desc=\"Analog in\"\r\n"
                                "BtrLen=6 BtwLen=2 CfgLen=3 CfgForce\r\n"
                                "CfgData[2]=0x11 CfgData[3]=0x22 CfgData[4]=0x33\r\n";

// Each test gets its own templates folder, an empty model with rack 1 added, and recording
// doubles. The slot is rack 1, group 2, slot 0, which the tests below expect to see as index 20
// and as "R01_G2_S0".
struct ModCfgFixture : ::testing::Test {
    TempFolder templates;
    std::unique_ptr<RioConfigModel> model = MakeEmptyModel();
    // The tests that rewrite a template after the dialog is open rely on the next lookup reading
    // the file again.
    TemplateCache cache{TemplateFreshness::EveryLookup};
    RecordingPrompter prompter;
    RecordingNotifications notify;
    const unsigned slot = BtIndex(1, 2, 0);

    void SetUp() override {
        templates.Write("AI4.BtModTpl", Ai4Template);
        templates.Write("BT-MODULE.BtModTpl", "BtrLen=8 BtwLen=8\r\n");
        // Two names that differ only in case can both exist on this file system; they let the
        // tests check that an exact name wins and that the generic name is only recognised in its
        // exact case.
        templates.Write("bt-module.BtModTpl", "BtrLen=4 BtwLen=4\r\n");
        // A NullNotifications is used so that the setup's calls do not show up in notify.Calls.
        NullNotifications quiet;
        ASSERT_EQ(AddRack(*model, 1, 0, 3, quiet), "");
    }

    // Puts a mapped AI4 module in Auto mode into the slot.
    void AddMappedModule(const char* type) {
        BtModRec& rec = model->Cfg.BtMod[slot];
        std::strcpy(rec.Type, type);
        rec.BtrLen = 6;
        rec.BtwLen = 2;
        rec.CfgLen = 3;
        rec.Mode = BtModeAuto;
        rec.BtrTme = 50;
        rec.BtwTme = 60;
        rec.BtFlags = BtFlagPresent | BtFlagCfgForce;
        // Each word is 0x100 + i, so a test can tell the module's own words (0x105 at index 5)
        // from a template's (0x11, 0x22, 0x33).
        for (unsigned i = 0; i < CfgWordsPerModule; ++i) {
            model->CfgDataTbl[slot][i] = static_cast<std::uint16_t>(0x100 + i);
        }
        NullNotifications quiet;
        // Gives the module its input and output blocks, so the tests can check which direction a
        // change unmaps.
        ASSERT_EQ(MapAllUnassigned(*model, quiet), "");
        ASSERT_EQ(CheckModelInvariants(*model), "");
    }

    CModCfgDlg Open() {
        CModCfgDlg dlg;
        // Any box raised while the templates are listed or loaded goes to the fixture's prompter,
        // so answers must be scripted before Open.
        OpenModCfgDlg(dlg, *model, slot, templates.Path(), cache, prompter);
        return dlg;
    }

    int TypeIndexOf(const CModCfgDlg& dlg, const std::string& name) {
        for (std::size_t i = 0; i < dlg.Types.size(); ++i) {
            if (dlg.Types[i] == name) {
                return static_cast<int>(i);
            }
        }
        // Returns index 0, which is "Discrete", after failing, so the test goes on with an index
        // that is still valid.
        ADD_FAILURE() << name << " not listed";
        return 0;
    }
};

TEST_F(ModCfgFixture, AnEmptySlotShowsDiscreteWithEverythingDisabledAndStaysEmpty) {
    CModCfgDlg dlg = Open();
    EXPECT_EQ(ModCfgDlgTitle(dlg.BtIndex), "I/O Module Properties - R01_G2_S0");
    // The 4 types are "Discrete" plus the three templates written in SetUp.
    ASSERT_EQ(dlg.Types.size(), 4u);
    EXPECT_EQ(dlg.Types[0], "Discrete");
    EXPECT_EQ(dlg.TypeIndex, 0);
    ModCfgEnabling e = ModCfgEnablingFor(dlg);
    EXPECT_FALSE(e.Radios || e.UpdateTimes || e.Lengths || e.CfgLength || e.Configure);

    ASSERT_TRUE(ModCfgAccept(dlg, prompter));
    ApplyModCfgDlg(*model, dlg, notify);
    EXPECT_FALSE(IsBtPresent(*model, slot));
    // Even an empty slot that stays empty gets these three calls, in exactly this order, when the
    // dialog is applied.
    EXPECT_EQ(notify.Calls, (std::vector<std::string>{"UpdateModuleLabel(20)", "UpdateRootLabel",
                                                      "MarkModified"}));
    EXPECT_TRUE(prompter.Boxes.empty());
}

// "FifteenCharLong" has exactly 15 characters and is listed; "SixteenCharsLong" has 16 and is
// refused with one box.
TEST_F(ModCfgFixture, LongTemplateNamesAreReportedAndNotListed) {
    templates.Write("SixteenCharsLong.BtModTpl", "");
    templates.Write("FifteenCharLong.BtModTpl", "");
    prompter.Script({MsgAnswer::Ok});
    CModCfgDlg dlg = Open();
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0],
              (RecordedBox{"BT Module Template File Name too long (15 chars max)",
                           "Load BT Module Templates", MsgButtons::Ok, MsgIcon::Exclamation}));
    // The 5 types are Discrete, the three SetUp templates and the 15-character one.
    EXPECT_EQ(dlg.Types.size(), 5u);
    TypeIndexOf(dlg, "FifteenCharLong");
}

TEST_F(ModCfgFixture, NamesAProjectFileCannotCarryAreReportedAndNotListed) {
    // Linux allows both in a file name; a module of such a type would be
    // saved as a Type="..." the project file never reads back.
    const char* const names[] = {"Q\"1", "TC\n8"};
    for (const char* name : names) {
        templates.Write(std::string(name) + ".BtModTpl", "");
    }
    // Blanks, ';' and ',' are accepted in a type name; only '"' and a line break are refused.
    templates.Write("Q 1;,.BtModTpl", "");
    // One answer for each refused name.
    prompter.Script({MsgAnswer::Ok, MsgAnswer::Ok});
    CModCfgDlg dlg = Open();
    std::vector<std::string> reported;
    for (const RecordedBox& box : prompter.Boxes) {
        EXPECT_EQ(box.Caption, "Load BT Module Templates");
        EXPECT_EQ(box.Icon, MsgIcon::Exclamation);
        reported.push_back(box.Text);
    }
    // Sorted so that the check does not depend on the order in which the names are reported.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported,
              (std::vector<std::string>{
                  "BT Module Template File Name 'Q\"1' Invalid (no '\"' or line break)",
                  "BT Module Template File Name 'TC\n8' Invalid (no '\"' or line break)"}));
    EXPECT_EQ(dlg.Types.size(), 5u);
    TypeIndexOf(dlg, "Q 1;,");
}

TEST_F(ModCfgFixture, TheModulesTypeIsFoundIgnoringCaseAndItsTemplateLoaded) {
    // The lowercase "ai4" finds the file AI4, and the list shows the file's spelling.
    AddMappedModule("ai4");
    CModCfgDlg dlg = Open();
    EXPECT_EQ(dlg.Types[dlg.TypeIndex], "AI4");
    EXPECT_EQ(dlg.ModeRadio, RadioAuto);
    EXPECT_EQ(dlg.BtrTme, "50");
    EXPECT_EQ(dlg.BtwTme, "60");
    EXPECT_EQ(dlg.BtrLen, 6);
    EXPECT_EQ(dlg.BtwLen, 2);
    EXPECT_EQ(dlg.CfgLen, 3);
    EXPECT_EQ(dlg.Words[5], 0x105); // the module's own words, not the template's
    EXPECT_EQ(dlg.Template->BtrLen, 6);
    // The template's quoted Desc is loaded without its quotes.
    EXPECT_STREQ(dlg.Template->Desc, "Analog in");
}

TEST_F(ModCfgFixture, AModuleWithoutItsTemplateShowsDiscreteAndOkRemovesIt) {
    // No GONE.BtModTpl exists, so opening the dialog raises one box.
    AddMappedModule("GONE");
    prompter.Script({MsgAnswer::Ok});
    CModCfgDlg dlg = Open();
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"Module Template Not Found", "Set Module Type",
                                              MsgButtons::Ok, MsgIcon::Exclamation}));
    EXPECT_EQ(dlg.TypeIndex, 0);
    // The dialog's copy of the record already has the Present flag cleared when it opens, so
    // accepting without changes removes the module.
    EXPECT_EQ(dlg.Rec.BtFlags & BtFlagPresent, 0u);

    ASSERT_TRUE(ModCfgAccept(dlg, prompter));
    ApplyModCfgDlg(*model, dlg, notify);
    EXPECT_FALSE(IsBtPresent(*model, slot));
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].InpBlk, NotMapped);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].OutBlk, NotMapped);
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgFixture, ATemplateThatFailsToLoadIsReportedAndLeavesTheTemplateEmpty) {
    // 99 lies outside BtrLen's range of 0-64, so loading fails; the message names the line and
    // ends in CRLF.
    templates.Write("BAD.BtModTpl", "BtrLen=99\r\n");
    AddMappedModule("BAD");
    prompter.Script({MsgAnswer::Ok});
    CModCfgDlg dlg = Open();
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0].Text, "Error: BtrLen Invalid '99' (0-64) - Line 1\r\n");
    EXPECT_EQ(prompter.Boxes[0].Caption, "Load BT Module Template");
    EXPECT_EQ(prompter.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(dlg.Types[dlg.TypeIndex], "BAD");
    // A failed load leaves a value-initialized template, not half of one.
    EXPECT_TRUE(*dlg.Template == BtModTemplate{});

    // Nothing of a template loaded before stays behind.
    const int bad = dlg.TypeIndex;
    ModCfgChooseType(dlg, TypeIndexOf(dlg, "AI4"), cache, prompter);
    ASSERT_EQ(dlg.Template->BtrLen, 6);
    prompter.Script({MsgAnswer::Ok});
    // Choosing the bad type again raises a second box and clears the lengths that AI4 had set,
    // dropping BtrLen from 6 to 0.
    ModCfgChooseType(dlg, bad, cache, prompter);
    EXPECT_EQ(prompter.Boxes.size(), 2u);
    EXPECT_TRUE(*dlg.Template == BtModTemplate{});
    EXPECT_EQ(dlg.BtrLen, 0);
}

TEST_F(ModCfgFixture, ChoosingDiscreteForABtModuleRemovesItAndFreesItsRanges) {
    AddMappedModule("AI4");
    CModCfgDlg dlg = Open();
    ModCfgChooseType(dlg, 0, cache, prompter);
    ASSERT_TRUE(ModCfgAccept(dlg, prompter));
    ApplyModCfgDlg(*model, dlg, notify);

    const BtModRec zero{};
    // The removed module's record is compared bytewise, so every field, and not only the flags, is
    // zero.
    EXPECT_EQ(std::memcmp(&model->Cfg.BtMod[slot], &zero, sizeof zero), 0);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].InpBlk, NotMapped);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].OutBlk, NotMapped);
    EXPECT_EQ(CheckModelInvariants(*model), "");
    // Only the rack's ranges are left in use.
    EXPECT_TRUE(IsRangeFree(*model, Dir::Input, 8, 0, RackWords));
    EXPECT_TRUE(IsRangeFree(*model, Dir::Output, 4, 0, RackWords));
}

TEST_F(ModCfgFixture, ChangingOnlyAnUpdateTimeKeepsBothMappings) {
    AddMappedModule("AI4");
    // A bytewise snapshot of the map, to show below that an update time alone remaps nothing.
    const MapEntry before = model->Cfg.BtMapTbl[slot];
    CModCfgDlg dlg = Open();
    dlg.BtrTme = "250";
    ASSERT_TRUE(ModCfgAccept(dlg, prompter));
    ApplyModCfgDlg(*model, dlg, notify);
    EXPECT_EQ(model->Cfg.BtMod[slot].BtrTme, 250);
    EXPECT_EQ(std::memcmp(&model->Cfg.BtMapTbl[slot], &before, sizeof before), 0);
    EXPECT_EQ(CheckModelInvariants(*model), "");
    // Exactly one MarkModified for one accepted edit.
    EXPECT_EQ(notify.ModifiedCount, 1);
}

TEST_F(ModCfgFixture, ChangingBtrLenUnmapsTheInputOnly) {
    // BT-MODULE is used because its exact generic name enables the length fields in Auto mode, as
    // the enabling table below shows.
    AddMappedModule("BT-MODULE");
    const MapEntry before = model->Cfg.BtMapTbl[slot];
    CModCfgDlg dlg = Open();
    ASSERT_TRUE(ModCfgEnablingFor(dlg).Lengths);
    dlg.BtrLen = 10;
    ASSERT_TRUE(ModCfgAccept(dlg, prompter));
    ApplyModCfgDlg(*model, dlg, notify);
    const MapEntry& after = model->Cfg.BtMapTbl[slot];
    EXPECT_EQ(after.InpBlk, NotMapped);
    EXPECT_EQ(after.OutBlk, before.OutBlk);
    EXPECT_EQ(after.OutOfs, before.OutOfs);
    EXPECT_EQ(model->Cfg.BtMod[slot].BtrLen, 10);
    // The block and offset the input had before are free again.
    EXPECT_TRUE(IsRangeFree(*model, Dir::Input, 8, before.InpBlk, before.InpOfs));
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgFixture, SwitchingToManualMapsTheWordsInTheWriteAndChangesTheOutputOnly) {
    AddMappedModule("AI4");
    const MapEntry before = model->Cfg.BtMapTbl[slot];
    CModCfgDlg dlg = Open();
    // Manual folds the 3 configuration words into the write, giving BtwLen 2 + 3 = 5 and CfgLen 0.
    // The changed write length unmaps the output, while the input keeps its block.
    ModCfgChooseMode(dlg, RadioManual);
    ASSERT_TRUE(ModCfgAccept(dlg, prompter));
    ApplyModCfgDlg(*model, dlg, notify);
    EXPECT_EQ(model->Cfg.BtMod[slot].Mode, BtModeManual);
    EXPECT_EQ(model->Cfg.BtMod[slot].BtwLen, 5);
    EXPECT_EQ(model->Cfg.BtMod[slot].CfgLen, 0);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].InpBlk, before.InpBlk);
    EXPECT_EQ(model->Cfg.BtMapTbl[slot].OutBlk, NotMapped);
    EXPECT_EQ(CheckModelInvariants(*model), "");
}

TEST_F(ModCfgFixture, SelectingATemplateResetsModeWordsAndLengths) {
    AddMappedModule("BT-MODULE");
    CModCfgDlg dlg = Open();
    // Manual is chosen first, to show that choosing a type puts the mode back to Auto.
    ModCfgChooseMode(dlg, RadioManual);
    ModCfgChooseType(dlg, TypeIndexOf(dlg, "AI4"), cache, prompter);
    EXPECT_EQ(dlg.ModeRadio, RadioAuto);
    EXPECT_EQ(dlg.BtrLen, 6);
    EXPECT_EQ(dlg.BtwLen, 2);
    EXPECT_EQ(dlg.CfgLen, 3);
    // CfgData[2] of a template with BtwLen 2 is its first configuration word.
    EXPECT_EQ(dlg.Words[0], 0x11);
    EXPECT_EQ(dlg.Words[2], 0x33);
    EXPECT_EQ(dlg.Words[3], 0);

    ASSERT_TRUE(ModCfgAccept(dlg, prompter));
    EXPECT_STREQ(dlg.Rec.Type, "AI4");
    // BtFlagCfgForce comes from the AI4 template's CfgForce keyword.
    EXPECT_EQ(dlg.Rec.BtFlags, BtFlagPresent | BtFlagCfgForce);
    EXPECT_EQ(dlg.Rec.Mode, BtModeAuto);
}

TEST_F(ModCfgFixture, ModeRadiosSetTheLengthsFromTheTemplate) {
    AddMappedModule("AI4");
    CModCfgDlg dlg = Open();
    dlg.Words[1] = 0xBEEF; // as if edited with "&Configure"
    // In SemiAuto and Manual, BtwLen is 2 + CfgLen 3 = 5 and the edited word stays. Manual also
    // drops CfgLen to 0. Only Auto reloads the template's words, bringing back CfgData[3] = 0x22
    // at Words[1].
    struct Step {
        int radio;
        int btrLen, btwLen, cfgLen;
        std::uint16_t word1;
    } steps[] = {
        {RadioSemiAuto, 6, 5, 3, 0xBEEF},
        {RadioManual, 6, 5, 0, 0xBEEF},
        {RadioAuto, 6, 2, 3, 0x22}, // Auto brings back the template's words
    };
    for (const Step& s : steps) {
        ModCfgChooseMode(dlg, s.radio);
        EXPECT_EQ(dlg.ModeRadio, s.radio);
        EXPECT_EQ(dlg.BtrLen, s.btrLen) << s.radio;
        EXPECT_EQ(dlg.BtwLen, s.btwLen) << s.radio;
        EXPECT_EQ(dlg.CfgLen, s.cfgLen) << s.radio;
        EXPECT_EQ(dlg.Words[1], s.word1) << s.radio;
    }
}

TEST_F(ModCfgFixture, EnablingFollowsTypeAndModeWithTheExactGenericName) {
    struct Case {
        const char* type;
        int radio;
        ModCfgEnabling expected;
    } cases[] = {
        {"Discrete", RadioAuto, {false, false, false, false, false}},
        {"AI4", RadioManual, {true, false, true, false, false}},
        {"AI4", RadioSemiAuto, {true, true, false, false, false}},
        {"AI4", RadioAuto, {true, true, false, false, true}},
        {"BT-MODULE", RadioSemiAuto, {true, true, true, false, false}},
        {"BT-MODULE", RadioAuto, {true, true, true, false, true}},
        {"bt-module", RadioAuto, {true, true, false, false, true}},
        {"bt-module", RadioManual, {true, false, true, false, false}},
    };
    CModCfgDlg dlg = Open();
    for (const Case& c : cases) {
        // The fields are set directly rather than through ModCfgChooseType, so the one dialog is
        // reused and only the enabling rules are exercised.
        dlg.TypeIndex = TypeIndexOf(dlg, c.type);
        dlg.ModeRadio = c.radio;
        ModCfgEnabling e = ModCfgEnablingFor(dlg);
        EXPECT_EQ(e.Radios, c.expected.Radios) << c.type << " " << c.radio;
        EXPECT_EQ(e.UpdateTimes, c.expected.UpdateTimes) << c.type << " " << c.radio;
        EXPECT_EQ(e.Lengths, c.expected.Lengths) << c.type << " " << c.radio;
        EXPECT_FALSE(e.CfgLength);
        EXPECT_EQ(e.Configure, c.expected.Configure) << c.type << " " << c.radio;
    }
}

TEST_F(ModCfgFixture, OkRefusesBadTimesAndTwoZeroLengths) {
    struct Case {
        const char* btrTme;
        const char* btwTme;
        int btrLen, btwLen;
        const char* message;
        const char* caption;
        MsgIcon icon;
    } cases[] = {
        {"16384", "0", 8, 8, "Please enter an integer between 0 and 16383.", "Corvane",
         MsgIcon::Exclamation},
        {"0", "fast", 8, 8, "Please enter an integer.", "Corvane", MsgIcon::Exclamation},
        {"0", "0", 0, 0, "BTR Len and BTW Len cannot both be 0", "BT Module Configuration Error",
         MsgIcon::Stop},
    };
    AddMappedModule("BT-MODULE");
    for (const Case& c : cases) {
        // A fresh dialog for each case, so one case's edits cannot carry into the next.
        CModCfgDlg dlg = Open();
        dlg.BtrTme = c.btrTme;
        dlg.BtwTme = c.btwTme;
        dlg.BtrLen = c.btrLen;
        dlg.BtwLen = c.btwLen;
        // Boxes from earlier cases are cleared, so each case checks only its own box.
        prompter.Boxes.clear();
        prompter.Script({MsgAnswer::Ok});
        EXPECT_FALSE(ModCfgAccept(dlg, prompter));
        ASSERT_EQ(prompter.Boxes.size(), 1u);
        EXPECT_EQ(prompter.Boxes[0], (RecordedBox{c.message, c.caption, MsgButtons::Ok, c.icon}));
    }
    CModCfgDlg dlg = Open();
    dlg.BtrLen = 0; // one length of 0 is fine
    EXPECT_TRUE(ModCfgAccept(dlg, prompter));
}

TEST_F(ModCfgFixture, ConfigureEditsACopyOfTheWordsAndKeepsThemOnOk) {
    AddMappedModule("AI4");
    CModCfgDlg dlg = Open();
    // The false run goes first and its 0x7777 is thrown away, which is why the editor still sees
    // 0x101 on the true run.
    for (bool editorOk : {false, true}) {
        unsigned seenIndex = 0;
        ModCfgConfigure(dlg, cache, prompter,
                        [&](const BtModTemplate& t, unsigned btIndex,
                            std::uint16_t(&words)[CfgWordsPerModule]) {
                            EXPECT_EQ(t.CfgLen, 3);
                            seenIndex = btIndex;
                            EXPECT_EQ(words[1], 0x101);
                            words[1] = 0x7777;
                            return editorOk;
                        });
        EXPECT_EQ(seenIndex, slot);
        EXPECT_EQ(dlg.Words[1], editorOk ? 0x7777 : 0x101);
    }
}

TEST_F(ModCfgFixture, ConfigureWithAnUnloadableTemplateShowsWhyAndDoesNotEdit) {
    AddMappedModule("AI4");
    CModCfgDlg dlg = Open();
    // The template is broken after the dialog has opened, so only Configure's own reload can see
    // the error.
    templates.Write("AI4.BtModTpl", "Row=64\r\n");
    prompter.Script({MsgAnswer::Ok});
    ModCfgConfigure(dlg, cache, prompter,
                    [](const BtModTemplate&, unsigned, std::uint16_t(&)[CfgWordsPerModule]) {
                        ADD_FAILURE() << "the editor was opened";
                        return true;
                    });
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0].Caption, "Load BT Module Template");
    EXPECT_EQ(prompter.Boxes[0].Text, "Error: Row Invalid '64' (0-63) - Line 1\r\n");
}

TEST_F(ModCfgFixture, TheCommandAppliesOnlyAnOk) {
    AddMappedModule("AI4");
    // The callback stands in for running the dialog; returning false acts as a cancel and must
    // leave the model and the notifications untouched.
    EditModuleProperties(*model, slot, templates.Path(), cache, prompter, notify,
                         [](CModCfgDlg& dlg) {
                             // A string, not the bare literal: GCC 12 at -O3 takes a one-character
                             // literal assigned to a string for an overlapping copy (-Wrestrict).
                             dlg.BtrTme = std::string("1");
                             return false;
                         });
    EXPECT_EQ(model->Cfg.BtMod[slot].BtrTme, 50);
    EXPECT_TRUE(notify.Calls.empty());

    EditModuleProperties(*model, slot, templates.Path(), cache, prompter, notify,
                         [&](CModCfgDlg& dlg) {
                             dlg.BtrTme = std::string("1");
                             // Returning ModCfgAccept's result means only an accepted dialog is
                             // applied.
                             return ModCfgAccept(dlg, prompter);
                         });
    EXPECT_EQ(model->Cfg.BtMod[slot].BtrTme, 1);
    EXPECT_EQ(notify.ModifiedCount, 1);
}

} // namespace

namespace {
TEST_F(ModCfgFixture, AnExactlyMatchingNameWinsOverOneInAnotherCase) {
    for (const char* type : {"BT-MODULE", "bt-module"}) {
        // The same slot is filled twice, and the second call overwrites the type, so each pass
        // opens the dialog on a module whose name matches one file exactly.
        AddMappedModule(type);
        CModCfgDlg dlg = Open();
        EXPECT_EQ(dlg.Types[dlg.TypeIndex], type);
    }
}
} // namespace
