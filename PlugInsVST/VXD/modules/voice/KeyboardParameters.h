#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** SET and LOAD of the Keyboard (kind 2): slide time and the four key ranges. */
class KeyboardParameters
{
public:
    /** Records from this version on carry eight columns per key range; older
        ones six (no low slope and no mode). */
    static constexpr int wideRangeVersion = 4;

    static void Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;

    KeyboardParameters() = delete;
};

} // namespace NORVELL_VEXEL
