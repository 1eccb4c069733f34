/*
 * Turns a raw column value into the normalised word that the limiter's DSP reads and a reading in
 * display units for the report. The readings repeat the formulas of
 * MDALimiterModule::UpdateCoefficients, so a change to one curve needs the same change here.
 */
#include "MDALimiterParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDALimiterWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    // Record columns, each one above the DSP word of the same name; the two numberings must not be
    // mixed.
    constexpr int threshold = 7, gain = 8, attack = 9, release = 10, knee = 11;
}
constexpr int loaded[] { Column::threshold, Column::gain, Column::attack, Column::release, Column::knee };

/** Milliseconds of a one-pole time whose coefficient is 1 - 10^exponent. */
float TimeOf (float scale, float exponent, float rate) noexcept
{
    // Each sample leaves 1 - 10^exponent of the distance, so log10 (0.5) over this logarithm
    // counts the samples until half is left. A release of 0.5 at 44100 Hz reads about 49.7 ms.
    return scale / (rate * std::log10 (1.0f - std::pow (10.0f, exponent)));
}
} // namespace

void MDALimiterParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept
{
    using namespace MDALimiterWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    const float rate = context.sampleRate;
    EffectWordWriter out (state, report);
    switch (column)
    {
        // Twenty times the exponent of the hard knee's threshold: 0.5 reads -20 dB for a level of
        // 0.1. The cast drops the fraction towards zero.
        case Column::threshold: out.Float (threshold, x, (float) (int) (40.0f * x - 40.0f), U::decibels); return;
        case Column::gain: out.Float (gain, x, (float) (int) (40.0f * x - 20.0f), U::decibels); return;
        case Column::attack: out.Float (attack, x, TimeOf (-301030.1f, -2.0f * x, rate), U::milliseconds); return;
        case Column::release: out.Float (release, x, TimeOf (-301.0301f, -2.0f - 3.0f * x, rate), U::milliseconds); return;
        case Column::knee: out.Float (knee, x, (float) (int) (100.0f * x), U::percent); return;
        default: return;
    }
}

bool MDALimiterParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
