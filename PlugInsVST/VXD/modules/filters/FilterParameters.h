/*
 * Declares the two static entry points for a filter's parameters: Set takes one raw value for one
 * column, Load a whole record with its length in words.
 */
#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** SET and LOAD of the Filter. */
class FilterParameters
{
public:
    static void Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;

    FilterParameters() = delete;
};

} // namespace NORVELL_VEXEL
