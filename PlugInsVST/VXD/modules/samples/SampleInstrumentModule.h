#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** The SampleInstrument record (LOAD only: its fields change through typed values). */
class SampleInstrumentModule
{
public:
    static bool LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept;

    SampleInstrumentModule() = delete;
};

} // namespace NORVELL_VEXEL
