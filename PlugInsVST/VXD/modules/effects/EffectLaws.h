#pragma once

#include <cstddef>

namespace NORVELL_VEXEL
{
/** Value laws several effect handlers share. */
class EffectLaws
{
public:
    /** Tempo-synced code of the modulation rates: -15 below 1/16, one more per
        sixteenth up to -2 below 14/16, then 1 below 15/16 and 2 from there. */
    static float RateSyncCode (float x) noexcept;

    /** Tempo-synced length of the delay times (in beats): 32 at or below 0,
        then per sixteenth 16, 12, 8, 6, 4, 3, 8/3, 2, 1.5, 4/3, 1, 0.75, 2/3,
        0.5, 1/3, and 0.25 from 15/16 up. */
    static float DelaySyncedValue (float x) noexcept;

    /** TableLookup over a constant table. */
    template <size_t N>
    static float Lookup (float x, const float (&table)[N]) noexcept
    {
        return Lookup (x, table, (int) N);
    }
    static float Lookup (float x, const float* table, int count) noexcept;

    /** 10^(decibels / 20). */
    static float DecibelsToGain (float decibels) noexcept;

    EffectLaws() = delete;
};

} // namespace NORVELL_VEXEL
