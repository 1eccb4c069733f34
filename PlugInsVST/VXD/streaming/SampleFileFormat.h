#pragma once

#include <cstdint>

namespace StreamingService
{
/** What the header readers learn about a sample file: enough to find and
    convert any run of frames. */
struct SampleFileFormat
{
    enum Kind : uint8_t { none = 0, aiff = 1, aifc = 2, wav = 3 };

    /** Sample formats: signed integers of 2, 3 or 4 bytes, or 32-bit float. */
    static constexpr uint8_t int16 = 2;
    static constexpr uint8_t int24 = 3;
    static constexpr uint8_t int32 = 4;
    static constexpr uint8_t float32 = 5;

    float sampleRate = 0.0f;
    int32_t dataOffset = 0;  // byte position of the first frame
    int32_t frameCount = 0;
    uint8_t fileKind = none;
    uint8_t bigEndian = 0;
    uint8_t sampleFormat = 0;
    uint8_t channels = 0;
    uint32_t bytesPerSample = 0; // 2, 3 or 4; the width of a 32-bit field

    int BytesPerFrame() const noexcept { return (int) channels * (int) bytesPerSample; }
};

static_assert (sizeof (SampleFileFormat) == 20, "the format record keeps its 20 bytes");

} // namespace StreamingService
