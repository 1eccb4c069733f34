/*
 * Converts the raw columns of the ten-band equaliser into a mix word and linear gain words,
 * reporting gains in whole decibels. Set does one column, and Load passes it to EffectColumnLoader
 * with the list of columns to take from a record.
 */
#include "ParamEq10Parameters.h"

#include "EffectColumnLoader.h"
#include "EffectLaws.h"
#include "EffectWordWriter.h"
#include "ParamEq10Words.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    // Columns and words are ordered differently: the high shelf is column 6 but word 15, while
    // columns 7 to 14 fall on the words of the same number.
    constexpr int dryWet = 3, outGain = 4, lowShelfGain = 5, highShelfGain = 6, firstBand = 7, lastBand = 14;
}
constexpr int loaded[] { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
} // namespace

void ParamEq10Parameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                               const ModuleHandlerContext&) noexcept
{
    using namespace ParamEq10Words;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    // -40 to +40 dB, 0 dB at the middle: the gain is the one shown, which is
    // rounded to the nearest decibel.
    const float decibels = 80.0f * x - 40.0f;
    // With x = 0.76, decibels is 20.8: that value goes into the gain conversion, and shown becomes
    // 21.
    const float gain = EffectLaws::DecibelsToGain (decibels);
    const float shown = std::round (decibels);
    switch (column)
    {
        case Column::dryWet: out.Float (dryWet, x, U::number); return;
        case Column::outGain: out.Float (outGain, gain, shown, U::decibels); return;
        case Column::lowShelfGain: out.Float (lowShelfGain, gain, shown, U::decibels); return;
        case Column::highShelfGain: out.Float (highShelfGain, gain, shown, U::decibels); return;
        default:
            // The test keeps Band's argument within 0 to 7; a column outside the range writes
            // nothing.
            if (column >= Column::firstBand && column <= Column::lastBand)
                out.Float (Band (column - Column::firstBand), gain, shown, U::decibels);
            return;
    }
}

bool ParamEq10Parameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
