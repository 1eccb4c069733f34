/*
 * Converts the delay's raw columns into DSP words and reports them. Set handles one column,
 * passing the tone on to SetTone, and Load replays Set over the listed columns. The tone
 * coefficient depends on the sample rate, so it has to be set again when that changes; the delay
 * time and LFO rate are kept in seconds and hertz.
 */
#include "MDADubDelayParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDADubDelayWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int outGain = 3, delayTime = 4, feedback = 5, feedbackTone = 6, lfoDepth = 7, lfoRate = 8, dryWet = 9;
}
constexpr int loaded[] { Column::outGain, Column::delayTime, Column::feedback, Column::feedbackTone, Column::lfoDepth,
                         Column::lfoRate, Column::dryWet };
constexpr float twoPi = 6.2831855f;

/** The tone: -1 (dark) to +1 (bright) shared between a low-pass and a high-pass path. */
void SetTone (EffectWordWriter& out, float x, float rate) noexcept
{
    using namespace MDADubDelayWords;
    const float t = 2.0f * x - 1.0f;
    float shifted = 0.0f;
    if (t >= 0.0f)
    {
        out.Put (toneLow, 1.0f);
        out.Put (toneHigh, -0.5f * t);
        // The low-passed signal is subtracted, which thins out the lows: at t = 1 half of it goes,
        // with the corner near 2.1 kHz.
        shifted = 0.25f * t;
    }
    else
    {
        out.Put (toneHigh, -t);
        out.Put (toneLow, 1.0f + t);
        // At t = -1 the low-passed signal alone remains, with its corner near 158 Hz. Just below 0
        // the corner is near 28 kHz and drops to 158 Hz at 0, but toneHigh is about 0 there, so
        // the jump carries almost no weight.
        shifted = 0.5f * (t + 1.0f);
    }
    const float hertz = std::pow (10.0f, 4.5f * shifted + 2.2f);
    out.Put (toneCoefficient, std::exp (-twoPi * hertz / rate));
    out.Show (100.0f * t, DisplayUnit::number);
    out.Report (toneCoefficient);
    out.Report (toneLow);
    out.Report (toneHigh);
}
} // namespace

void MDADubDelayParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    using namespace MDADubDelayWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::outGain: out.Float (outGain, x, (float) (int) (40.0f * x - 40.0f), U::decibels); return;
        case Column::delayTime:
        {
            const float time = 0.988f * x + 0.012f;
            out.Float (delayTime, time, 1000.0f * time, U::milliseconds);
            return;
        }
        case Column::feedback:
            out.Float (feedback, std::fabs (x), U::number);
            // The limiter's envelope is multiplied by this each sample: 0.9997 halves it in about
            // 2300 samples, 0.8 in about 3. The feedback word drops the sign of x, which lives on
            // in this choice.
            out.Put (feedbackLimit, x > 0.0f ? 0.9997f : 0.8f);
            out.Report (feedbackLimit);
            return;
        case Column::feedbackTone: SetTone (out, x, context.sampleRate); return;
        case Column::lfoDepth: out.Float (lfoDepth, x, U::number); return;
        case Column::lfoRate: out.Float (lfoRate, 9.5f * x + 0.5f, U::hertz); return;
        case Column::dryWet: out.Float (dryWet, x, U::number); return;
        default: return;
    }
}

bool MDADubDelayParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                  const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
