#pragma once

namespace NORVELL_VEXEL
{
/** The rate of a tempo-synced modulation: a sync value s of 1 or more is s
    cycles per beat, a negative one one cycle per |s| beats (0 gives none). */
inline float TempoSyncRate (float tempo, float s) noexcept
{
    if (s >= 1.0f)
        return tempo / 60.0f * s;
    if (s < 0.0f)
        return tempo / (60.0f * -s);
    return 0.0f;
}

} // namespace NORVELL_VEXEL
