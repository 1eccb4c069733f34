/*
 * Turns the raw column values of a four-band equaliser into the words its DSP reads, with a
 * display value and unit for each. Set handles one column: it picks the law by column number and
 * writes through an EffectWordWriter built over the state and the report. Load hands the column
 * list and Set to EffectColumnLoader, so a loaded record goes through the same laws as a single
 * change.
 */
#include "ParamEQParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "ParamEQWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int lowShelfCutoff = 9, lowShelfGain = 10, peak1Cutoff = 11, peak1Gain = 12, peak1Bandwidth = 13,
                  peak2Cutoff = 14, peak2Gain = 15, peak2Bandwidth = 16, highShelfCutoff = 17, highShelfGain = 18,
                  lowShelfOn = 19, highShelfOn = 22;
}
// Each number here has a branch in Set: 9 to 18 a case of their own, 19 to 22 the range test in
// the default.
constexpr int loaded[] { 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22 };

// Exponential, so equal steps of x are equal musical intervals: 0 gives 20 Hz, 0.5 about 632 Hz, 1
// gives 20 kHz.
float Cutoff (float x) noexcept { return 20.0f * std::pow (1000.0f, x); }
// Runs from 0.7 at x = 0 through about 1.67 at 0.5 to 4 at 1.
float Bandwidth (float x) noexcept { return 0.7f * std::pow (5.7142858f, x); }
} // namespace

void ParamEQParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                             const ModuleHandlerContext&) noexcept
{
    using namespace ParamEQWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    auto gain = [&] (int word) { out.Float (word, ParamEqGainToLinear (raw), ParamEqGainToDecibels (raw), U::decibels); };
    switch (column)
    {
        case Column::lowShelfCutoff: out.Float (lowShelfCutoff, Cutoff (x), U::frequency); return;
        case Column::peak1Cutoff: out.Float (peak1Cutoff, Cutoff (x), U::frequency); return;
        case Column::peak2Cutoff: out.Float (peak2Cutoff, Cutoff (x), U::frequency); return;
        case Column::highShelfCutoff: out.Float (highShelfCutoff, Cutoff (x), U::frequency); return;
        case Column::lowShelfGain: gain (lowShelfGain); return;
        case Column::peak1Gain: gain (peak1Gain); return;
        case Column::peak2Gain: gain (peak2Gain); return;
        case Column::highShelfGain: gain (highShelfGain); return;
        case Column::peak1Bandwidth: out.Float (peak1Bandwidth, Bandwidth (x), U::number); return;
        case Column::peak2Bandwidth: out.Float (peak2Bandwidth, Bandwidth (x), U::number); return;
        // Columns 19 to 22 and words 18 to 21 run in the same order, so an offset maps them:
        // column 20 gives word 18 + 20 - 19 = 19, peak1On. Another column writes nothing.
        default:
            // The four band switches.
            if (column >= Column::lowShelfOn && column <= Column::highShelfOn)
                out.Int (lowShelfOn + column - Column::lowShelfOn, ClampToBoolean (raw), U::frequency);
            return;
    }
}

bool ParamEQParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                              const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
