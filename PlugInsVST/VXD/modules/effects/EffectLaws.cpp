/*
 * Maps a normalised knob position to tempo-sync codes, delay lengths, table values and gains. Both
 * sync laws first reduce the position to one of sixteen steps.
 */
#include "EffectLaws.h"

#include "VXD/modules/curves/ParameterCurves.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int sixteenths = 16;

/** The sixteenth of the range x falls in: 0 below 1/16, 15 from 15/16 on. */
int Sixteenth (float x) noexcept
{
    // The negated test also catches NaN, which must not reach the integer cast.
    if (! (x > 0.0f))
        return 0;
    const float scaled = x * (float) sixteenths;
    // Clamping before the cast keeps x = 1, scaled to 16, on the last step.
    return scaled >= (float) (sixteenths - 1) ? sixteenths - 1 : (int) scaled;
}

constexpr float delaySyncedValues[sixteenths] {
    16.0f, 12.0f, 8.0f, 6.0f, 4.0f, 3.0f, 8.0f / 3.0f, 2.0f, 1.5f, 4.0f / 3.0f, 1.0f, 0.75f, 2.0f / 3.0f, 0.5f, 1.0f / 3.0f,
    0.25f };
} // namespace

float EffectLaws::RateSyncCode (float x) noexcept
{
    const int s = Sixteenth (x);
    if (s <= 13)
        return (float) (s - 15);
    return s == 14 ? 1.0f : 2.0f;
}

float EffectLaws::DelaySyncedValue (float x) noexcept
{
    if (! (x > 0.0f))
        return 32.0f;
    // x = 0.4 scales to 6.4, so step 6 gives 8/3.
    return delaySyncedValues[Sixteenth (x)];
}

float EffectLaws::Lookup (float x, const float* table, int count) noexcept
{
    return TableLookup (x, table, count);
}

float EffectLaws::DecibelsToGain (float decibels) noexcept
{
    return std::pow (10.0f, decibels / 20.0f);
}

} // namespace NORVELL_VEXEL
