#pragma once

#include "SampleFileFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace StreamingService
{
/** One open sample file with its format: reads any run of frames as 32-bit
    floats and writes frames back as little-endian integers or floats.

    A helper is free, then bound (file and format stored), then released (file
    closed, format cleared, free again). The stream server keeps a fixed table
    of them; the export binds two on the stack to files it does not own. */
class AudioFileHelper
{
public:
    static constexpr size_t wavHeaderBytes = 44;

    AudioFileHelper() = default;
    ~AudioFileHelper() = default;

    AudioFileHelper (const AudioFileHelper&) = delete;
    AudioFileHelper& operator= (const AudioFileHelper&) = delete;

    /** Stores the file (the helper owns it from now on) and its format. */
    void Bind (std::FILE* file, const SampleFileFormat& format) noexcept;

    /** Closes the file, clears file and format and marks the helper free. */
    void Release() noexcept;

    /** Forgets the file without closing it (for files the caller owns). */
    void Detach() noexcept;

    /** Reads `count` frames from `startFrame` into one float buffer per channel
        (stereo is de-interleaved, left first). Frames outside the file, or that
        a short read could not deliver, are zeros. `readBuffer` holds the raw
        bytes; a buffer too small for the whole run is used in pieces. Returns
        the number of frames that came from the file. */
    int ReadFrames (float* const* channels, void* readBuffer, size_t readBufferBytes,
                    int count, int64_t startFrame) const noexcept;

    /** Converts and writes `count` frames at `startFrame`, little-endian.
        Integer samples are limited to just inside full scale first; floats are
        written as they are. False when the file refuses the bytes. */
    bool WriteFrames (const float* const* channels, void* scratchBuffer, size_t scratchBytes,
                      int count, int64_t startFrame) const noexcept;

    /** Fills the 44-byte WAV header of this helper's format (the export's
        target). False, leaving the bytes undefined, when the data would not
        fit the header's 32-bit sizes. */
    bool FillAifHeader (uint8_t* header) const noexcept;

    std::FILE* GetFile() const noexcept { return file; }
    const SampleFileFormat& GetFormat() const noexcept { return format; }

    bool IsFree() const noexcept { return freeFlag.load (std::memory_order_acquire) != 0; }
    /** Takes a free helper; false when another caller got it first. */
    bool TryTake() noexcept
    {
        uint8_t expected = 1;
        return freeFlag.compare_exchange_strong (expected, 0, std::memory_order_acq_rel);
    }
    /** Gives back a helper that was taken but not bound. */
    void GiveBack() noexcept { freeFlag.store (1, std::memory_order_release); }

    uint16_t GetIndex() const noexcept { return index; }
    void SetIndex (uint16_t newIndex) noexcept { index = newIndex; }

private:
    void ConvertToFloat (const uint8_t* bytes, float* const* channels, int offset, int frames) const noexcept;
    void ConvertFromFloat (const float* const* channels, int offset, int frames, uint8_t* bytes) const noexcept;

    std::atomic<uint8_t> freeFlag { 1 };
    uint16_t index = 0;
    std::FILE* file = nullptr;
    SampleFileFormat format;
};

} // namespace StreamingService
