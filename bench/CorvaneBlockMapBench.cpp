// Corvane's block map on the largest project: every rack in four partial
// racks, a BT module in every slot, everything mapped - the most bars the
// blocks can hold. Goal: a redraw under 16 ms, whether every row changed
// (a Re-Map All after Clear All Mappings, and back) or the whole picture is
// drawn anew; a change of one module's rows and a highlight move cost far
// less.

#include "Addressing.h"
#include "BenchApplication.h"
#include "BlockMapView.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "ItemIds.h"
#include "LargestProject.h"
#include "RackEditing.h"
#include "RioConfigModel.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Fixture {
    Fixture() : model(LargestProject()), map(*model) {
        map.show();
        map.Refresh();
        QApplication::processEvents();
    }
    std::unique_ptr<RioConfigModel> model;
    CBlockMapView map;
};

// Every row changes between the two states; the refresh and the paint that
// shows it.
void BM_RefreshEveryRowChanged(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    NullNotifications none;
    bool mapped = true;
    unsigned rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (mapped) {
            ClearAllMappings(*fixture.model, none);
        } else if (!MapAllUnassigned(*fixture.model, none).empty()) {
            std::abort();
        }
        mapped = !mapped;
        state.ResumeTiming();
        rows = fixture.map.Refresh();
        fixture.map.repaint();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RefreshEveryRowChanged)->Unit(benchmark::kMillisecond);

void BM_FullPicture(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.map.FullPicture());
    }
}
BENCHMARK(BM_FullPicture)->Unit(benchmark::kMillisecond);

// One module's mapping cleared and made again: its two rows.
void BM_RefreshOneModuleChanged(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    const unsigned bt = BtIndex(30, 3, 1);
    const MapEntry entry = fixture.model->Cfg.BtMapTbl[bt];
    const BtModRec& rec = fixture.model->Cfg.BtMod[bt];
    bool mapped = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (mapped) {
            FreeRange(*fixture.model, Dir::Input, BtInpLen(rec), entry.InpBlk, entry.InpOfs);
            FreeRange(*fixture.model, Dir::Output, BtOutLen(rec), entry.OutBlk, entry.OutOfs);
            std::memset(&fixture.model->Cfg.BtMapTbl[bt], NotMapped, sizeof(MapEntry));
        } else {
            MarkRange(*fixture.model, Dir::Input, BtInpLen(rec), entry.InpBlk, entry.InpOfs);
            MarkRange(*fixture.model, Dir::Output, BtOutLen(rec), entry.OutBlk, entry.OutOfs);
            fixture.model->Cfg.BtMapTbl[bt] = entry;
        }
        mapped = !mapped;
        state.ResumeTiming();
        fixture.map.Refresh();
        fixture.map.repaint();
    }
}
BENCHMARK(BM_RefreshOneModuleChanged)->Unit(benchmark::kMillisecond);

// The tree's current item moves from one rack to another.
void BM_HighlightMoves(benchmark::State& state) {
    BenchApplication();
    Fixture fixture;
    unsigned rack = 0;
    for (auto _ : state) {
        rack = (rack + 17) % RackCount;
        fixture.map.SetHighlight(MakeItemId(ItemKindRack, rack));
        fixture.map.repaint();
    }
}
BENCHMARK(BM_HighlightMoves)->Unit(benchmark::kMillisecond);

} // namespace
