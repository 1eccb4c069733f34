/*
 * Loads a zone group by copying its 168-byte payload into the state; a failed copy fails the load,
 * and no further word is set.
 */
#include "SampleZoneGroupModule.h"

#include "SampleRecordPayload.h"
#include "SampleZoneGroupWords.h"

namespace NORVELL_VEXEL
{
bool SampleZoneGroupModule::LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                            const ModuleHandlerContext&) noexcept
{
    if (! SampleRecordPayload::Copy (record, lengthWords, SampleZoneGroupWords::payloadBytes, state))
        return false;
    return true;
}

} // namespace NORVELL_VEXEL
