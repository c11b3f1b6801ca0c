// Comparing the largest project (every rack in four partial racks, a BT
// module of a shipped type in every slot, in Auto mode with its
// configuration words, everything mapped) with itself, and with a copy in
// which every BT module differs: an update time and a configuration word,
// so that every module's parameters are decoded from its template. Goal:
// under 10 ms each.

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "ModelComparison.h"
#include "RackEditing.h"
#include "TemplateCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct ShippedType {
    const char* Name;
    unsigned CfgLen;
};

// Every shipped type but the generic one, which has no parameters.
constexpr ShippedType Types[] = {{"AI8-VI", 21}, {"AO4-VI", 10}, {"TC8", 3}, {"CTR2-HS", 6}};

std::unique_ptr<RioConfigModel> LargestProject() {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    NullNotifications none;
    std::strcpy(model->Cfg.TelvaName, "Largest");
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        for (unsigned group = 0; group < 4; ++group) {
            AddRack(*model, rack, group, group, none);
        }
    }
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        const ShippedType& type = Types[bt % std::size(Types)];
        BtModRec& rec = model->Cfg.BtMod[bt];
        std::snprintf(rec.Type, sizeof rec.Type, "%s", type.Name);
        rec.BtrLen = 1; // small, so that everything maps
        rec.BtwLen = 1;
        rec.CfgLen = static_cast<std::uint8_t>(type.CfgLen);
        rec.Mode = BtModeAuto;
        rec.BtrTme = 100;
        rec.BtFlags = BtFlagPresent;
    }
    if (!MapAllUnassigned(*model, none).empty()) {
        std::fprintf(stderr, "the largest project does not map\n");
        std::exit(1);
    }
    return model;
}

void Compare(benchmark::State& state, const RioConfigModel& a, const RioConfigModel& b) {
    TemplateCache templates{TemplateFreshness::EveryLookup};
    std::size_t differences = 0;
    for (auto _ : state) {
        const ModelDifferences list = CompareModels(a, b, SHIPPED_TEMPLATES_DIR, templates);
        differences = list.size();
        benchmark::DoNotOptimize(differences);
    }
    state.counters["differences"] = static_cast<double>(differences);
}

void BM_CompareLargestWithItself(benchmark::State& state) {
    auto model = LargestProject();
    auto copy = std::make_unique<RioConfigModel>(*model);
    Compare(state, *model, *copy);
}
BENCHMARK(BM_CompareLargestWithItself)->Unit(benchmark::kMillisecond);

void BM_CompareLargestWithEveryBtModuleChanged(benchmark::State& state) {
    auto model = LargestProject();
    auto changed = std::make_unique<RioConfigModel>(*model);
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        changed->Cfg.BtMod[bt].BtrTme = 200;
        changed->CfgDataTbl[bt][0] = 0xFFFF;
    }
    Compare(state, *model, *changed);
}
BENCHMARK(BM_CompareLargestWithEveryBtModuleChanged)->Unit(benchmark::kMillisecond);

} // namespace
