#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** The SampleZoneGroup record (LOAD only: its fields change through typed values). */
class SampleZoneGroupModule
{
public:
    static bool LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept;

    SampleZoneGroupModule() = delete;
};

} // namespace NORVELL_VEXEL
