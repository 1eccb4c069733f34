#pragma once

#include "VXD/modules/runtime/EngineBlock.h"
#include <cstdint>

namespace NORVELL_VEXEL
{
class SampleStreamAccess;
struct ModuleInstance;
struct StreamReaderBuffers;

/** One stream of a sample player: the frames it holds ahead of its read
    position and the fractional position among them. Every block it tops its
    buffers up to 131 frames from the stream server (32 steps of at most 4
    frames, and the 3 frames the interpolation reads ahead), resamples 32
    output frames at the played pitch and keeps what it has not consumed. */
struct SampleStreamReader
{
    static constexpr int bufferFrames = 131;
    static constexpr int blockFrames = EngineBlock::frames;
    static constexpr float minimumStep = 0.25f;
    static constexpr float maximumStep = 4.0f;
    static constexpr float pitchRange = 24.0f;

    /** The Sample record fields a stream plays with. */
    struct SampleValues
    {
        float pitch = 0.0f;
        int pitchMode = 0;
        float gain = 1.0f;
    };
    static constexpr int fixedPitchMode = 1;

    float position;
    int32_t heldFrames;
    int32_t channels;
    StreamReaderBuffers* buffers;

    /** Position 0, one held frame (silence), no buffers yet. */
    void Reset() noexcept;
    /** Gives the reader its pair of buffers; the held frame becomes silence. */
    void Attach (StreamReaderBuffers* pair) noexcept;

    /** The read step per output frame: 2^(d / 12) with d the pitch offset in
        semitones (fixed pitch: sample pitch + player pitch; key follow: note +
        player pitch - sample pitch, the sample's pitch being its root note),
        plus 24 semitones per unit of modulation, limited to +-24 semitones. */
    static float GetStep (const SampleValues& sample, float note, float playerPitch, float modulation) noexcept;

    /** The Sample record's pitch, pitch mode and gain. */
    static SampleValues ReadSample (const ModuleInstance* sample) noexcept;

    /** 32 frames of the stream into `left` and `right` (a one-channel stream
        gives both the same). Without buffers the output is silence. */
    void Render (float* left, float* right, SampleStreamAccess& streams, int client, int streamId,
                 const SampleValues& sample, float note, float playerPitch, float modulation, int restart,
                 int32_t* prefetchFlag) noexcept;

    /** 32 frames at `step` frames per output frame from the left buffer, scaled
        by `gain`, into `left`, copied to `right`; whole frames consumed. */
    int InterpolateMono (float step, float* left, float* right, float gain) noexcept;
    /** The same from both buffers. */
    int InterpolateStereo (float step, float* left, float* right, float gain) noexcept;

private:
    void Consume (int frames) noexcept;
};

} // namespace NORVELL_VEXEL
