#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** The Sample record (LOAD only: its fields change through typed values). */
class SampleModule
{
public:
    static bool LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept;

    SampleModule() = delete;
};

} // namespace NORVELL_VEXEL
