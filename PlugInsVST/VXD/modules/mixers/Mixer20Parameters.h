/*
 * Declares the two static entry points that bring parameters into a ModuleStateWords block: Set
 * takes one raw value for one column, Load a whole stored record.
 */
#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** SET and LOAD of the Mixer20. */
class Mixer20Parameters
{
public:
    static void Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;

    Mixer20Parameters() = delete;
};

} // namespace NORVELL_VEXEL
