#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The beat repeater's capture: two stereo pairs of bar buffers of 576000
    samples each (six seconds at 96 kHz, four beats at 40 BPM), in memory the
    owner hands over. Above 96 kHz each stored sample holds the mean of k
    engine samples (k = the rate over 96 kHz, rounded up), so a bar at 40 BPM
    fits at every rate up to 384 kHz; positions are always in engine samples. */
class BeatRepeaterCapture
{
public:
    static constexpr int storedFrames = 576000;
    static constexpr int bufferCount = 4;
    static constexpr int64_t memoryFloats = (int64_t) storedFrames * bufferCount;
    static constexpr float fullRate = 96000.0f;

    /** Lays out the buffers for `rate` and clears them over the capacity. */
    void Init (float* memory, float rate) noexcept;

    /** Engine samples the capture can hold: at least six seconds at any rate. */
    int GetCapacity() const noexcept { return capacity; }
    int GetDecimation() const noexcept { return decimation; }

    /** Captures a frame at `position` (0 to capacity - 1) into a pair, and into
        the other pair too when `both`. */
    void Write (int pair, int position, float left, float right, bool both) noexcept
    {
        if (buffers[0] == nullptr || position < 0 || position >= capacity)
            return;
        if (decimation == 1)
        {
            // Each stored sample is the mean of one: the sum started from zero, divided by one.
            sums[0] = 0.0f + left;
            sums[1] = 0.0f + right;
            summed = 1;
            Store (pair, position, sums[0], sums[1], both);
            return;
        }
        WriteDecimated (pair, position, left, right, both);
    }

    /** Copies the first `frames` engine samples of one pair into the other. */
    void CopyPair (int from, int frames) noexcept;

    /** A channel of a pair at `position`: the stored sample for an integral
        position without `interpolate`, else the four-point read whose
        neighbours wrap inside the slice (and the bar). */
    float Read (int pair, int channel, float position, int sliceStart, int sliceLength, int bar, bool interpolate) const noexcept;

private:
    float* Buffer (int pair, int channel) const noexcept { return buffers[2 * pair + channel]; }
    void Store (int pair, int index, float left, float right, bool both) noexcept
    {
        Buffer (pair, 0)[index] = left;
        Buffer (pair, 1)[index] = right;
        if (both)
        {
            Buffer (1 - pair, 0)[index] = left;
            Buffer (1 - pair, 1)[index] = right;
        }
    }
    void WriteDecimated (int pair, int position, float left, float right, bool both) noexcept;
    int Stored (int index, int base, int sliceStart, int sliceLength, int bar) const noexcept;

    float* buffers[bufferCount] {};
    int32_t capacity = 0;
    int32_t decimation = 1;
    // The running mean of the engine samples of the stored sample being written.
    float sums[2] {};
    int32_t summed = 0;
};

} // namespace NORVELL_VEXEL
