// Loading a BT module template as a project check does for each of up to
// 1008 modules: the largest shipped template, and the smallest, into one
// reused record.

#include "TemplateLoader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void LoadRepeatedly(benchmark::State& state, const char* name) {
    auto tpl = std::make_unique<BtModTemplate>();
    for (auto _ : state) {
        std::string error = LoadBtModTemplate(SHIPPED_TEMPLATES_DIR, name, *tpl);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(tpl->BtrLen);
    }
}

void BM_LoadLargestShippedTemplate(benchmark::State& state) {
    LoadRepeatedly(state, "AI8-VI");
}
BENCHMARK(BM_LoadLargestShippedTemplate)->Unit(benchmark::kMicrosecond);

void BM_LoadSmallestShippedTemplate(benchmark::State& state) {
    LoadRepeatedly(state, "BT-MODULE");
}
BENCHMARK(BM_LoadSmallestShippedTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
