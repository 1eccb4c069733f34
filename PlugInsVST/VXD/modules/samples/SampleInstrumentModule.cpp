/*
 * Loads a stored SampleInstrument record into the module's state by a copy sized for its 16
 * payload bytes, and reports a refused copy as false.
 */
#include "SampleInstrumentModule.h"

#include "SampleRecordPayload.h"
#include "SampleInstrumentWords.h"

namespace NORVELL_VEXEL
{
bool SampleInstrumentModule::LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                             const ModuleHandlerContext&) noexcept
{
    if (! SampleRecordPayload::Copy (record, lengthWords, SampleInstrumentWords::payloadBytes, state))
        return false;
    return true;
}

} // namespace NORVELL_VEXEL
