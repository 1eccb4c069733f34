/*
 * Maps parameter columns 7 to 14 to the reverb's value words. Set normalises one raw value and
 * passes it on with a display figure and unit; Load hands Set and the column list to the shared
 * loader. Curves and inversions touch only the displayed figure, never the normalised value.
 */
#include "PlateReverbParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "PlateReverbWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    // Most columns lie one above their word, but wet (13) goes to word 13 and dry (14) to word 12,
    // so a fixed offset could not replace the switch in Set.
    constexpr int roomSize = 7, preDelay = 8, damp = 9, lowCut = 10, highCut = 11, stereo = 12, wet = 13, dry = 14;
}
// A new column needs an entry here as well as a case in Set.
constexpr int loaded[] { Column::roomSize, Column::preDelay, Column::damp,  Column::lowCut,
                         Column::highCut,  Column::stereo,   Column::wet,   Column::dry };
} // namespace

void PlateReverbParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                 const ModuleHandlerContext&) noexcept
{
    using namespace PlateReverbWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        case Column::roomSize: out.Float (roomSize, x, 100.0f * x, U::percent); return;
        // The display follows a square: x = 0.5 shows 250 ms.
        case Column::preDelay: out.Float (preDelay, x, 1000.0f * x * x, U::milliseconds); return;
        case Column::damp: out.Float (damp, x, 100.0f * x, U::percent); return;
        case Column::lowCut: out.Float (lowCut, x, 100.0f * x, U::percent); return;
        // Shown inverted: x = 0.25 reads as 75 percent.
        case Column::highCut: out.Float (highCut, x, 100.0f * (1.0f - x), U::percent); return;
        case Column::stereo: out.Float (stereo, x, 100.0f * x, U::percent); return;
        case Column::wet: out.Float (wet, x, 100.0f * x, U::percent); return;
        case Column::dry: out.Float (dry, x, 100.0f * x, U::percent); return;
        default: return;
    }
}

bool PlateReverbParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                  const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
