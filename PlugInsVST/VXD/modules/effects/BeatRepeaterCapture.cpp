/*
 * Stores incoming audio in two stereo pairs of bar buffers and reads it back at whole or
 * fractional positions. Init must come first, since it sets the decimation and capacity by which
 * the other methods turn engine positions into stored indices. Writing averages neighbouring
 * samples at high rates, and reading sends each index through Stored, which wraps it within the
 * slice and the bar. Without memory the buffers stay null, and then copying does nothing and
 * reading gives silence.
 */
#include "BeatRepeaterCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NORVELL_VEXEL
{
void BeatRepeaterCapture::Init (float* memory, float rate) noexcept
{
    // 44100 and 96000 give 1, while 192000 gives 2.
    decimation = std::max (1, (int) std::ceil (rate / fullRate));
    // Four beats at 40 BPM: six seconds.
    const int64_t wanted = (int64_t) (rate * 60.0f * 0.025f * 4.0f);
    // At 48 kHz this is 288000 samples; the upper clamp keeps position / decimation below
    // storedFrames.
    capacity = (int32_t) std::clamp<int64_t> (wanted, 1, (int64_t) storedFrames * decimation);
    const int stored = std::min (storedFrames, (capacity + decimation - 1) / decimation);
    for (int b = 0; b < bufferCount; ++b)
    {
        buffers[b] = memory != nullptr ? memory + (size_t) b * storedFrames : nullptr;
        if (buffers[b] != nullptr)
            std::memset (buffers[b], 0, (size_t) stored * sizeof (float));
    }
    sums[0] = sums[1] = 0.0f;
    summed = 0;
}

// The mean so far is stored at every call, so a group still being filled is readable. With a
// decimation of 2, position 10 stores its sample at index 5, and position 11 replaces it with the
// mean of both. Positions must arrive in order, as the sums restart just at a group's first
// position.
void BeatRepeaterCapture::WriteDecimated (int pair, int position, float left, float right, bool both) noexcept
{
    const int index = position / decimation;
    if (position % decimation == 0)
    {
        sums[0] = sums[1] = 0.0f;
        summed = 0;
    }
    sums[0] += left;
    sums[1] += right;
    ++summed;
    Store (pair, index, sums[0] / (float) summed, sums[1] / (float) summed, both);
}

void BeatRepeaterCapture::CopyPair (int from, int frames) noexcept
{
    if (buffers[0] == nullptr)
        return;
    // Rounds up so that a partly filled last stored sample is copied too.
    const int stored = std::clamp ((frames + decimation - 1) / decimation, 0, storedFrames);
    for (int channel = 0; channel < 2; ++channel)
        std::memcpy (Buffer (1 - from, channel), Buffer (from, channel), (size_t) stored * sizeof (float));
}

int BeatRepeaterCapture::Stored (int index, int base, int sliceStart, int sliceLength, int bar) const noexcept
{
    // A neighbour of a sample inside the slice wraps to the slice's other end, so a
    // repeated slice loops without a seam; everything stays inside the bar.
    const int start = sliceStart / decimation;
    const int length = std::max (1, sliceLength / decimation);
    // For a slice of 50 stored samples from 100, base 149 with index 150 gives 100, and base 100
    // with index 99 gives 149. A base outside the slice skips this and wraps in the bar alone.
    if (base >= start && base < start + length)
    {
        if (index < start)
            index += length;
        else if (index >= start + length)
            index -= length;
    }
    const int barStored = std::clamp (bar / decimation, 1, storedFrames);
    index %= barStored;
    return index < 0 ? index + barStored : index;
}

float BeatRepeaterCapture::Read (int pair, int channel, float position, int sliceStart, int sliceLength, int bar,
                                 bool interpolate) const noexcept
{
    const float* x = buffers[0] != nullptr ? Buffer (pair, channel) : nullptr;
    if (x == nullptr || ! std::isfinite (position))
        return 0.0f;
    const float q = position / (float) decimation;
    const float b = std::floor (q);
    const int base = (int) b;
    if (! interpolate && q == b)
        return x[Stored (base, base, sliceStart, sliceLength, bar)];

    // Two parabolas, one through h, l, m and one through l, m, n, are blended by o. At o = 0 the
    // result is l and towards 1 it reaches m, so neighbouring intervals join without a step.
    const float o = q - b;
    const float t = o + 1.0f;
    const float h = x[Stored (base - 1, base, sliceStart, sliceLength, bar)];
    const float l = x[Stored (base, base, sliceStart, sliceLength, bar)];
    const float m = x[Stored (base + 1, base, sliceStart, sliceLength, bar)];
    const float n = x[Stored (base + 2, base, sliceStart, sliceLength, bar)];
    const float r = (n + l) * 0.5f - m;
    const float u = (m + h) * 0.5f - l;
    return ((m - l - r) * o + r * o * o + l) * o + (1.0f - o) * ((l - h - u) * t + u * t * t + h);
}

} // namespace NORVELL_VEXEL
