/*
 * Turns a normalised frequency into a cutoff in Hz and scales resonance, by table or formula
 * depending on model and type. The functions keep no state and work on plain values, so callers
 * can use them for display as well as for sound. The dual versions apply the single stereo laws to
 * two parts independently.
 */
#include "FilterCutoffLaws.h"

#include "VXD/modules/curves/ParameterCurves.h"

#include <cstddef>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Takes the length from the array type, so a table can gain or lose points without a change at its
// callers.
template <size_t N>
float Lookup (float x, const std::array<float, N>& table) noexcept
{
    return TableLookup (x, table.data(), (int) N);
}
} // namespace

float FilterCutoffLaws::FilterCutoff (int model, int type, float x) noexcept
{
    switch (model)
    {
        case 2:
            return Lookup (x, FilterCutoffTables::cutoffB);
        case 3:
            return Lookup (x, FilterCutoffTables::stereoCutoff);
        case 7:
            if (type == 0 || type == 1)
                return Lookup (x, FilterCutoffTables::cutoffC);
            // Runs from 5 Hz at x = 0 to about 550 Hz at x = 1, in 82 steps of roughly a semitone.
            if (type == 4)
                return 5.0f * std::pow (1.059f, 82.0f * x);
            if (type == 6)
                return Lookup (x, FilterCutoffTables::cutoffD);
            return 0.0f;
        default:
            return Lookup (x, FilterCutoffTables::cutoffA);
    }
}

float FilterCutoffLaws::StereoFilterCutoff (float x) noexcept
{
    return Lookup (x, FilterCutoffTables::stereoCutoff);
}

float FilterCutoffLaws::StereoFilterResonance (int type, float resonance) noexcept
{
    if (type == 1)
        return resonance * 2.5f;
    if (type == 3 || type == 5)
        return resonance * 2.1f;
    return resonance * 2.45f;
}

void FilterCutoffLaws::DualStereoFilterCutoffs (float x1, float x2, float out[2]) noexcept
{
    out[0] = StereoFilterCutoff (x1);
    out[1] = StereoFilterCutoff (x2);
}

void FilterCutoffLaws::DualStereoFilterResonances (int type1, float resonance1, int type2, float resonance2,
                                                   float out[2]) noexcept
{
    out[0] = StereoFilterResonance (type1, resonance1);
    out[1] = StereoFilterResonance (type2, resonance2);
}

} // namespace NORVELL_VEXEL
