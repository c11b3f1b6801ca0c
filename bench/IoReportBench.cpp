// The I/O report of the largest project of shipped types (63 racks, 1,008
// BT modules of four types, 2,583 rows): collecting it from the project and
// its templates, and writing it as an HTML page and as CSV. The templates
// are in the cache already, as in every run after the project's own check.

#include "IoReport.h"
#include "LargestProject.h"
#include "Prompter.h"
#include "TemplateCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Every shipped template loads: any question is a broken benchmark.
class NoQuestions : public Prompter {
  public:
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons,
                  MsgIcon) override {
        std::fprintf(stderr, "unexpected question: %s: %s\n", caption.c_str(), text.c_str());
        std::exit(1);
    }
};

struct Fixture {
    std::unique_ptr<RioConfigModel> Model = LargestProjectOfShippedTypes(SHIPPED_TEMPLATES_DIR);
    AliasNaming Naming{"RIO_", "NoName"};
    TemplateCache Templates{TemplateFreshness::OncePerRun};
    NoQuestions Prompt;

    IoReport Build() {
        return BuildIoReport(*Model, Naming, SHIPPED_TEMPLATES_DIR, Templates, Prompt);
    }
};

void BM_BuildIoReport_Largest(benchmark::State& state) {
    Fixture f;
    f.Build();
    for (auto _ : state) {
        IoReport report = f.Build();
        benchmark::DoNotOptimize(report.Items.data());
    }
}
BENCHMARK(BM_BuildIoReport_Largest)->Unit(benchmark::kMillisecond);

void WriteReport(benchmark::State& state, ReportFormat format) {
    Fixture f;
    const IoReport report = f.Build();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = IoReportText(report, format);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_IoReportHtml_Largest(benchmark::State& state) {
    WriteReport(state, ReportFormat::Html);
}
BENCHMARK(BM_IoReportHtml_Largest)->Unit(benchmark::kMillisecond);

void BM_IoReportCsv_Largest(benchmark::State& state) {
    WriteReport(state, ReportFormat::Csv);
}
BENCHMARK(BM_IoReportCsv_Largest)->Unit(benchmark::kMillisecond);

} // namespace
