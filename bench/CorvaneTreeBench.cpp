// Corvane's tree view on the largest project: every rack in four partial
// racks, a BT module in every slot, everything mapped. Goals: RebuildTree
// under 50 ms, RefreshTreeLabels under 20 ms, also when every label changes
// in an open tree (a Re-Map All, a Clear All Mappings) and is then shown.

#include "Addressing.h"
#include "BenchApplication.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "IoView.h"
#include "RackEditing.h"
#include "RioConfigModel.h"

#include "LargestProject.h"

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

struct Fixture {
    Fixture() : model(LargestProject()), view(*model, owner) {
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
    }
    std::unique_ptr<RioConfigModel> model;
    NoOwner owner;
    CIoView view;
};

void BM_RebuildTree(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    for (auto _ : state) {
        fixture.view.RebuildTree();
    }
    state.counters["items"] = 1 + RackCount + SegCount + BtCount;
}
BENCHMARK(BM_RebuildTree)->Unit(benchmark::kMillisecond);

void BM_RefreshTreeLabels(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    fixture.view.RebuildTree();
    for (auto _ : state) {
        fixture.view.RefreshTreeLabels();
    }
}
BENCHMARK(BM_RefreshTreeLabels)->Unit(benchmark::kMillisecond);

// Every rack and a dozen racks' partial racks open, every mapping cleared
// or made again in turn, then relabelled and shown.
void BM_RefreshTreeLabelsAllChanged(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    fixture.view.RebuildTree();
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        fixture.view.RackItem(rack)->setExpanded(true);
    }
    for (unsigned s = SegIndex(20, 0); s < SegIndex(32, 0); ++s) {
        fixture.view.PartialRackItem(s)->setExpanded(true);
    }
    QApplication::processEvents();
    NullNotifications none;
    bool mapped = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (mapped) {
            ClearAllMappings(*fixture.model, none);
        } else if (!MapAllUnassigned(*fixture.model, none).empty()) {
            std::abort();
        }
        mapped = !mapped;
        state.ResumeTiming();
        fixture.view.RefreshTreeLabels();
        fixture.view.viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshTreeLabelsAllChanged)->Unit(benchmark::kMillisecond);

// The rebuild as the user sees it: items, then the layout and paint that follow.
void BM_RebuildTreeAndPaint(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    for (auto _ : state) {
        fixture.view.RebuildTree();
        fixture.view.viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RebuildTreeAndPaint)->Unit(benchmark::kMillisecond);
} // namespace
