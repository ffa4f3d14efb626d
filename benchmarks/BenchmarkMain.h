#pragma once

#include "core/platform/HeapRetention.h"

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

// Runs the benchmarks the command line names as the program itself runs:
// offscreen where there is no display, freed memory kept for the next result
// as at the program's start, one application object for the whole run.
// `finish` runs while the application object still exists (to free the
// fixture's forms and connections).
inline void runBenchmarks(int argc, char **argv, benchmark::BenchmarkReporter &reporter,
                          const std::function<void()> &finish)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RetainFreedHeap();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    finish();
}

} // namespace bench
