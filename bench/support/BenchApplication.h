#pragma once
// The one QApplication of a benchmark of the windows. The benchmark's main()
// (BenchApplication.cpp, instead of Google Benchmark's) makes it before the
// benchmarks run and ends it when they are done, before Qt's own globals go:
// an application that outlived them crashed the program at its exit. It
// draws offscreen unless QT_QPA_PLATFORM names a platform, so that a
// benchmark measures the same work with or without a display.

#include <QApplication>

QApplication& BenchApplication();
