#pragma once

#include "VXD/modules/handlers/ModuleParameterHandlers.h"

namespace NORVELL_VEXEL
{
/** The track program's header record (LOAD only). */
class ProgramHeaderModule
{
public:
    /** Packs the play settings of the record into the state (see ProgramHeaderWords). */
    static bool LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                const ModuleHandlerContext& context) noexcept;

    ProgramHeaderModule() = delete;
};

} // namespace NORVELL_VEXEL
