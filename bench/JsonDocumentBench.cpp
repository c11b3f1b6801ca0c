// The document of corvane-cli tree --json for the largest project (63
// racks, 1,008 BT modules), built and freed as the command builds it before
// writing and frees it after: the part of the command that is ours rather
// than the JSON library's serializer.

#include "BlockMapping.h"
#include "LargestProject.h"
#include "ProjectJson.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TreeJsonOfTheLargestProject(benchmark::State& state) {
    auto model = LargestProject();
    ComputeBlocksInUse(*model);
    std::size_t racks = 0;
    for (auto _ : state) {
        const Json tree = TreeJson(*model);
        racks = tree["racks"].size();
        benchmark::DoNotOptimize(racks);
    }
    state.counters["racks"] = static_cast<double>(racks);
}
BENCHMARK(BM_TreeJsonOfTheLargestProject)->Unit(benchmark::kMillisecond);

} // namespace
