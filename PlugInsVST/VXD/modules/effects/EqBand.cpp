/*
 * Filters two channels through one biquad whose coefficients follow gliding settings. The setters
 * for frequency, bandwidth and gain only move targets; ProcessStereo glides towards them once per
 * block and recomputes the coefficients while a value is still moving. Settle skips the glide, and
 * SetType recomputes at once. Both channels share the coefficients but keep their own histories,
 * which only Init clears.
 */
#include "EqBand.h"

#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace NORVELL_VEXEL
{
namespace
{
constexpr float glide = 0.1f;
constexpr float frequencyStep = 0.01f;
constexpr float bandwidthStep = 0.001f;
constexpr float gainStep = 0.01f;
constexpr float halfLn2 = 0.3465736f;
constexpr float noiseScale = 4.656613e-10f * 1e-20f;
} // namespace

void EqBand::Init (float samplePeriod, int bandType) noexcept
{
    // The period must be set before FitFrequency, which derives its upper limit from it.
    period = samplePeriod > 0.0f ? samplePeriod : 1.0f / 44100.0f;
    type = bandType;
    frequency = smoothedFrequency = FitFrequency (1000.0f);
    bandwidth = smoothedBandwidth = 0.5f;
    gain = smoothedGain = 0.1f;
    histories[0] = histories[1] = History();
    noise = 1;
    UpdateCoefficients (true, true);
}

void EqBand::SetType (int bandType) noexcept
{
    if (bandType != type)
    {
        type = bandType;
        // The frequency hasn't changed, so the stored sine and cosine serve again. The histories
        // stay, so the new type carries on from the sound of the old one.
        UpdateCoefficients (false, true);
    }
}

float EqBand::FitFrequency (float hertz) const noexcept
{
    // At 44100 Hz the limit is 0.45 * 44100 = 19845 Hz; at 48000 Hz the share would allow 21600,
    // so 20000 holds.
    const float highest = std::min (highestFrequency, highestShareOfRate / period);
    // Also takes a value that is not a number to the lowest frequency.
    return hertz >= lowestFrequency ? std::min (hertz, highest) : lowestFrequency;
}

void EqBand::SetFrequency (float hertz) noexcept
{
    frequency = FitFrequency (hertz);
}

void EqBand::SetBandwidth (float octaves) noexcept
{
    // Written so that a value that is not a number fails the comparison and becomes the narrowest
    // bandwidth.
    bandwidth = octaves >= narrowestBandwidth ? std::min (octaves, widestBandwidth) : narrowestBandwidth;
}

void EqBand::SetGain (float value) noexcept
{
    gain = value;
}

void EqBand::Settle() noexcept
{
    smoothedFrequency = frequency;
    smoothedBandwidth = bandwidth;
    smoothedGain = gain;
    UpdateCoefficients (true, true);
}

void EqBand::UpdateCoefficients (bool frequencyChanged, bool shapeChanged) noexcept
{
    if (frequencyChanged)
    {
        w0 = VoiceDsp::twoPi * smoothedFrequency * period;
        sinW0 = std::sin (w0);
        cosW0 = std::cos (w0);
    }
    // Dividing by the sine needs w0 strictly between 0 and pi. FitFrequency ensures this, since
    // 0.45 of the rate gives at most 0.9 pi.
    if (frequencyChanged || shapeChanged)
        alpha = sinW0 * std::sinh (halfLn2 * smoothedBandwidth * w0 / sinW0);
    // ProcessStereo compares these with the targets to see whether a final settling step is still
    // due.
    usedFrequency = smoothedFrequency;
    usedBandwidth = smoothedBandwidth;
    usedGain = smoothedGain;

    // The shelf and peak formulas take the square root of the amplitude, 10^(dB / 40):
    // a band's gain at its frequency is then the gain it was set to.
    const float a = std::sqrt (smoothedGain >= smallestGain ? smoothedGain : smallestGain);
    float b0, b1, b2, a0, a1, a2;
    switch (type)
    {
        case highPass:
            b0 = (1.0f + cosW0) * 0.5f; b1 = -(1.0f + cosW0); b2 = b0;
            a0 = 1.0f + alpha; a1 = -2.0f * cosW0; a2 = 1.0f - alpha;
            break;
        // Peaks at a gain of 1 at the centre. As in the high-pass and low-pass cases, the gain
        // setting plays no part.
        case bandPass:
            b0 = alpha; b1 = 0.0f; b2 = -alpha;
            a0 = 1.0f + alpha; a1 = -2.0f * cosW0; a2 = 1.0f - alpha;
            break;
        // At the centre the response is (alpha * a) / (alpha / a) = a * a. A gain of 4 gives a = 2
        // and so a peak of 4.
        case peaking:
            b0 = 1.0f + alpha * a; b1 = -2.0f * cosW0; b2 = 1.0f - alpha * a;
            a0 = 1.0f + alpha / a; a1 = -2.0f * cosW0; a2 = 1.0f - alpha / a;
            break;
        case lowShelf:
        {
            // The slope is fixed, so alpha and with it the bandwidth don't affect the shelves. The
            // lowest frequencies get a * a, the full gain, while the highest pass at 1.
            const float s = std::sqrt (2.0f * a) * sinW0;
            b0 = a * ((a + 1.0f) - (a - 1.0f) * cosW0 + s);
            b1 = 2.0f * a * ((a - 1.0f) - (a + 1.0f) * cosW0);
            b2 = a * ((a + 1.0f) - (a - 1.0f) * cosW0 - s);
            a0 = (a + 1.0f) + (a - 1.0f) * cosW0 + s;
            a1 = -2.0f * ((a - 1.0f) + (a + 1.0f) * cosW0);
            a2 = (a + 1.0f) + (a - 1.0f) * cosW0 - s;
            break;
        }
        // Mirrors the low shelf by turning the sign of the cosine terms, so the full gain falls on
        // the highest frequencies.
        case highShelf:
        {
            const float s = std::sqrt (2.0f * a) * sinW0;
            b0 = a * ((a + 1.0f) + (a - 1.0f) * cosW0 + s);
            b1 = -2.0f * a * ((a - 1.0f) + (a + 1.0f) * cosW0);
            b2 = a * ((a + 1.0f) + (a - 1.0f) * cosW0 - s);
            a0 = (a + 1.0f) - (a - 1.0f) * cosW0 + s;
            a1 = 2.0f * ((a - 1.0f) - (a + 1.0f) * cosW0);
            a2 = (a + 1.0f) - (a - 1.0f) * cosW0 - s;
            break;
        }
        // Any type value without a case of its own also ends here.
        default: // low-pass, types 0 and 3
            b0 = (1.0f - cosW0) * 0.5f; b1 = 1.0f - cosW0; b2 = b0;
            a0 = 1.0f + alpha; a1 = -2.0f * cosW0; a2 = 1.0f - alpha;
            break;
    }
    // Dividing by a0 makes the leading feedback coefficient 1, which the filter loop and
    // GetMagnitude both assume.
    coefficients = { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

// The two pointers must name different buffers, or each sample would be filtered twice.
void EqBand::ProcessStereo (float* left, float* right, int frameCount) noexcept
{
    // From 1000 towards 2000 Hz the blocks give 1100, 1190, 1271. The glide counts blocks, not
    // samples, so shorter blocks make it faster in time.
    smoothedFrequency += (frequency - smoothedFrequency) * glide;
    smoothedBandwidth += (bandwidth - smoothedBandwidth) * glide;
    smoothedGain += (gain - smoothedGain) * glide;
    const bool frequencyMoving = std::fabs (frequency - smoothedFrequency) >= frequencyStep;
    const bool shapeMoving = std::fabs (bandwidth - smoothedBandwidth) >= bandwidthStep || std::fabs (gain - smoothedGain) >= gainStep;
    if (frequencyMoving || shapeMoving)
    {
        UpdateCoefficients (frequencyMoving, shapeMoving);
    }
    else if (usedFrequency != frequency || usedBandwidth != bandwidth || usedGain != gain)
    {
        // Close enough: settle on the targets, so the filter ends exactly where it was set.
        const bool frequencySettles = usedFrequency != frequency;
        smoothedFrequency = frequency;
        smoothedBandwidth = bandwidth;
        smoothedGain = gain;
        UpdateCoefficients (frequencySettles, true);
    }

    const Coefficients c = coefficients;
    float* channels[2] = { left, right };
    for (int i = 0; i < frameCount; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            History& h = histories[ch];
            // An offset of at most about 1e-20, far below hearing, keeps the feedback from
            // decaying into slow denormal numbers during silence.
            const float n = (float) (int32_t) VoiceDsp::NextNoise (noise) * noiseScale;
            const float x = channels[ch][i] + n;
            const float y = c.b0 * x + c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2;
            // The older values must be shifted first, or x1 and y1 would be overwritten before x2
            // and y2 had taken them.
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;
            channels[ch][i] = y;
        }
}

double EqBand::GetMagnitude (double hertz) const noexcept
{
    // This is one sample of delay at the given frequency, so its square stands for two. During a
    // glide the result follows the current coefficients, not the targets.
    const std::complex<double> z = std::polar (1.0, -2.0 * std::numbers::pi * hertz * (double) period);
    const Coefficients& c = coefficients;
    const std::complex<double> numerator = (double) c.b0 + (double) c.b1 * z + (double) c.b2 * z * z;
    const std::complex<double> denominator = 1.0 + (double) c.a1 * z + (double) c.a2 * z * z;
    return std::abs (numerator / denominator);
}

} // namespace NORVELL_VEXEL
