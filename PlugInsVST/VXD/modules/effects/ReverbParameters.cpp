/*
 * Converts the Reverb's raw column values into its DSP words and the figures reported for them.
 * Set normalises the value and picks a law by column: linear scaling, an exponential frequency
 * curve, a decibel curve or a table of fixed steps. Load hands Set and the column list to the
 * shared loader, so both ways in use the same laws.
 */
#include "ReverbParameters.h"

#include "EffectColumnLoader.h"
#include "EffectLaws.h"
#include "EffectWordWriter.h"
#include "ReverbWords.h"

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
    constexpr int dryWet = 7, outGain = 8, feedback1 = 9, feedback2 = 10, damping1 = 11, damping2 = 12, dampingLow = 13,
                  predelay = 14, stereo = 15;
}
// Caps the feedback words at 0.95 for x = 1. ReverbModule derives its delay lengths from
// feedback1, so a larger scale could push the longest one past its line.
constexpr float feedbackScale = 0.95f;
constexpr float lowDampings[] { 60, 500, 2000, 6000 };
constexpr float predelays[] { 1, 25, 50, 75, 100, 125, 150, 200 };
// Load converts just the columns listed here; a case added to Set needs its entry too.
constexpr int loaded[] { Column::dryWet, Column::outGain, Column::feedback1, Column::feedback2, Column::damping1,
                         Column::damping2, Column::dampingLow, Column::predelay, Column::stereo };

float Damping (float x) noexcept { return 110.0f * std::pow (1.059f, 80.0f * x); }
} // namespace

void ReverbParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                            const ModuleHandlerContext&) noexcept
{
    using namespace ReverbWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::dryWet: out.Float (dryWet, x, U::percent); return;
        case Column::outGain:
        {
            // The gain comes from its column, so that loading a project twice cannot convert it twice.
            const float decibels = MixerGainToDecibels (x);
            // The word holds the linear gain for the DSP, while the report shows the decibels it
            // came from.
            out.Float (outGain, EffectLaws::DecibelsToGain (decibels), decibels, U::decibels);
            return;
        }
        case Column::feedback1: out.Float (feedback1, feedbackScale * x, U::number); return;
        case Column::feedback2: out.Float (feedback2, feedbackScale * x, U::number); return;
        case Column::damping1: out.Float (damping1, Damping (x), U::frequency); return;
        case Column::damping2: out.Float (damping2, Damping (x), U::frequency); return;
        case Column::dampingLow: out.Float (dampingLow, EffectLaws::Lookup (x, lowDampings), U::hertz); return;
        case Column::predelay: out.Float (predelay, EffectLaws::Lookup (x, predelays), U::milliseconds); return;
        // A switch, so the raw integer is stored without being normalised.
        case Column::stereo: out.Int (stereo, raw, U::onOff); return;
        default: return;
    }
}

bool ReverbParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                             const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
