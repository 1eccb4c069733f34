/*
 * Converts the Reverb2's raw column values into the words its DSP block reads. Set normalises one
 * value, applies the law of its column and hands the writer both the stored value and the figure
 * to report. Load has no laws of its own: it gives Set and the column list to the shared loader,
 * so a loaded record and a single edit are converted alike.
 */
#include "Reverb2Parameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "Reverb2Words.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int dryWet = 4, gain = 5, damping = 6, bandwidth = 7, decay = 8, predelayTime = 9, predelayFeedForward = 10,
                  predelayFeedback = 11;
}
constexpr float decayScale = 0.65f;
constexpr float feedbackScale = 0.9f;
constexpr int loaded[] { Column::dryWet, Column::gain, Column::damping, Column::bandwidth, Column::decay,
                         Column::predelayTime, Column::predelayFeedForward, Column::predelayFeedback };
} // namespace

void Reverb2Parameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                             const ModuleHandlerContext&) noexcept
{
    using namespace Reverb2Words;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::dryWet: out.Float (dryWet, x, x, U::percent); return;
        case Column::gain: out.Float (gain, x, x, U::number); return;
        case Column::damping: out.Float (damping, x, x, U::number); return;
        case Column::bandwidth: out.Float (bandwidth, x, x, U::number); return;
        // The word stops at 0.65 for x = 1 while the report still reads 100 percent.
        case Column::decay: out.Float (decay, decayScale * x, 100.0f * x, U::percent); return;
        // Squaring gives finer steps at short times: x = 0.5 stores 0.25, a quarter of the longest
        // pre-delay.
        case Column::predelayTime: out.Float (predelayTime, x * x, 100.0f * x * x, U::percent); return;
        case Column::predelayFeedForward: out.Float (predelayFeedForward, x * x, x * x, U::number); return;
        case Column::predelayFeedback:
        {
            // The scale goes in before the squaring, so x = 1 stores 0.81 and x = 0.5 stores
            // 0.2025, while the report stays linear at 100 and 50 percent.
            const float scaled = feedbackScale * x;
            out.Float (predelayFeedback, scaled * scaled, 100.0f * x, U::percent);
            return;
        }
        default: return;
    }
}

bool Reverb2Parameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                              const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
