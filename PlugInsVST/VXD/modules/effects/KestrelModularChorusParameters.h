#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** SET and LOAD of the KestrelModularChorus (kind 94). LOAD runs SET over the record's columns. */
class KestrelModularChorusParameters
{
public:
    static void Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;

    KestrelModularChorusParameters() = delete;
};

} // namespace NORVELL_VEXEL
