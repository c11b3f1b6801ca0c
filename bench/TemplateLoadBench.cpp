// BT module templates as the passes over a project use them: one file read
// and parsed (the largest shipped template, and the smallest), a project
// check of 1008 modules of four types through the cache, as corvane-cli
// looks up (the file read once) and as Corvane does (the file's identity
// checked at every lookup), and the memory twenty templates hold.

#include "LargestProject.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"
#include "TemplateCache.h"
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

class NoAnswers : public Prompter {
  public:
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        return MsgAnswer::Abort;
    }
};

void CheckLargestProject(benchmark::State& state, TemplateFreshness freshness) {
    auto model = LargestProjectOfShippedTypes(SHIPPED_TEMPLATES_DIR);
    TemplateCache templates{freshness};
    NoAnswers prompter;
    for (auto _ : state) {
        if (CheckProjectTemplates(*model, SHIPPED_TEMPLATES_DIR, templates, prompter) !=
            TemplateCheckResult::Completed) {
            state.SkipWithError("a template did not load");
            break;
        }
    }
    state.counters["templates_read"] = static_cast<double>(templates.Size());
}

void BM_CheckLargestProjectReadOnce(benchmark::State& state) {
    CheckLargestProject(state, TemplateFreshness::OncePerRun);
}
BENCHMARK(BM_CheckLargestProjectReadOnce)->Unit(benchmark::kMillisecond);

void BM_CheckLargestProjectCheckingEachFile(benchmark::State& state) {
    CheckLargestProject(state, TemplateFreshness::EveryLookup);
}
BENCHMARK(BM_CheckLargestProjectCheckingEachFile)->Unit(benchmark::kMillisecond);

// What a template holds on the heap and in its record.
std::size_t TemplateBytes(const BtModTemplate& tpl) {
    std::size_t bytes = sizeof tpl + tpl.Parms.capacity() * sizeof(BtModParm);
    for (const BtModParm& parm : tpl.Parms) {
        bytes += parm.Choices.capacity() * sizeof(ParmSelect);
    }
    return bytes;
}

// Twenty types of the largest shipped template's size, as a plant's many
// types would be held at once.
void BM_TwentyTemplatesHeld(benchmark::State& state) {
    auto tpl = std::make_unique<BtModTemplate>();
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (!LoadBtModTemplate(SHIPPED_TEMPLATES_DIR, "AI8-VI", *tpl).empty()) {
            state.SkipWithError("AI8-VI did not load");
            break;
        }
        bytes = 20 * TemplateBytes(*tpl);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_for_20"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TwentyTemplatesHeld)->Unit(benchmark::kMicrosecond);

} // namespace
