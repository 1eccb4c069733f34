/*
 * Maps the four KarplusStrong columns to DSP words. Set and Load both go through Apply, so an
 * edited value and a loaded one get the same curve; Set passes the display value and the written
 * word on, while Load discards the report.
 */
#include "KarplusStrongParameters.h"

#include "KarplusStrongWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int dampingColumn = 7;
constexpr int noiseColumn = 8;
constexpr int frequencyColumn = 9;
constexpr int polesColumn = 10;

/** Stores one column; the word written, or 0. */
int Apply (ModuleStateWords& state, int column, int raw, ParameterReport& report) noexcept
{
    using namespace KarplusStrongWords;
    const float x = ParameterWord::Normalise (raw);
    switch (column)
    {
        case dampingColumn:
        {
            // Two exponential halves give fine control near both ends: x = 0 gives 0, 0.5 gives
            // 0.491, 0.75 about 0.929 and 1 gives 0.99.
            const float value = x > 0.5f ? 1.0f - 0.01f * std::pow (50.0f, 2.0f - 2.0f * x)
                                         : 0.01f * std::pow (50.1f, 2.0f * x) - 0.01f;
            state.SetFloat (damping, value);
            report.Show (100.0f * value, DisplayUnit::percent);
            return damping;
        }
        case noiseColumn:
        {
            const float value = 0.001f * std::pow (2000.0f, x) - 0.001f;
            // The curve runs from 0 to 1.999; the floor catches a rounding error just below zero
            // at x = 0.
            state.SetFloat (noiseAmount, value < 0.0f ? 0.0f : value);
            report.Show (state.GetFloat (noiseAmount), DisplayUnit::factor);
            return noiseAmount;
        }
        case frequencyColumn:
            // Equal steps of x are equal musical intervals: 11.76 Hz at 0, about 485 Hz at 0.5 and
            // 20000 Hz at 1.
            state.SetFloat (frequency, 11.76f * std::pow (1700.68f, x));
            report.Show (state.GetFloat (frequency), DisplayUnit::frequency);
            return frequency;
        case polesColumn:
            // The raw value is the pole count itself, so it is clamped and not normalised.
            state.SetInt (poles, ParameterWord::Clamp (raw, 0, 2));
            report.Show ((float) state.GetInt (poles), DisplayUnit::factor);
            return poles;
        default:
            // Zero can stand for "nothing written" because the parameter words start at 6.
            return 0;
    }
}
} // namespace

void KarplusStrongParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                   const ModuleHandlerContext&) noexcept
{
    ParameterReport local;
    const int word = Apply (state, column, raw, local);
    report.TakeWord (local, state, word);
}

bool KarplusStrongParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                    const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;
    state.SetVersion (columns.GetVersion());
    ParameterReport ignored;
    // Relies on the four columns being consecutive, 7 to 10.
    for (int column = dampingColumn; column <= polesColumn; ++column)
        Apply (state, column, columns.Raw (column), ignored);
    return true;
}

} // namespace NORVELL_VEXEL
