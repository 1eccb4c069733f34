#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** The GlobalKernelSettings instance: engine-wide values without a process of their own. */
class GlobalKernelSettingsModule
{
public:
    static void Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                     const ModuleHandlerContext& context) noexcept;
    static bool Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                      const ModuleHandlerContext& context) noexcept;
    /** The values before any record is loaded. */
    static void Init (ModuleStateWords state) noexcept;

    GlobalKernelSettingsModule() = delete;
};

} // namespace NORVELL_VEXEL
