/*
 * Turns raw column values into the words the effect's DSP reads, and reports each with a display
 * value. Set handles one column and Load replays it over the listed ones, so both share the same
 * conversions.
 */
#include "MDADetuneParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDADetuneWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int detune = 3, mix = 4, output = 5, latency = 6;
}
constexpr int loaded[] { Column::detune, Column::mix, Column::output, Column::latency };
// Lets std::exp compute a power of two: x = 1 gives 2^(3/12), about 1.189, shown as 300.
constexpr float ln2 = 0.6931472f;
} // namespace

void MDADetuneParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                               const ModuleHandlerContext&) noexcept
{
    using namespace MDADetuneWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        // Up to three semitones, shown in cents.
        case Column::detune: out.Float (detuneRatio, std::exp (3.0f * x * ln2 / 12.0f), 300.0f * x, U::number); return;
        case Column::mix: out.Float (mix, x, U::number); return;
        // The cast drops the fraction towards zero in the shown value alone: x = 0.76 stores 0.76
        // and shows 10.
        case Column::output: out.Float (output, x, (float) (int) (40.0f * x - 20.0f), U::decibels); return;
        case Column::latency: out.Float (latency, x, U::number); return;
        default: return;
    }
}

bool MDADetuneParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
