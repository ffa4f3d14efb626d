#pragma once

#include "core/platform/HeapRetention.h"

#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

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

// The console report, keeping the counters of each run that measured.
class CountersReporter : public benchmark::ConsoleReporter
{
public:
    struct Summary
    {
        std::string name;
        std::map<std::string, double> counters;
        double counter(const char *counterName) const
        {
            const auto it = counters.find(counterName);
            return it == counters.end() ? 0.0 : it->second;
        }
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            failed = failed || run.error_occurred;
            if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
                continue;
            Summary summary{run.benchmark_name(), {}};
            for (const auto &[counterName, value] : run.counters)
                summary.counters[counterName] = double(value);
            summaries.push_back(summary);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::vector<Summary> summaries;
    // Whether a benchmark could not run (and so measured nothing).
    bool failed = false;
};

} // namespace bench
