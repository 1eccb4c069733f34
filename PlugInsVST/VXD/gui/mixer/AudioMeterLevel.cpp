/*
 * Turns dB levels into bar fractions that rise at once and fall tick by tick.
 */
#include "AudioMeterLevel.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
float AudioMeterLevel::Fraction (int8_t db) noexcept { return std::clamp (((float) db - floorDb) / rangeDb, 0.0f, 1.0f); }

bool AudioMeterLevel::SetLevelDb (int8_t db) noexcept
{
    const float x = Fraction (db);
    if (x <= level)
        return false;
    level = x;
    step = fallStep;
    // -30 dB fills 60 / 114 = 0.526 and gives 5; counting down through 0 allows six falls, enough
    // to empty the bar.
    holdTicks = (int) (x * 10.0f);
    return true;
}

bool AudioMeterLevel::Decay() noexcept
{
    const bool falling = holdTicks >= 0;
    --holdTicks;
    if (! falling)
        return false;
    level -= step;
    if (level < 0.0f)
    {
        level = 0.0f;
        holdTicks = -1;
    }
    return true;
}

} // namespace NORVELL_VEXEL
