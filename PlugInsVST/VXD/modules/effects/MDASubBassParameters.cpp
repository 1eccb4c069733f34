/*
 * Stores the sub-bass values as normalised words and reports each in its display unit. The
 * readings mirror MDASubBassModule::UpdateCoefficients, so the curves in both places must stay in
 * step.
 */
#include "MDASubBassParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDASubBassWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int type = 7, tune = 8, threshold = 9, release = 10;
}
constexpr int loaded[] { Column::type, Column::tune, Column::threshold, Column::release };
} // namespace

void MDASubBassParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept
{
    using namespace MDASubBassWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    const float rate = context.sampleRate;
    EffectWordWriter out (state, report);
    switch (column)
    {
        // One more than the module's mode, so 0.5 reads 2 for mode 1.
        case Column::type: out.Float (type, x, (float) (1 + (int) (3.5f * x)), U::choice); return;
        case Column::tune:
            // The key oscillator's pitch: 0.0726 is its step factor 0.456159 divided by 2 pi. A
            // tune of 0.6 at 44100 Hz reads 80 Hz. The other modes use the tune for their filters
            // instead.
            out.Float (tune, x, (float) (int) (std::pow (10.0f, 1.5f * x - 2.5f) * 0.0726f * rate), U::hertz);
            return;
        case Column::threshold: out.Float (threshold, x, 60.0f * x - 60.0f, U::decibels); return;
        case Column::release:
            // The time in which the envelope halves; 0.65 at 44100 Hz gives about 140 ms. For x
            // from 0 to 1 the power lies between 0.01 and 0.00001, so the logarithm never reaches
            // zero.
            out.Float (release, x, -301.03f / (rate * std::log10 (1.0f - std::pow (10.0f, -2.0f - 3.0f * x))),
                       U::milliseconds);
            return;
        default: return;
    }
}

bool MDASubBassParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
