/*
 * Stores the four flanger columns as plain normalised values, since the process does the scaling;
 * the curves here shape the shown values. Load runs the same Set over the listed columns.
 */
#include "MDAFlangerParameters.h"

#include "EffectColumnLoader.h"
#include "EffectWordWriter.h"
#include "MDAFlangerWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int rate = 7, depth = 8, feedback = 9, delay = 10;
}
constexpr int loaded[] { Column::rate, Column::depth, Column::feedback, Column::delay };
} // namespace

void MDAFlangerParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                                const ModuleHandlerContext&) noexcept
{
    using namespace MDAFlangerWords;
    namespace U = DisplayUnit;
    const float x = ParameterWord::Normalise (raw);
    EffectWordWriter out (state, report);
    switch (column)
    {
        // Shown as the sweep's period, 10^(2 - 3x) seconds, as the process runs it.
        case Column::rate: out.Float (rate, x, 1000.0f * std::pow (10.0f, 2.0f - 3.0f * x), U::milliseconds); return;
        // The depth is a plain amount.
        case Column::depth: out.Float (depth, x, U::number); return;
        // The shown value spans -100 to 100 percent, while the process maps the same x to -0.95 to
        // 0.95: x = 0.75 shows 50 and feeds back 0.475.
        case Column::feedback: out.Float (feedback, x, 200.0f * x - 100.0f, U::percent); return;
        // The share of the longest delay that the sweep covers: 100 percent sweeps from 0, 0
        // percent holds still.
        case Column::delay: out.Float (delay, x, 100.0f * x, U::percent); return;
        default: return;
    }
}

bool MDAFlangerParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                                 const ModuleHandlerContext& context) noexcept
{
    return EffectColumnLoader::Load (record, lengthWords, state, context, loaded, &Set);
}

} // namespace NORVELL_VEXEL
