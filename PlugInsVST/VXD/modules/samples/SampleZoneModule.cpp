#include "SampleZoneModule.h"

#include "SampleRecordPayload.h"
#include "SampleZoneWords.h"

namespace NORVELL_VEXEL
{
bool SampleZoneModule::LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                       const ModuleHandlerContext&) noexcept
{
    if (! SampleRecordPayload::Copy (record, lengthWords, SampleZoneWords::payloadBytes, state))
        return false;
    // A cycling zone starts again from its first assigned sample.
    state.SetInt (SampleZoneWords::lastChoice, -1);
    return true;
}

} // namespace NORVELL_VEXEL
