/*
 * Turns raw column values into the words the chorus reads, and reports a figure to display beside
 * each. Load hands the column list and Set to the shared loader, so a loaded record and a single
 * edit go through the same conversions.
 */
#include "KestrelModularChorusParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "KestrelModularChorusWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int effectType = 3, lfoRate = 4, lfoDepth = 5, stereoRate = 6, stereoDepth = 7, nominalDelay = 8,
                  outputLevel = 9;
}
// A column missing from this list is not set by Load, even if Set has a case for it.
constexpr int loaded[] { Column::effectType, Column::lfoRate, Column::lfoDepth, Column::stereoRate, Column::stereoDepth,
                         Column::nominalDelay, Column::outputLevel };
} // namespace

void KestrelModularChorusParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                          const ModuleHandlerContext&) noexcept
{
    using namespace KestrelModularChorusWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        // Stored as it comes, without a range check; ProcessEffect clamps it to 0 to 2.
        case Column::effectType: out.Int (effectType, raw, U::choice); return;
        // The voices' LFO runs at the rate shown.
        case Column::lfoRate: out.Float (lfoRate, 8.46f * x + 0.04f, U::hertz); return;
        case Column::lfoDepth: out.Float (lfoDepth, 0.4f * x, x, U::number); return;
        case Column::stereoRate: out.Float (stereoRate, 1.5f * x, U::hertz); return;
        case Column::stereoDepth: out.Float (stereoDepth, x, U::number); return;
        // The word is in seconds and the display in milliseconds: x = 0.5 stores 0.0125 and shows
        // 12.5.
        case Column::nominalDelay: out.Float (nominalDelay, 0.025f * x, 25.0f * x, U::milliseconds); return;
        // The word is the linear gain. The shown figure is cut toward zero to a whole number, so x
        // = 0.99 shows 0.
        case Column::outputLevel: out.Float (outputLevel, x, (float) (int) (40.0f * x - 40.0f), U::decibels); return;
        default: return;
    }
}

bool KestrelModularChorusParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                           const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
