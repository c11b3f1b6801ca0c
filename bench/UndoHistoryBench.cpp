// The undo history on the largest project: every rack in four partial racks,
// a BT module in every slot with 64 configuration words, everything mapped.
// Goals: at least 100 steps kept within the 64 MB budget even when every step
// changes the whole project; undo and redo each well under 50 ms (the tree
// that follows them is measured in CorvaneUndoBench); recording a command
// that changed nothing, which every command pays, far below a millisecond.
//
// Steps: "typical" clears one BT module's mapping or maps it again; "whole"
// swaps the largest project for another one as large (every type, word and
// place different), as an upload over it does; "cleared" swaps it for the
// empty project, as a failed upload or New does.

#include "Addressing.h"
#include "BlockMapping.h"
#include "ChangeNotifications.h"
#include "Prompter.h"
#include "RackEditing.h"
#include "UndoHistory.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace {

class YesPrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        return MsgAnswer::Yes;
    }
};

// variant 0 and 1 differ in every type, length, word and so every place.
std::unique_ptr<RioConfigModel> LargestProject(unsigned variant) {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    NullNotifications none;
    std::snprintf(model->Cfg.TelvaName, sizeof model->Cfg.TelvaName, "Largest %u", variant);
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        for (unsigned group = 0; group < 4; ++group) {
            AddRack(*model, rack, group, group, none);
        }
    }
    std::mt19937 random(variant + 1);
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        BtModRec& rec = model->Cfg.BtMod[bt];
        std::snprintf(rec.Type, sizeof rec.Type, variant == 0 ? "AI8-VI" : "CTR2-HS");
        // As long as the blocks allow: 1008 modules of 3 words and the racks.
        rec.BtrLen = variant == 0 ? 1 : 0;
        rec.BtwLen = variant == 0 ? 0 : 1;
        rec.Mode = BtModeAuto;
        rec.CfgLen = CfgWordsPerModule;
        rec.BtrTme = static_cast<std::uint16_t>(100 + variant);
        rec.BtFlags = BtFlagPresent;
        for (std::uint16_t& word : model->CfgDataTbl[bt]) {
            word = static_cast<std::uint16_t>(random());
        }
    }
    if (!MapAllUnassigned(*model, none).empty()) {
        std::abort();
    }
    return model;
}

// A history holding one step that changes `kind` ("typical", "whole",
// "cleared") of the largest project, the project standing after it.
struct OneStep {
    explicit OneStep(const char* kind) : model(LargestProject(0)) {
        history.Reset(*model, point);
        Change(kind, *model);
        history.Record(kind, *model, point, true);
    }
    static void Change(const std::string& kind, RioConfigModel& model) {
        NullNotifications none;
        YesPrompter yes;
        if (kind == "typical") {
            ClearBtModMap(model, BtIndex(31, 4, 1), yes, none);
        } else if (kind == "whole") {
            model = *LargestProject(1);
        } else {
            ClearModel(model, nullptr);
        }
    }
    std::unique_ptr<RioConfigModel> model;
    UndoHistory history;
    UndoPoint point;
};

void BM_Undo(benchmark::State& state, const char* kind) {
    OneStep step(kind);
    for (auto _ : state) {
        step.history.Undo(*step.model, step.point);
        state.PauseTiming();
        step.history.Redo(*step.model, step.point);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_Undo, typical, "typical")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Undo, whole, "whole")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Undo, cleared, "cleared")->Unit(benchmark::kMicrosecond);

void BM_Redo(benchmark::State& state, const char* kind) {
    OneStep step(kind);
    step.history.Undo(*step.model, step.point);
    for (auto _ : state) {
        step.history.Redo(*step.model, step.point);
        state.PauseTiming();
        step.history.Undo(*step.model, step.point);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_Redo, typical, "typical")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Redo, whole, "whole")->Unit(benchmark::kMicrosecond);

// What every command pays when it changed nothing: the search for changes.
void BM_RecordNothingChanged(benchmark::State& state) {
    OneStep step("typical");
    for (auto _ : state) {
        benchmark::DoNotOptimize(step.history.Record("x", *step.model, step.point, true));
    }
}
BENCHMARK(BM_RecordNothingChanged)->Unit(benchmark::kMicrosecond);

// Recording a step of each kind: the search and the encoding of the changes.
void BM_RecordStep(benchmark::State& state, const char* kind) {
    auto before = LargestProject(0);
    auto after = std::make_unique<RioConfigModel>(*before);
    OneStep::Change(kind, *after);
    UndoHistory history;
    UndoPoint point;
    history.Reset(*before, point);
    bool forward = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (history.StepCount() > 50) {
            history.Reset(forward ? *before : *after, point);
        }
        state.ResumeTiming();
        history.Record("x", forward ? *after : *before, point, true);
        forward = !forward;
    }
}
BENCHMARK_CAPTURE(BM_RecordStep, typical, "typical")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RecordStep, whole, "whole")->Unit(benchmark::kMicrosecond);

// 200 steps back and forth under the 64 MB budget: memory per step, and how
// many steps the budget keeps (at least 100 wanted).
void BM_MemoryPerStep(benchmark::State& state, const char* kind) {
    auto first = LargestProject(0);
    auto second = std::make_unique<RioConfigModel>(*first);
    OneStep::Change(kind, *second);
    std::size_t kept = 0;
    double perStep = 0;
    double total = 0;
    for (auto _ : state) {
        UndoHistory history;
        UndoPoint point;
        history.Reset(*first, point);
        const std::size_t empty = history.MemoryBytes();
        for (unsigned i = 0; i < 200; ++i) {
            history.Record("Step", i % 2 == 0 ? *second : *first, point, true);
        }
        kept = history.StepCount();
        total = double(history.MemoryBytes());
        perStep = (total - double(empty)) / double(kept);
    }
    state.counters["bytes_per_step"] = perStep;
    state.counters["steps_kept"] = double(kept);
    state.counters["history_MB"] = total / (1024.0 * 1024.0);
    if (kept < 100) {
        state.SkipWithError("fewer than 100 steps kept within the budget");
    }
}
BENCHMARK_CAPTURE(BM_MemoryPerStep, typical, "typical")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryPerStep, whole, "whole")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryPerStep, cleared, "cleared")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
