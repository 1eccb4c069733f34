#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** The SampleZone record (LOAD only: its fields change through typed values). */
class SampleZoneModule
{
public:
    static bool LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept;

    SampleZoneModule() = delete;
};

} // namespace NORVELL_VEXEL
