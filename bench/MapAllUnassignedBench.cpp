// MapAllUnassigned on the largest project: every rack whole, a BT module in
// every slot with lengths varied so that the blocks end up nearly full and
// many modules fail to fit (the scan then runs through every block).

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "RackEditing.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<RioConfigModel> LargestProject() {
    auto model = std::make_unique<RioConfigModel>();
    NullNotifications quiet;
    ClearModel(*model, nullptr);
    for (unsigned r = 0; r < RackCount; ++r) {
        (void)AddRack(*model, r, 0, 3, quiet);
    }
    for (unsigned i = 0; i < BtCount; ++i) {
        BtModRec& rec = model->Cfg.BtMod[i];
        std::strcpy(rec.Type, "BT-MODULE");
        // 0..7 words mostly, with a long module now and then: 15 blocks of 250
        // words then hold only part of the 1008 modules.
        rec.BtrLen = static_cast<std::uint8_t>(i % 13 == 0 ? 64 : (i * 7) % 8);
        rec.BtwLen = static_cast<std::uint8_t>(i % 11 == 0 ? 60 : (i * 5) % 6);
        rec.BtFlags = BtFlagPresent;
    }
    return model;
}

// The plain scan: every start offset of every block, every word of the range.
bool PlainFirstFit(RioConfigModel& m, Dir dir, unsigned length, BlockPlace& place) {
    for (unsigned b = 0; b < BlockCount; ++b) {
        for (unsigned ofs = 0; ofs + length <= BlockWords(dir); ++ofs) {
            if (IsRangeFree(m, dir, length, b, ofs)) {
                MarkRange(m, dir, length, b, ofs);
                place = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(ofs)};
                return true;
            }
        }
    }
    return false;
}

void PlainMapAll(RioConfigModel& m) {
    BlockPlace p;
    for (unsigned r = 0; r < RackCount; ++r) {
        if (PlainFirstFit(m, Dir::Input, RackWords, p)) {
            m.Cfg.RackMapTbl[r].InpBlk = p.Block;
            m.Cfg.RackMapTbl[r].InpOfs = p.Offset;
        }
        if (PlainFirstFit(m, Dir::Output, RackWords, p)) {
            m.Cfg.RackMapTbl[r].OutBlk = p.Block;
            m.Cfg.RackMapTbl[r].OutOfs = p.Offset;
        }
    }
    for (unsigned i = 0; i < BtCount; ++i) {
        if (!PlainFirstFit(m, Dir::Input, BtInpLen(m.Cfg.BtMod[i]), p)) {
            return;
        }
        m.Cfg.BtMapTbl[i].InpBlk = p.Block;
        m.Cfg.BtMapTbl[i].InpOfs = p.Offset;
    }
}

void BM_MapAllUnassigned_Largest(benchmark::State& state) {
    auto empty = LargestProject();
    auto model = std::make_unique<RioConfigModel>();
    NullNotifications quiet;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(model.get(), empty.get(), sizeof *model);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MapAllUnassigned(*model, quiet));
    }

    // The result must be the plain scan's: same places for everything placed
    // before the first failure.
    auto plain = LargestProject();
    PlainMapAll(*plain);
    if (std::memcmp(plain->Cfg.RackMapTbl, model->Cfg.RackMapTbl, sizeof plain->Cfg.RackMapTbl) ||
        std::memcmp(plain->InpUsed, model->InpUsed, sizeof plain->InpUsed)) {
        state.SkipWithError("placement differs from the plain first-fit scan");
    }
    for (unsigned i = 0; i < BtCount; ++i) {
        if (plain->Cfg.BtMapTbl[i].InpBlk != model->Cfg.BtMapTbl[i].InpBlk ||
            (plain->Cfg.BtMapTbl[i].InpBlk != NotMapped &&
             plain->Cfg.BtMapTbl[i].InpOfs != model->Cfg.BtMapTbl[i].InpOfs)) {
            state.SkipWithError("BT placement differs from the plain first-fit scan");
            break;
        }
    }
}
BENCHMARK(BM_MapAllUnassigned_Largest)->Unit(benchmark::kMillisecond);

void BM_PlainFirstFit_Largest(benchmark::State& state) {
    auto empty = LargestProject();
    auto model = std::make_unique<RioConfigModel>();
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(model.get(), empty.get(), sizeof *model);
        state.ResumeTiming();
        PlainMapAll(*model);
    }
}
BENCHMARK(BM_PlainFirstFit_Largest)->Unit(benchmark::kMillisecond);

} // namespace
