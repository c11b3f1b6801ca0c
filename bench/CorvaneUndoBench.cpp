// Undo and redo in Corvane as the user sees them on the largest project
// (every rack in four partial racks, a BT module in every slot, everything
// mapped): the history's step, the tree built anew and opened, selected
// and scrolled as it was, then laid out and painted. Goal: under
// 50 ms each. The tree shows every rack open and the partial racks of a
// dozen racks open too; "typical" undoes a cleared mapping, "whole" an
// upload that replaced the project by another as large, "racks" the
// deletion of a dozen racks.

#include "Addressing.h"
#include "BenchApplication.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "IoView.h"
#include "ItemIds.h"
#include "LargestProject.h"
#include "Prompter.h"
#include "RackEditing.h"
#include "UndoHistory.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
class NoOwner : public IoViewOwner {
  public:
    void SetSelectedItemId(std::uint32_t) override {}
    void OnCommand(unsigned) override {}
    QWidget* MenuOwner() override { return nullptr; }
};

class YesPrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        return MsgAnswer::Yes;
    }
};

struct Fixture {
    explicit Fixture(const std::string& kind)
        : model(LargestProject("AI8-VI")), view(*model, owner) {
        view.resize(800, 600);
        view.show();
        view.RebuildTree();
        for (unsigned rack = 0; rack < RackCount; ++rack) {
            view.RackItem(rack)->setExpanded(true);
        }
        for (unsigned rack = 20; rack < 32; ++rack) {
            for (unsigned group = 0; group < 4; ++group) {
                view.PartialRackItem(SegIndex(rack, group))->setExpanded(true);
            }
        }
        const unsigned bt = BtIndex(31, 4, 1);
        view.setCurrentItem(view.ModuleItem(bt));
        QApplication::processEvents();
        UndoPoint before;
        before.Tree = view.ViewState();
        before.Tree.SelectedItemId = MakeItemId(ItemKindModule, bt);
        history.Reset(*model, before);
        NullNotifications none;
        YesPrompter yes;
        if (kind == "typical") {
            ClearBtModMap(*model, bt, yes, none);
            view.UpdateModuleLabel(bt);
            view.UpdateRootLabel();
        } else if (kind == "racks") {
            for (unsigned rack = 20; rack < 32; ++rack) {
                DeleteRack(*model, rack, yes, none);
            }
            view.RebuildTree();
        } else {
            *model = *LargestProject("CTR2-HS");
            view.RebuildTree();
        }
        QApplication::processEvents();
        history.Record(kind, *model, UndoPoint{view.ViewState(), true, ""}, true);
    }

    // What the main frame does with the point the history gives back.
    void Show(const UndoPoint& shown) {
        view.RebuildTree();
        view.RestoreViewState(shown.Tree);
        view.viewport()->repaint();
        QApplication::processEvents();
    }

    std::unique_ptr<RioConfigModel> model;
    NoOwner owner;
    CIoView view;
    UndoHistory history;
    UndoPoint point;
};

void BM_UndoShown(benchmark::State& state, const char* kind) {
    BenchApplication();
    Fixture fixture(kind);
    for (auto _ : state) {
        fixture.history.Undo(*fixture.model, fixture.point);
        fixture.Show(fixture.point);
        state.PauseTiming();
        fixture.history.Redo(*fixture.model, fixture.point);
        fixture.Show(fixture.point);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_UndoShown, typical, "typical")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoShown, whole, "whole")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoShown, racks, "racks")->Unit(benchmark::kMillisecond);

void BM_RedoShown(benchmark::State& state, const char* kind) {
    BenchApplication();
    Fixture fixture(kind);
    fixture.history.Undo(*fixture.model, fixture.point);
    fixture.Show(fixture.point);
    for (auto _ : state) {
        fixture.history.Redo(*fixture.model, fixture.point);
        fixture.Show(fixture.point);
        state.PauseTiming();
        fixture.history.Undo(*fixture.model, fixture.point);
        fixture.Show(fixture.point);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_RedoShown, typical, "typical")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedoShown, whole, "whole")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RedoShown, racks, "racks")->Unit(benchmark::kMillisecond);
} // namespace
