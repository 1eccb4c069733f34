/*
 * Turns the raw knob values of the crusher's columns into the words its DSP reads. Set converts
 * one column and writes it through an EffectWordWriter, which also gets the report and a display
 * unit; Load hands a whole record to the shared column loader with Set as the converter.
 */
#include "BitCrusherParameters.h"

#include "BitCrusherWords.h"
#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int dryWet = 7, outGain = 8, bitDepth = 9, downsample = 10, stereo = 11;
}
// Each column listed here has a case in Set; a new column needs both.
constexpr int loaded[] { Column::dryWet, Column::outGain, Column::bitDepth, Column::downsample, Column::stereo };
} // namespace

void BitCrusherParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    using namespace BitCrusherWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::dryWet: out.Float (dryWet, x, U::percent); return;
        case Column::outGain: out.Float (outGain, x, U::percent); return;
        // Raw values count from 0 but bits from 1, so raw 15 stands for 16 bits.
        case Column::bitDepth: out.Int (bitDepth, raw + 1, U::choice); return;
        case Column::downsample: out.Int (downsample, raw, U::choice); return;
        case Column::stereo: out.Int (stereo, raw, U::percent); return;
        default: return;
    }
}

bool BitCrusherParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
