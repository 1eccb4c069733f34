#pragma once

// The figures the plug-in is held to, each beside its target: the console
// reporter of `./run bench` collects the runs as they finish and prints this
// table at the end (rows whose benchmarks were filtered out are left out).

#include <benchmark/benchmark.h>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace vexel_bench
{
class TargetTable : public benchmark::ConsoleReporter
{
public:
    /** One figure: a counter of a run, or (counter empty) its real time per iteration. */
    struct Row
    {
        std::string figure;
        std::string run;
        std::string counter;
        std::string unit;
        double target;    // at most this; 0: no number to meet
        std::string targetText;
    };

    /** Colours only on a terminal, tables of counters as the default reporter prints them. */
    TargetTable();

    static const std::vector<Row>& Rows();

    void ReportRuns (const std::vector<Run>& runs) override;

    /** The table of the figures measured; false when a row with a target missed it. */
    bool PrintTable (std::ostream& out) const;

private:
    struct Measured
    {
        double realTime = 0.0;   // in the run's own unit
        benchmark::TimeUnit unit = benchmark::kNanosecond;
        std::map<std::string, double> counters;
    };

    std::map<std::string, Measured> measured;
};

} // namespace vexel_bench
