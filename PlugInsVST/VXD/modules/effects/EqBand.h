#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One smoothed biquad section of the equalisers and the vocal filter: the
    audio-EQ-cookbook low-pass, high-pass, band-pass, peaking and shelving
    filters (bandwidth form of alpha, shelf slope 1), whose frequency,
    bandwidth and gain glide a tenth of the way to their targets each block.
    Frequencies are kept below the Nyquist frequency and gains above zero, so
    no setting divides by zero or leaves the section unstable. */
class EqBand
{
public:
    enum Type
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2,
        lowPassToo = 3,
        peaking = 4,
        lowShelf = 5,
        highShelf = 6
    };

    static constexpr float lowestFrequency = 10.0f;
    static constexpr float highestFrequency = 20000.0f;
    /** The highest frequency as a share of the sample rate (below the Nyquist frequency). */
    static constexpr float highestShareOfRate = 0.45f;
    static constexpr float narrowestBandwidth = 0.1f;
    static constexpr float widestBandwidth = 15.0f;
    /** The smallest gain the formulas see: -80 dB. */
    static constexpr float smallestGain = 0.0001f;

    /** Type 4 at 1000 Hz, bandwidth 0.5, gain 0.1 (targets and smoothed), histories
        cleared, coefficients computed. */
    void Init (float samplePeriod, int type = peaking) noexcept;

    void SetType (int type) noexcept;
    /** Clamped to [10, 20000] Hz and below 0.45 of the sample rate. */
    void SetFrequency (float hertz) noexcept;
    /** Clamped to [0.1, 15] octaves. */
    void SetBandwidth (float octaves) noexcept;
    /** The linear gain at the band's frequency, as it is (the formulas never see
        less than smallestGain). */
    void SetGain (float gain) noexcept;

    /** The glide ends at once: the filter stands where it was set (a band set up
        or loaded starts there). */
    void Settle() noexcept;

    /** One block of both channels in place: the glide, then the filter. */
    void ProcessStereo (float* left, float* right, int frameCount) noexcept;

    /** Recomputes the coefficients from the smoothed values (new sine and
        cosine when the frequency changed). */
    void UpdateCoefficients (bool frequencyChanged, bool shapeChanged) noexcept;

    /** |H| of the current coefficients at `hertz`. */
    double GetMagnitude (double hertz) const noexcept;

    float GetFrequency() const noexcept { return frequency; }
    float GetBandwidth() const noexcept { return bandwidth; }
    float GetSmoothedFrequency() const noexcept { return smoothedFrequency; }

    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };
    const Coefficients& GetCoefficients() const noexcept { return coefficients; }

private:
    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    float FitFrequency (float hertz) const noexcept;

    int type = peaking;
    float period = 1.0f / 44100.0f;
    float gain = 0.1f, smoothedGain = 0.1f;
    float bandwidth = 0.5f, smoothedBandwidth = 0.5f;
    float frequency = 1000.0f, smoothedFrequency = 1000.0f;
    // The values the coefficients were computed from.
    float usedGain = 0.1f, usedBandwidth = 0.5f, usedFrequency = 1000.0f;
    float w0 = 0.0f, sinW0 = 0.0f, cosW0 = 1.0f, alpha = 0.0f;
    Coefficients coefficients;
    History histories[2];
    uint32_t noise = 1;
};

} // namespace NORVELL_VEXEL
