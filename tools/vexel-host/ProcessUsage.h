#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace vexel_host
{
/** What the whole process has used so far, as the system counts it: CPU
    time of all its threads, its peak resident size and its context switches.
    The host samples it at the points of a run (--usage) so that a benchmark
    can read start-up, render cost and memory from the process itself. */
struct ProcessUsage
{
    double cpuSeconds = 0.0;
    int64_t peakResidentBytes = 0;
    int64_t contextSwitches = 0;
    bool taken = false;

    /** The process's usage now; any thread may call it. */
    static ProcessUsage Now() noexcept;

    /** "usage point=NAME cpu-seconds=... peak-rss-bytes=... context-switches=...". */
    void Print (std::ostream& out, const std::string& point) const;
};

} // namespace vexel_host
