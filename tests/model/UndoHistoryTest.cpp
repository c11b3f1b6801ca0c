/*
 * Checks the undo history of the configuration model: an edit runs between Begin and Record, and
 * Undo and Redo must bring back the exact model state, compared with ModelStateDifference, along
 * with the UndoPoint (tree item and TELVA2 flag) given at Begin or Record. Reset sets the starting
 * state and must come before any Record. Further tests cover Record declining an edit that changes
 * nothing or only what a download fills in, the saved marker across steps, saves, undos and redos,
 * a memory budget that drops the oldest steps, and a seeded random walk of edits checked against
 * state digests.
 */
#include "UndoHistory.h"
#include "CTelvaAbRioCfgDlg.h"
#include "CfgPacking.h"
#include "ModelFixture.h"
#include "support/ModelStateCompare.h"

#include <functional>
#include <random>
#include <vector>

namespace {

// The tests tell which recorded point Undo or Redo handed back by its CurrentItemId, so each Begin
// and Record gets a different number.
UndoPoint Point(std::uint32_t currentItem, bool telva2 = true) {
    UndoPoint point;
    point.Tree.CurrentItemId = currentItem;
    point.Telva2 = telva2;
    return point;
}

// Says Yes to every question and OK to every message.
class YesPrompter : public Prompter {
  public:
    // Every call is counted. An Ok-only message gets Ok and any other button set gets Yes, so
    // every deletion or resize question is confirmed.
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
        ++Boxes;
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
    int Boxes = 0;
};

} // namespace

// Adds a history and the always-yes prompter to the model fixture, so each test can edit m() and
// record the edits.
class UndoHistoryTest : public ModelFixture {
  public:
    UndoHistory history;
    YesPrompter yes;

    // Rack 01 whole, rack 02 in two partial racks, three BT modules with
    // configuration words, everything mapped; then one more module unmapped.
    void BuildProject() {
        ASSERT_EQ(AddRack(m(), 1, 0, 3, quiet), "");
        ASSERT_EQ(AddRack(m(), 2, 0, 1, quiet), "");
        ASSERT_EQ(AddRack(m(), 2, 2, 3, quiet), "");
        DefineBt(BtIndex(1, 2, 0), 8, 4);
        DefineBt(BtIndex(1, 5, 1), 12, 0);
        DefineBt(BtIndex(2, 6, 0), 3, 3);
        m().CfgDataTbl[BtIndex(1, 2, 0)][0] = 0x0501;
        m().CfgDataTbl[BtIndex(1, 2, 0)][1] = 0x4095;
        std::strcpy(m().Cfg.TelvaName, "Line 3");
        ASSERT_EQ(MapAllUnassigned(m(), quiet), "");
        // This module is defined after MapAllUnassigned, so 2/1/1 is the one unmapped module,
        // which "Map BT Module Data" later maps by hand.
        DefineBt(BtIndex(2, 1, 1), 5, 5);
        // The project must be consistent before any operation, so a later invariant failure points
        // at the edit, undo or redo.
        ASSERT_EQ(CheckModelInvariants(m()), "");
    }

    // Takes a full copy of the current model as a reference state for later comparisons.
    std::unique_ptr<RioConfigModel> Copy() { return std::make_unique<RioConfigModel>(m()); }
};

TEST_F(UndoHistoryTest, EveryEditIsUndoneAndRedoneExactly) {
    const struct {
        const char* Name;
        std::function<void(UndoHistoryTest&)> Run;
    } operations[] = {
        {"Add Rack", [](UndoHistoryTest& t) { EXPECT_EQ(AddRack(t.m(), 5, 1, 2, t.notify), ""); }},
        {"Resize Partial Rack",
         [](UndoHistoryTest& t) {
             // Exactly one box is expected, so the resize asks only once even though it removes a
             // module.
             ResizePartialRack(t.m(), SegIndex(1, 0), 0, 1, t.yes, t.notify);
             EXPECT_EQ(t.yes.Boxes, 1); // the BT module at 1/5/1 goes
         }},
        {"Delete Partial Rack",
         [](UndoHistoryTest& t) { DeletePartialRack(t.m(), SegIndex(2, 2), t.notify); }},
        {"Delete Rack", [](UndoHistoryTest& t) { DeleteRack(t.m(), 1, t.yes, t.notify); }},
        {"Delete BT Module",
         [](UndoHistoryTest& t) { DeleteBtModule(t.m(), BtIndex(1, 2, 0), t.yes, t.notify); }},
        {"Auto Map", [](UndoHistoryTest& t) { EXPECT_EQ(MapAllUnassigned(t.m(), t.notify), ""); }},
        {"Clear All Mappings", [](UndoHistoryTest& t) { ClearAllMappings(t.m(), t.notify); }},
        {"Clear Rack Mappings",
         [](UndoHistoryTest& t) { ClearRackMap(t.m(), 2, t.yes, t.notify); }},
        {"Clear BT Module Mapping",
         [](UndoHistoryTest& t) { ClearBtModMap(t.m(), BtIndex(1, 5, 1), t.yes, t.notify); }},
        {"Map Rack Discretes",
         [](UndoHistoryTest& t) {
             // The callback fills the dialog's blocks and offsets and returns true, as a user
             // accepting the dialog would.
             MapRackManually(
                 t.m(), 1,
                 [](CMapDlg& dlg) {
                     dlg.InpBlk = 3;
                     dlg.InpOfs = 5;
                     dlg.OutBlk = 14;
                     dlg.OutOfs = 0;
                     return true;
                 },
                 t.notify);
         }},
        {"Map BT Module Data",
         [](UndoHistoryTest& t) {
             MapBtModManually(
                 t.m(), BtIndex(2, 1, 1),
                 [](CMapDlg& dlg) {
                     dlg.InpBlk = 7;
                     dlg.InpOfs = 200;
                     dlg.OutBlk = 2;
                     dlg.OutOfs = 100;
                     return true;
                 },
                 t.notify);
         }},
        {"TELVA-AB-RIO Properties",
         [](UndoHistoryTest& t) {
             bool telva2 = true;
             // telva2 is a local that is not looked at after the call. The braced values are the
             // new scanner properties.
             ApplyScannerProperties(t.m(), telva2, {"Press 9", 2, true, true}, t.notify);
         }},
        {"Module Properties",
         [](UndoHistoryTest& t) {
             // What the properties dialog leaves: a new type, lengths, mode and words.
             t.DefineBt(BtIndex(2, 7, 1), 20, 9);
             BtModRec& rec = t.m().Cfg.BtMod[BtIndex(2, 7, 1)];
             rec.Mode = BtModeAuto;
             rec.CfgLen = 64;
             for (unsigned w = 0; w < CfgWordsPerModule; ++w) {
                 // w * 257 puts w in both bytes of a word (word 3 becomes 0x0303), so the words
                 // differ from those DefineBt leaves.
                 t.m().CfgDataTbl[BtIndex(2, 7, 1)][w] = static_cast<std::uint16_t>(w * 257);
             }
         }},
        {"Upload Configuration",
         [](UndoHistoryTest& t) {
             // Another module's image taken over, as an upload does.
             auto other = MakeEmptyModel();
             ASSERT_EQ(AddRack(*other, 40, 0, 3, t.quiet), "");
             ASSERT_EQ(MapAllUnassigned(*other, t.quiet), "");
             std::strcpy(other->Cfg.TelvaName, "Other");
             // Only Cfg is replaced. RebuildDerivedTables then recomputes the other tables from
             // it, and the invariant checks after undo and redo need those tables consistent.
             t.m().Cfg = other->Cfg;
             EXPECT_EQ(RebuildDerivedTables(t.m(), t.notify), "");
         }},
        {"Project Cleared", [](UndoHistoryTest& t) { ClearModel(t.m(), &t.notify); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.Name);
        // Each operation starts from a fresh model and a zeroed prompt count, so no case builds on
        // the one before.
        model = MakeEmptyModel();
        yes.Boxes = 0;
        BuildProject();
        // The built project becomes the bottom of the stack, and that is the state the undo must
        // return to.
        history.Reset(m(), Point(1));
        const auto before = Copy();

        // The point given to Begin (item 2) is what Undo hands back, and the point given to Record
        // (item 3) is what Redo hands back.
        history.Begin(Point(2));
        operation.Run(*this);
        // An operation that changed nothing would record no step, so this assert checks the test
        // case itself.
        ASSERT_NE(ModelStateDifference(m(), *before), "");
        ASSERT_TRUE(history.Record(operation.Name, m(), Point(3), true));
        const auto after = Copy();
        EXPECT_EQ(history.UndoLabel(), operation.Name);
        EXPECT_EQ(history.RedoLabel(), "");

        // Undo overwrites the 99, so reading 2 afterwards shows the point came from the history.
        UndoPoint point = Point(99);
        ASSERT_TRUE(history.Undo(m(), point));
        EXPECT_EQ(ModelStateDifference(m(), *before), "");
        EXPECT_EQ(CheckModelInvariants(m()), "");
        EXPECT_EQ(point.Tree.CurrentItemId, 2u);
        EXPECT_EQ(history.UndoLabel(), "");
        EXPECT_EQ(history.RedoLabel(), operation.Name);

        ASSERT_TRUE(history.Redo(m(), point));
        EXPECT_EQ(ModelStateDifference(m(), *after), "");
        EXPECT_EQ(CheckModelInvariants(m()), "");
        EXPECT_EQ(point.Tree.CurrentItemId, 3u);
        // There is nothing left above the top of the stack, so Redo returns false there.
        EXPECT_FALSE(history.Redo(m(), point));

        // Once more down and up: the record serves both ways any number of times.
        ASSERT_TRUE(history.Undo(m(), point));
        EXPECT_EQ(ModelStateDifference(m(), *before), "");
        ASSERT_TRUE(history.Redo(m(), point));
        EXPECT_EQ(ModelStateDifference(m(), *after), "");
    }
}

// Packed words, checksums and blocks in use are what a download fills in. A Record made with false
// after such changes must give no step and leave the history at its saved state.
TEST_F(UndoHistoryTest, WhatADownloadFillsInIsNoStep) {
    BuildProject();
    m().Cfg.BtMod[BtIndex(1, 2, 0)].Mode = BtModeAuto;
    m().Cfg.BtMod[BtIndex(1, 2, 0)].CfgLen = 2;
    history.Reset(m(), Point(1));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.UndoLabel(), "");

    history.Begin(Point(1));
    // The model and the point are both unchanged, so Record declines the step.
    EXPECT_FALSE(history.Record("Nothing", m(), Point(1), true));

    ASSERT_EQ(PackCfgData(m()), "");
    ASSERT_EQ(m().Cfg.CfgWordCount, 2u);
    // These are arbitrary values written into the checksum fields. They must not count as an edit
    // either.
    m().Cfg.CfgCheck = 0x45AB24BA;
    m().Cfg.CfgSum = 0x12345678;
    ComputeBlocksInUse(m());
    EXPECT_FALSE(history.Record("Download Configuration", m(), Point(1), false));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.IsAtSaved());
}

TEST_F(UndoHistoryTest, Telva2ComesBackOnlyWithTheStepThatChangedIt) {
    BuildProject();
    history.Reset(m(), Point(1, true));

    // Only the TELVA2 box changed: still a step.
    history.Begin(Point(1, true));
    // The model is unchanged here and only the TELVA2 flag differs between the Begin and Record
    // points, yet that alone makes a step.
    ASSERT_TRUE(history.Record("TELVA-AB-RIO Properties", m(), Point(1, false), true));
    history.Begin(Point(1, false));
    ASSERT_EQ(AddRack(m(), 9, 0, 0, notify), "");
    ASSERT_TRUE(history.Record("Add Rack", m(), Point(1, false), true));

    // A module check has since learned TELVA2 = true; undoing the rack keeps that.
    UndoPoint point = Point(0, true);
    // Both points of the rack step carry false, so undoing it leaves the caller's true in place.
    ASSERT_TRUE(history.Undo(m(), point));
    EXPECT_TRUE(point.Telva2);
    point.Telva2 = false;
    // Undoing the properties step hands back its Begin point, whose TELVA2 was true, overriding
    // the false set just before.
    ASSERT_TRUE(history.Undo(m(), point));
    EXPECT_TRUE(point.Telva2);
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(history.Redo(m(), point));
    // Redoing that step gives back the false from its Record point.
    EXPECT_FALSE(point.Telva2);
}

// R: a step that marks the document modified; N: one that does not (a
// module check naming an unnamed project); S: save; U: undo; D: redo.
TEST_F(UndoHistoryTest, SavedStateFollowsTheStack) {
    const struct {
        const char* Actions;
        const char* Saved; // IsAtSaved after each action
    } cases[] = {
        {"RU", "01"},     {"RSUD", "0101"},     {"RRSUUDD", "0010001"}, {"RUR", "010"},
        {"RURU", "0101"}, {"RRSUUR", "001000"}, {"RRSUURU", "0010000"}, {"N", "1"},
        {"NU", "11"},     {"RSNUU", "01110"},   {"NRUU", "1011"},       {"SRS", "101"},
    };
    // One digit per action. For example "RSNUU" gives 01110: R makes the state unsaved, S saves
    // it, N does not move off saved, undoing N stays saved, and undoing R leaves the saved state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Actions);
        model = MakeEmptyModel();
        history.Reset(m(), Point(0));
        EXPECT_TRUE(history.IsAtSaved());
        unsigned rack = 0;
        std::string saved;
        for (const char* a = c.Actions; *a; ++a) {
            UndoPoint point;
            switch (*a) {
            case 'R':
            case 'N':
                // Each step adds a rack with a new number, so every Record sees a change and makes
                // a step.
                ASSERT_EQ(AddRack(m(), rack++, 0, 0, quiet), "");
                ASSERT_TRUE(history.Record("Step", m(), Point(0), *a == 'R'));
                break;
            case 'S':
                history.MarkSaved();
                break;
            case 'U':
                ASSERT_TRUE(history.Undo(m(), point));
                break;
            case 'D':
                ASSERT_TRUE(history.Redo(m(), point));
                break;
            }
            saved += history.IsAtSaved() ? '1' : '0';
        }
        EXPECT_EQ(saved, c.Saved);
    }
}

// The size of a single rack step is measured first, so the budget can be set in whole steps.
TEST_F(UndoHistoryTest, OldestStepsGoWhenTheBudgetIsReached) {
    // The size of one step of adding a rack, measured on a history without limit.
    std::size_t empty = 0;
    std::size_t perStep = 0;
    {
        auto probe = MakeEmptyModel();
        UndoHistory unlimited;
        unlimited.Reset(*probe, Point(0));
        empty = unlimited.MemoryBytes();
        ASSERT_EQ(AddRack(*probe, 0, 0, 3, quiet), "");
        ASSERT_TRUE(unlimited.Record("Add Rack", *probe, Point(0), true));
        perStep = unlimited.MemoryBytes() - empty;
    }
    // The budget holds three and a half steps beyond the empty history, so every step past the
    // third pushes the oldest one out.
    const std::size_t budget = empty + perStep * 3 + perStep / 2;
    UndoHistory limited(budget);
    limited.Reset(m(), Point(0));
    std::vector<std::unique_ptr<RioConfigModel>> states;
    for (unsigned rack = 0; rack < 10; ++rack) {
        ASSERT_EQ(AddRack(m(), rack, 0, 3, quiet), "");
        ASSERT_TRUE(limited.Record("Add Rack", m(), Point(rack), true));
        states.push_back(Copy());
        // Oldest steps are dropped as each step is recorded, so the budget is never exceeded
        // between records.
        EXPECT_LE(limited.MemoryBytes(), budget);
    }
    // Of the ten recorded steps, only the last three remain.
    EXPECT_EQ(limited.StepCount(), 3u);
    UndoPoint point;
    while (limited.Undo(m(), point)) {
    }
    // Back to where the oldest kept step began: racks 00..06.
    EXPECT_EQ(ModelStateDifference(m(), *states[6]), "");
    // Item 6 is the point recorded with rack 06, the step just below the oldest one kept.
    EXPECT_EQ(point.Tree.CurrentItemId, 6u);
    EXPECT_FALSE(limited.IsAtSaved()); // the opened state is out of reach
    while (limited.Redo(m(), point)) {
    }
    EXPECT_EQ(ModelStateDifference(m(), *states[9]), "");
}

// 500 random edits, undos and redos over a small project; after each the
// model is the one remembered for that place in the history, and undoing
// everything gives back the project as it was opened.
TEST_F(UndoHistoryTest, RandomEditsUndoneToTheStartGiveTheOpenedProject) {
    BuildProject();
    const auto opened = Copy();
    history.Reset(m(), Point(0));
    // digests[i] is the state after i undoable steps, and digests[0] is the project as opened.
    std::vector<std::uint64_t> digests{ModelStateDigest(m())};
    // The fixed seed makes every run take the same 500 actions.
    std::mt19937 random(18);
    auto pick = [&random](unsigned n) {
        // Returns a number from 0 to n - 1. Every caller passes n of at least 1, since empty lists
        // are checked first.
        return static_cast<unsigned>(std::uniform_int_distribution<unsigned>(0, n - 1)(random));
    };
    auto presentSegs = [this] {
        std::vector<unsigned> segs;
        for (unsigned s = 0; s < SegCount; ++s) {
            if (m().Cfg.RackTbl[s] & SegPresent) {
                segs.push_back(s);
            }
        }
        return segs;
    };
    auto slots = [this](bool present) {
        std::vector<unsigned> found;
        for (unsigned bt = 0; bt < BtCount; ++bt) {
            if (IsBtPresent(m(), bt) == present &&
                (m().RackGrpMask[BtRack(bt)] >> BtIoGroup(bt)) & 1) {
                found.push_back(bt);
            }
        }
        return found;
    };
    // Racks stay among 00..07 so that the edits keep meeting each other.
    const std::function<void()> edits[] = {
        [&] {
            // first is 0 to 3 and the last group runs from first to 3, so ranges never run
            // backward. For example, first 2 gives a last group of 2 or 3.
            const unsigned first = pick(4);
            (void)AddRack(m(), pick(8), first, first + pick(4 - first), quiet);
        },
        [&] {
            const auto segs = presentSegs();
            if (!segs.empty()) {
                DeletePartialRack(m(), segs[pick(unsigned(segs.size()))], quiet);
            }
        },
        [&] {
            const auto segs = presentSegs();
            if (!segs.empty()) {
                const unsigned first = pick(4);
                ResizePartialRack(m(), segs[pick(unsigned(segs.size()))], first,
                                  first + pick(4 - first), yes, quiet);
            }
        },
        [&] {
            const auto free = slots(false);
            if (!free.empty()) {
                const unsigned bt = free[pick(unsigned(free.size()))];
                DefineBt(bt, pick(30), pick(30));
                m().CfgDataTbl[bt][pick(CfgWordsPerModule)] =
                    static_cast<std::uint16_t>(pick(65536));
            }
        },
        [&] {
            const auto present = slots(true);
            if (!present.empty()) {
                DeleteBtModule(m(), present[pick(unsigned(present.size()))], yes, quiet);
            }
        },
        [&] { (void)MapAllUnassigned(m(), quiet); },
        [&] { ClearAllMappings(m(), quiet); },
        [&] { ClearRackMap(m(), pick(8), yes, quiet); },
        [&] {
            const auto present = slots(true);
            if (!present.empty()) {
                ClearBtModMap(m(), present[pick(unsigned(present.size()))], yes, quiet);
            }
        },
        [&] {
            bool telva2 = true;
            const std::string name = "Line " + std::to_string(pick(5));
            ApplyScannerProperties(m(), telva2, {name, pick(3), true, pick(2) == 1}, quiet);
        },
    };
    constexpr unsigned EditCount = sizeof edits / sizeof edits[0];
    unsigned undos = 0;
    unsigned redos = 0;
    for (int action = 0; action < 500; ++action) {
        const unsigned choice = pick(EditCount + 5);
        UndoPoint point;
        if (choice >= EditCount + 2) { // three chances of an undo, two of a redo
            undos += history.Undo(m(), point);
        } else if (choice >= EditCount) {
            redos += history.Redo(m(), point);
        } else {
            edits[choice]();
            // A new step discards the redo tail, so the digests are cut back to the current
            // position before the new state is appended.
            if (history.Record("Edit", m(), Point(0), true)) {
                digests.resize(history.UndoCount());
                digests.push_back(ModelStateDigest(m()));
            }
        }
        // There is one digest per step plus one for the opened project, even after redos are
        // discarded.
        ASSERT_EQ(history.StepCount() + 1, digests.size()) << "action " << action;
        // The digest at the current undo position must match the live model.
        ASSERT_EQ(ModelStateDigest(m()), digests[history.UndoCount()]) << "action " << action;
        ASSERT_EQ(CheckModelInvariants(m()), "") << "action " << action;
    }
    // These checks confirm that the walk really undid, redid and kept a deep stack.
    EXPECT_GT(undos, 50u);
    EXPECT_GT(redos, 10u);
    EXPECT_GT(history.UndoCount(), 20u);

    UndoPoint point;
    while (history.Undo(m(), point)) {
    }
    EXPECT_EQ(ModelStateDifference(m(), *opened), "");
    // Undoing all the way reaches the Reset state, which counts as saved.
    EXPECT_TRUE(history.IsAtSaved());
}
