/*
 * Resamples one stream to blocks of 32 stereo frames at the played pitch. Reset and then Attach
 * prepare a reader; each Render works out the step, fills the buffers up behind the frames still
 * held, interpolates, and lets Consume move the unread frames to the front. The fractional
 * position and heldFrames carry over between blocks, so one block continues exactly where the last
 * one stopped.
 */
#include "SampleStreamReader.h"

#include "InterpolateFifthOrder.h"
#include "SampleWords.h"

#include "VXD/modules/curves/PitchTables.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/SampleStreamAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
template <typename T>
T ReadPayload (const ModuleStateWords& words, int byte, T fallback) noexcept
{
    const uint8_t* bytes = words.GetBlockBytes ((size_t) byte, sizeof (T));
    if (bytes == nullptr)
        return fallback;
    T value;
    std::memcpy (&value, bytes, sizeof (T));
    return value;
}

/** Interpolates 32 frames from `buffer` starting at `position`. */
float Interpolate (const float* buffer, float position, float step, float gain, float* out) noexcept
{
    float p = position;
    for (int j = 0; j < SampleStreamReader::blockFrames; ++j)
    {
        // Each output frame reads buffer[i] to buffer[i + 3] without a bounds check, so the buffer
        // must reach three frames past the last whole position. From position 0.5 with step 1.5
        // the last frame is at 47 and reads up to index 50; the returned end is 48.5.
        const int i = (int) p;
        const float t = p - (float) i;
        out[j] = InterpolateFifthOrderUnguarded (t, buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3]) * gain;
        p += step;
    }
    return p;
}
} // namespace

void SampleStreamReader::Reset() noexcept
{
    position = 0.0f;
    // Counts the one silent frame that Attach puts at index 0, so the first audio is written from
    // index 1.
    heldFrames = 1;
    channels = 1;
    buffers = nullptr;
}

void SampleStreamReader::Attach (StreamReaderBuffers* pair) noexcept
{
    buffers = pair;
    if (buffers != nullptr)
    {
        // The frame before the stream's first: what the interpolation reads behind it.
        buffers->left[0] = 0.0f;
        buffers->right[0] = 0.0f;
    }
}

float SampleStreamReader::GetStep (const SampleValues& sample, float note, float playerPitch, float modulation) noexcept
{
    // In fixed mode the note has no part: pitch 3 and player pitch 2 give 5 on each key. Otherwise
    // the distance from the sample's pitch counts: note 72 on a sample at 60 gives 12.
    float d = sample.pitchMode == fixedPitchMode ? sample.pitch + playerPitch : note + playerPitch - sample.pitch;
    d += modulation * pitchRange;
    // A broken value (NaN from a record) plays at the sample's own pitch.
    if (! std::isfinite (d))
        d = 0.0f;
    // Limited before the table lookup, and after the finite test, since a NaN would pass through
    // the clamp.
    d = std::clamp (d, -pitchRange, pitchRange);
    const float step = 1.0f / SemitoneToRatio (-d);
    return std::clamp (step, minimumStep, maximumStep);
}

SampleStreamReader::SampleValues SampleStreamReader::ReadSample (const ModuleInstance* sample) noexcept
{
    SampleValues values;
    if (sample == nullptr)
        return values;
    const ModuleStateWords words (const_cast<ModuleInstance&> (*sample));
    values.pitch = ReadPayload<float> (words, SampleWords::pitchByte, 0.0f);
    values.pitchMode = ReadPayload<uint8_t> (words, SampleWords::pitchModeByte, 0);
    // A field that cannot be read plays at gain 1, but a stored gain that is not finite is
    // silenced just below.
    values.gain = ReadPayload<float> (words, SampleWords::gainByte, 1.0f);
    if (! std::isfinite (values.gain))
        values.gain = 0.0f;
    if (! std::isfinite (values.pitch))
        values.pitch = 0.0f;
    return values;
}

void SampleStreamReader::Render (float* left, float* right, SampleStreamAccess& streams, int client, int streamId,
                                 const SampleValues& sample, float note, float playerPitch, float modulation,
                                 int restart, int32_t* prefetchFlag) noexcept
{
    // Without buffers the block is silent and the stream is not read, so it does not advance.
    if (buffers == nullptr)
    {
        std::fill (left, left + blockFrames, 0.0f);
        std::fill (right, right + blockFrames, 0.0f);
        return;
    }

    const float step = GetStep (sample, note, playerPitch, modulation);
    // The held count is used as an offset into the buffers and sets how many frames are requested,
    // so it must stay within them.
    const int held = std::clamp ((int) heldFrames, 0, bufferFrames);
    int gotChannels = channels;
    // Past the end of the range the server delivers silence; its result changes nothing here.
    streams.GetAudio (client, streamId, buffers->left + held, buffers->right + held, bufferFrames - held, restart,
                      &gotChannels, prefetchFlag);
    // Any count below 2 is handled as mono, any above as stereo.
    const int nowChannels = gotChannels >= 2 ? 2 : 1;
    // A stream that turned stereo (its object got another file) has never
    // filled the right buffer: the frames held there are the left ones.
    if (nowChannels == 2 && channels != 2)
        std::memcpy (buffers->right, buffers->left, sizeof (float) * (size_t) held);
    channels = nowChannels;

    const int consumed = channels == 2 ? InterpolateStereo (step, left, right, sample.gain)
                                       : InterpolateMono (step, left, right, sample.gain);
    // Has to follow the interpolation, as it shifts the frames that were just read.
    Consume (consumed);
}

int SampleStreamReader::InterpolateMono (float step, float* left, float* right, float gain) noexcept
{
    const float end = Interpolate (buffers->left, position, step, gain, left);
    std::memcpy (right, left, sizeof (float) * blockFrames);
    // The whole frames are used up and the fraction stays as the next start: an end of 48.5
    // consumes 48 and leaves position 0.5.
    const int whole = (int) end;
    position = end - (float) whole;
    return whole;
}

int SampleStreamReader::InterpolateStereo (float step, float* left, float* right, float gain) noexcept
{
    // Both sides must start from the same position, so it is updated only after the second pass.
    // They take equal steps, so the end of the left side serves for both.
    Interpolate (buffers->right, position, step, gain, right);
    const float end = Interpolate (buffers->left, position, step, gain, left);
    const int whole = (int) end;
    position = end - (float) whole;
    return whole;
}

void SampleStreamReader::Consume (int frames) noexcept
{
    const int c = std::clamp (frames, 0, bufferFrames);
    heldFrames = bufferFrames - c;
    // The ranges can overlap, hence memmove. The right buffer is shifted for mono too, so both
    // sides keep the same held count.
    std::memmove (buffers->left, buffers->left + c, sizeof (float) * (size_t) heldFrames);
    std::memmove (buffers->right, buffers->right + c, sizeof (float) * (size_t) heldFrames);
}

} // namespace NORVELL_VEXEL
