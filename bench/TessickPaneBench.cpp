// Tessick's panes: a repaint of a whole pane from its grid, and a reading
// that changes every value of both panes (the first one after the start).
// Goals: a whole-pane repaint under 5 ms, the first reading drawn under 10 ms.

#include "BenchApplication.h"
#include "BtScreen.h"
#include "CBrmTextView.h"
#include "GlobScreen.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>

namespace {
GlobalDiagRecord Busy(std::uint16_t seed) {
    GlobalDiagRecord r;
    std::memset(&r, 0, sizeof r);
    r.Tx = r.RxGood = r.RxTout = r.RxBadCrc = r.RxNoise = seed;
    r.RxAbort = r.PrtclErr = r.PrtclMsk = r.UpdAvg = r.UpdMin = r.UpdMax = seed;
    for (auto& word : r.RackStatusBits) {
        word = 0x5A5A5A5Au ^ seed;
    }
    for (auto& rack : r.Rack) {
        rack.BtrBits = static_cast<std::uint16_t>(0x1234 ^ seed);
        rack.BtwBits = static_cast<std::uint16_t>(0x8421 ^ seed);
    }
    return r;
}

void BM_WholePaneRepaint(benchmark::State& state) {
    BenchApplication();
    CBrmTextView view;
    PutBtStaticText(view);
    GlobalDiagRecord blank;
    std::memset(&blank, 0xFF, sizeof blank);
    PutBtActivity(view, Busy(1), blank);
    view.SizeScrollArea();
    view.resize(view.ScrollSize() + QSize(4, 4));
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_WholePaneRepaint)->Unit(benchmark::kMillisecond);

void BM_ReadingThatChangesEverything(benchmark::State& state) {
    BenchApplication();
    CBrmTextView glob;
    CBrmTextView bt;
    PutGlobStaticText(glob);
    PutBtStaticText(bt);
    for (CBrmTextView* view : {&glob, &bt}) {
        view->SizeScrollArea();
        view->resize(view->ScrollSize() + QSize(4, 4));
        view->show();
    }
    QApplication::processEvents();
    GlobalDiagRecord prev = Busy(0);
    std::uint16_t seed = 1;
    for (auto _ : state) {
        const GlobalDiagRecord cur = Busy(seed++);
        PutGlobalDiag(glob, cur, prev);
        PutBtActivity(bt, cur, prev);
        QApplication::processEvents();
        prev = cur;
    }
}
BENCHMARK(BM_ReadingThatChangesEverything)->Unit(benchmark::kMillisecond);
} // namespace
