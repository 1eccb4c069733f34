/*
 * Turns the Compressor's raw knob values into the words its audio code reads, and into the figure
 * and unit shown for each. Set converts one column by that knob's own law; Load passes the column
 * list and Set itself to EffectColumnLoader, so a stored record and a turned knob share the same
 * laws.
 */
#include "CompressorParameters.h"

#include "CompressorWords.h"
#include "EffectColumnLoader.h"
#include "EffectLaws.h"
#include "EffectWordWriter.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    // Columns are not word indices: threshold is column 9 but word 6. In Set a bare name is the
    // word, a Column:: name the column.
    constexpr int inGain = 8, threshold = 9, ratio = 10, outGain = 11, attack = 12, release = 13;
}
constexpr int loaded[] { Column::inGain, Column::threshold, Column::ratio, Column::outGain, Column::attack, Column::release };
} // namespace

void CompressorParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    using namespace CompressorWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    // Cubing gives the low end finer steps: x = 0.5 makes 0.125, hence a ratio of 3.375, an attack
    // near 125 ms and a release near 254 ms.
    const float cube = x * x * x;
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::inGain:
            out.Float (inGain, EffectLaws::DecibelsToGain (24.0f * x - 12.0f), 24.0f * x - 12.0f, U::decibels);
            return;
        case Column::threshold: out.Float (threshold, 50.0f * x - 50.0f, U::decibels); return;
        case Column::ratio: out.Float (ratio, 19.0f * cube + 1.0f, U::choice); return;
        case Column::outGain:
            out.Float (outGain, EffectLaws::DecibelsToGain (72.0f * x - 24.0f), 72.0f * x - 24.0f, U::decibels);
            return;
        case Column::attack:
        {
            // The added 0.0001 s keeps the attack above zero at x = 0.
            const float seconds = 0.9999f * cube + 0.0001f;
            out.Float (attack, seconds, 1000.0f * seconds, U::milliseconds);
            return;
        }
        case Column::release:
        {
            const float seconds = 1.995f * cube + 0.005f;
            out.Float (release, seconds, 1000.0f * seconds, U::milliseconds);
            return;
        }
        default: return;
    }
}

bool CompressorParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
