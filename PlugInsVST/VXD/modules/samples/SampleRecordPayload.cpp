/*
 * Checks a record and the room in the state completely before copying the payload in one piece, so
 * there is no partial load.
 */
#include "SampleRecordPayload.h"

#include "SampleInstrumentLayout.h"

#include "VXD/modules/ModuleRecordHeader.h"

#include <cstring>

namespace NORVELL_VEXEL
{
bool SampleRecordPayload::Copy (const int16_t* record, int lengthWords, int payloadBytes, ModuleStateWords& state) noexcept
{
    const int headerWords = SampleInstrumentLayout::recordHeaderWords;
    if (record == nullptr || payloadBytes <= 0 || lengthWords < headerWords || ! ModuleRecordHeader::IsLong (record))
        return false;
    // Lengths count 16-bit words: a payload of 7 bytes needs 4 words behind the header, as 3 give
    // only 6 bytes.
    if ((int64_t) (lengthWords - headerWords) * 2 < payloadBytes)
        return false;
    uint8_t* target = state.GetBlockBytes (0, (size_t) payloadBytes);
    if (target == nullptr)
        return false;
    std::memcpy (target, record + headerWords, (size_t) payloadBytes);
    return true;
}

} // namespace NORVELL_VEXEL
