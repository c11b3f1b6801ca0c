/*
 * Runs the benchmarks inside a QApplication on main's stack, so it exists before any benchmark and
 * is destroyed after they all finish.
 */
#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

QApplication& BenchApplication() {
    return *qApp;
}

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        // Set only when unset, so a platform named in the environment is kept.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Qt reads no option of the benchmark's command line.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
