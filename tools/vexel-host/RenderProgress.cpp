/*
 * Prints a progress line for every tenth of a long run's frames passed since the last call.
 */
#include "RenderProgress.h"

#include <cstdio>

namespace vexel_host
{
void RenderProgress::Update (int64_t rendered, std::ostream& out)
{
    if (total <= 0 || (double) total / rate < longRunSeconds)
        return;
    // A loop, because one call may pass several tenths at once.
    while (shown < steps && rendered >= total * (shown + 1) / steps)
    {
        ++shown;
        char line[96];
        std::snprintf (line, sizeof (line), "vexel-host: rendered %.1f of %.1f seconds (%d%%)\n",
                       (double) (total * shown / steps) / rate, (double) total / rate, shown * 100 / steps);
        out << line << std::flush;
    }
}

} // namespace vexel_host
