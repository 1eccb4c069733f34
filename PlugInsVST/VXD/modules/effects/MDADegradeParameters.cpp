/*
 * Converts raw column values into the words MDADegradeModule reads, and reports a figure to
 * display beside each. The displayed figures follow the module's own coefficient formulas, so a
 * change to one side needs the same change on the other. Load applies Set through the shared
 * column loader.
 */
#include "MDADegradeParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDADegradeWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int clipping = 7, bitReducer = 8, resampler = 9, tone = 10, harmonicDistortion = 11, gain = 12;
}
constexpr int loaded[] { Column::clipping, Column::bitReducer, Column::resampler, Column::tone, Column::harmonicDistortion,
                         Column::gain };
} // namespace

void MDADegradeParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept
{
    using namespace MDADegradeWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::clipping: out.Float (clipping, x, -30.0f * (1.0f - x), U::decibels); return;
        // Shows 4 to 16 for x from 0 to 1. At x = 0.5 it shows 10, matching the module's step of
        // 1/512 over a range of -1 to 1.
        case Column::bitReducer: out.Float (bitReducer, x, (float) (int) (12.0f * x + 4.0f), U::choice); return;
        case Column::resampler:
            // For x up to 1, halving keeps the word in the module's sample-and-hold side. At x =
            // 0.5 the hold is about 90 samples, shown as roughly 533 Hz at a sample rate of 48000.
            out.Float (resampler, 0.5f * x, context.sampleRate / std::exp (9.0f * (1.0f - x)), U::hertz);
            return;
        case Column::tone: out.Float (tone, x, std::pow (10.0f, 2.0f * x + 2.30104f), U::hertz); return;
        case Column::harmonicDistortion: out.Float (harmonicDistortion, x, 100.0f * x, U::percent); return;
        case Column::gain: out.Float (gain, x, 40.0f * x - 20.0f, U::decibels); return;
        default: return;
    }
}

bool MDADegradeParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
