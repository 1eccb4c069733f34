/*
 * Samples the whole process's resource counters through getrusage and prints them as one key=value
 * line behind a point's name.
 */
#include "ProcessUsage.h"

#include <cstdio>

#include <sys/resource.h>

namespace vexel_host
{
ProcessUsage ProcessUsage::Now() noexcept
{
    ProcessUsage usage;
    rusage self {};
    // On failure the record goes back with its defaults: zeros, and taken still false.
    if (getrusage (RUSAGE_SELF, &self) != 0)
        return usage;
    // User plus system time, microseconds scaled to seconds: 1 s and 500000 us give 1.5.
    usage.cpuSeconds = (double) self.ru_utime.tv_sec + (double) self.ru_utime.tv_usec * 1e-6
                     + (double) self.ru_stime.tv_sec + (double) self.ru_stime.tv_usec * 1e-6;
    usage.peakResidentBytes = (int64_t) self.ru_maxrss * 1024; // kilobytes on Linux
    usage.contextSwitches = (int64_t) self.ru_nvcsw + (int64_t) self.ru_nivcsw;
    usage.taken = true;
    return usage;
}

void ProcessUsage::Print (std::ostream& out, const std::string& point) const
{
    char text[160];
    std::snprintf (text, sizeof (text), "cpu-seconds=%.6f peak-rss-bytes=%lld context-switches=%lld", cpuSeconds,
                   (long long) peakResidentBytes, (long long) contextSwitches);
    out << "usage point=" << point << " " << text << std::endl;
}

} // namespace vexel_host
