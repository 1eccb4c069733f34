/*
 * Gathers benchmark results while the normal console output goes on, then sets them beside fixed
 * targets. ReportRuns files the time and counters of each successful run under its full benchmark
 * name. PrintTable walks the rows in their fixed order and looks each one up by that name, so it
 * has to be called after the runs have been reported. A row takes its value either from a named
 * counter or, if it names none, from the run's time converted to the row's unit.
 */
#include "TargetTable.h"

#include "EffectKindBench.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"

#include <cstdio>
#include <ostream>

#include <unistd.h>

namespace vexel_bench
{
namespace
{
// Brings a time to microseconds whatever unit its benchmark reports in: 5000 ns gives 5, 2 ms
// gives 2000.
double Microseconds (double time, benchmark::TimeUnit unit)
{
    switch (unit)
    {
        case benchmark::kNanosecond: return time / 1e3;
        case benchmark::kMicrosecond: return time;
        case benchmark::kMillisecond: return time * 1e3;
        case benchmark::kSecond: return time * 1e6;
    }
    return time;
}
} // namespace

TargetTable::TargetTable()
    : benchmark::ConsoleReporter (isatty (STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular)
{
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<TargetTable::Row>& TargetTable::Rows()
{
    // The block rows give microseconds per 32-frame block; the state rows milliseconds.
    static const std::vector<Row> rows = []
    {
        // The second text must equal the reported name exactly, arguments and suffixes such as
        // "/iterations:1" included. After a change to a benchmark's name, arguments or iteration
        // count, its row drops out of the table without a message.
        std::vector<Row> table = {
            { "peak resident memory, one instance", "VexelHostRendersTheGroove/iterations:1", "peakRssMiB", "MiB", 160.0, "<= 160" },
            { "each further instance", "VexelHostFourInstances/iterations:1", "furtherInstanceMiB", "MiB", 90.0, "<= 90" },
            { "start-up, library load to first block (CPU)", "VexelHostRendersTheGroove/iterations:1", "startupCpuSeconds", "s", 0.15, "<= 0.15" },
            { "later start, library load to first block (CPU)", "VexelHostRendersTheGroove/iterations:1", "laterStartupCpuSeconds", "s", 0.15,
              "<= 0.15" },
            { "offline render of the groove, CPU per second of audio", "VexelHostRendersTheGroove/iterations:1", "cpuMsPerAudioSecond", "ms",
              15.0, "<= 15" },
            { "factory song \"Analog Heat\", CPU per second of audio", "VexelHostSongAgainstTheGroove/iterations:1", "songCpuMsPerAudioSecond",
              "ms", 25.0, "<= 25" },
            { "  the groove beside it, CPU per second of audio", "VexelHostSongAgainstTheGroove/iterations:1", "grooveCpuMsPerAudioSecond",
              "ms", 15.0, "<= 15" },
            { "  song over groove, median of paired runs", "VexelHostSongAgainstTheGroove/iterations:1", "songOverGroove", "x", 0.0, "paired" },
            { "context switches per second of audio", "VexelHostRendersTheGroove/iterations:1", "switchesPerAudioSecond", "/s", 0.0,
              "work queued only" },
            { "16 voices of the factory kit, one block, 44.1 kHz", "DrumKernelBlockWith16VoicesOfTheFactoryKit/44100", "", "us", 20.0, "<= 20" },
            { "16 voices of the factory kit, one block, 96 kHz", "DrumKernelBlockWith16VoicesOfTheFactoryKit/96000", "", "us", 20.0, "<= 20" },
            { "no voice sounding, one block, 44.1 kHz", "DrumKernelIdleBlock/44100", "", "us", 1.5, "<= 1.5" },
            { "no voice sounding, one block, 96 kHz", "DrumKernelIdleBlock/96000", "", "us", 1.5, "<= 1.5" },
        };
        // Every kind an effect slot offers, one block in its slot.
        for (const int kind : EffectKindBench::Kinds())
        {
            const bool plate = kind == NORVELL_VEXEL::ModuleKinds::plateReverb;
            // The number decides whether the row is met and the text is only printed, so both have
            // to change together.
            table.push_back ({ std::string ("effect ") + NORVELL_VEXEL::ModuleKindTable::GetName (kind) + ", one block",
                               "BM_EffectKindBlock/" + std::to_string (kind), "", "us", plate ? 3.0 : 4.0, plate ? "<= 3" : "<= 4" });
        }
        const std::vector<Row> storage = {
            { "state save, the start project", "ProcessorStateSave/0", "", "ms", 60.0, "<= 60" },
            { "state save, a factory project and its patterns", "ProcessorStateSave/1", "", "ms", 60.0, "<= 60" },
            { "state save, the first after a project's load", "ProcessorStateSaveAfterLoad", "", "ms", 60.0, "<= 60" },
            { "state restore, the start project", "ProcessorStateRestore/0", "", "ms", 30.0, "<= 30" },
            { "state restore, a factory project and its patterns", "ProcessorStateRestore/1", "", "ms", 30.0, "<= 30" },
            { "pattern store in a state: write", "BM_PatternStoreWriteVersion7", "", "ms", 0.0, "linear" },
            { "editor: open call to first painted frame", "EditorOpenToFirstPaint/iterations:5", "", "ms", 250.0, "<= 250" },
            { "editor open, transport stopped, CPU of one core", "EditorIdleCpu/iterations:1", "editorCpuPercent", "%", 2.0, "<= 2" },
            { "library cover flow at rest, CPU of one core", "CoverFlowAtRestCpu/iterations:1", "coverFlowCpuPercent", "%", 2.0, "<= 2" },
            { "pattern store in a state: read", "BM_PatternStoreReadVersion7", "", "ms", 0.0, "linear" },
        };
        // Appended last so that these rows print below the effects.
        table.insert (table.end(), storage.begin(), storage.end());
        return table;
    }();
    return rows;
}

void TargetTable::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);
    for (const Run& run : runs)
    {
        // A failed run has no usable figures, and aggregates such as means or medians are not
        // single measurements, so neither is stored.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        // If the same name is reported again, as with repetitions, the later time and counters
        // replace the earlier ones.
        Measured& m = measured[run.benchmark_name()];
        // This is the time per iteration, already scaled to the run's own unit, so the unit has to
        // be stored with it.
        m.realTime = run.GetAdjustedRealTime();
        m.unit = run.time_unit;
        for (const auto& [name, counter] : run.counters)
            m.counters[name] = counter.value;
    }
}

bool TargetTable::PrintTable (std::ostream& out) const
{
    // Rows that were not measured are skipped and leave this untouched, so a run without any
    // matching benchmark returns true.
    bool allMet = true;
    bool header = false;
    for (const Row& row : Rows())
    {
        const auto found = measured.find (row.run);
        if (found == measured.end())
            continue;
        const Measured& m = found->second;
        double value = 0.0;
        if (! row.counter.empty())
        {
            const auto counter = m.counters.find (row.counter);
            // The run exists but did not set this counter: the row is left out, not counted as a
            // miss.
            if (counter == m.counters.end())
                continue;
            value = counter->second;
        }
        else
        {
            // Goes through microseconds: a run of 38 ms becomes 38000 and, for a row in ms, 38
            // again. Any other unit text is taken as microseconds, so a row without a counter must
            // use "us" or "ms".
            const double us = Microseconds (m.realTime, m.unit);
            value = row.unit == "ms" ? us / 1e3 : us;
        }
        // A target of 0 can't be missed. The comparison uses the unrounded value: 20.0004 against
        // 20 prints as 20.000 and still reads NOT MET.
        const bool met = row.target <= 0.0 || value <= row.target;
        allMet = allMet && met;
        // The heading waits for the first row that has a value, so nothing is printed when no
        // figure was measured.
        if (! header)
        {
            out << "\nFigure                                                  measured        target       \n"
                   "------------------------------------------------------------------------------------------\n";
            header = true;
        }
        char line[200];
        // The widths match the heading above and need to change with it. snprintf cuts a line at
        // 199 characters and so cannot overrun the buffer.
        std::snprintf (line, sizeof (line), "%-54s %10.3f %-4s %-17s %s\n", row.figure.c_str(), value, row.unit.c_str(), row.targetText.c_str(),
                       row.target <= 0.0 ? "" : met ? "met" : "NOT MET");
        out << line;
    }
    return allMet;
}

} // namespace vexel_bench
