#pragma once

#include "ModuleControlSpec.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The conversions between a module's raw parameter words and the values
    its panel's controls show. For combos the control value is the item's
    position + 1 (the combo's id), 0 when the raw value is not listed. */
struct ModuleParameterLaw
{
    static constexpr float fullScale = 16256.0f;

    static double RawToValue (const ModuleControlSpec& spec, int raw) noexcept;
    /** The raw word a control value writes, as a signed 16-bit number. */
    static int16_t ValueToRaw (const ModuleControlSpec& spec, double value) noexcept;

    ModuleParameterLaw() = delete;
};

} // namespace NORVELL_VEXEL
