/*
 * Loads a stored Sample record into the module's state; SampleRecordPayload::Copy does the work,
 * and its refusal becomes the false result.
 */
#include "SampleModule.h"

#include "SampleRecordPayload.h"
#include "SampleWords.h"

namespace NORVELL_VEXEL
{
bool SampleModule::LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                   const ModuleHandlerContext&) noexcept
{
    if (! SampleRecordPayload::Copy (record, lengthWords, SampleWords::payloadBytes, state))
        return false;
    return true;
}

} // namespace NORVELL_VEXEL
