#pragma once

#include "VXD/modules/handlers/ModuleStateWords.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The LOAD of the four sample-instrument kinds: their long-header records carry
    a fixed byte payload that is copied unchanged into the state from word 6. */
class SampleRecordPayload
{
public:
    /** Copies `payloadBytes` bytes behind the record's long header into the state.
        False (the state untouched) when the record has no long header, is
        shorter than header and payload, or the state cannot hold the payload. */
    static bool Copy (const int16_t* record, int lengthWords, int payloadBytes, ModuleStateWords& state) noexcept;

    SampleRecordPayload() = delete;
};

} // namespace NORVELL_VEXEL
