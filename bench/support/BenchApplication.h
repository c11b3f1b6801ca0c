#pragma once
// The one QApplication of a benchmark of the windows, made on first use. It
// draws offscreen unless QT_QPA_PLATFORM names a platform, so that a
// benchmark measures the same work with or without a display.

#include <QApplication>

QApplication& BenchApplication();
