/*
 * Converts between stored 16-bit parameter words and control values, choosing the formula by the
 * control's law.
 */
#include "ModuleParameterLaw.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Limits before the cast, since converting an out-of-range double to an integer is undefined; NaN
// and infinity become 0. Fractions are cut off, not rounded.
int16_t ToWord (double v) noexcept
{
    if (! std::isfinite (v))
        return 0;
    return (int16_t) (int) std::clamp (v, -32768.0, 32767.0);
}
} // namespace

double ModuleParameterLaw::RawToValue (const ModuleControlSpec& spec, int raw) noexcept
{
    using L = ModuleControlSpec::Law;
    switch (spec.law)
    {
        // The middle of the raw range, 8128, gives 24 - 24 = 0 semitones.
        case L::coarse: return (int) (raw / fullScale * 48.0f) - 24;
        case L::bipolar: return raw / (double) fullScale * 2.0 - 1.0;
        case L::items:
            for (size_t i = 0; i < spec.items.size(); ++i)
                if (spec.items[i].value == raw)
                    return (double) i + 1;
            return 0;
        case L::toggle: return raw != 0 ? 1 : 0;
        case L::normalised: break;
    }
    return raw * (1.0 / fullScale);
}

int16_t ModuleParameterLaw::ValueToRaw (const ModuleControlSpec& spec, double value) noexcept
{
    using L = ModuleControlSpec::Law;
    switch (spec.law)
    {
        case L::coarse: return ToWord ((value + 24.0) / 48.0 * fullScale);
        case L::bipolar: return ToWord ((value + 1.0) / 2.0 * fullScale);
        case L::items:
        {
            // The check keeps id 0, an empty combo, from indexing before the first item; such ids
            // write 0.
            const int id = (int) value;
            return id >= 1 && id <= (int) spec.items.size() ? (int16_t) spec.items[(size_t) id - 1].value : (int16_t) 0;
        }
        case L::toggle: return value != 0.0 ? 1 : 0;
        case L::normalised: break;
    }
    return ToWord (value * fullScale);
}

} // namespace NORVELL_VEXEL
