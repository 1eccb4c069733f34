#pragma once

namespace NORVELL_VEXEL
{
/** A band-limited unit step sampled at 64 points per sample over 32 samples:
    a minimum-phase step (windowed sinc made minimum phase through its
    cepstrum, then integrated) that rises from 0 to 1 within three samples and
    rings around 1, pinned at whole-sample offsets 0 to 6 and 20 to the values
    the oscillator's corrections were tuned with. Built once, the first time
    it is asked for (the module library asks at registration, before any audio
    thread runs), and constant afterwards. */
class BandLimitedStepTable
{
public:
    static constexpr int pointsPerSample = 64;
    static constexpr int samples = 32;
    static constexpr int size = pointsPerSample * samples;

    /** The 2048 points and one more equal to the last, so that an interpolation
        at the last point stays inside. */
    static const float* Get();

    /** Linear interpolation of the table at `position` (in 1/64 sample), clamped to the table. */
    static float Interpolate (const float* table, float position) noexcept;

    BandLimitedStepTable() = delete;
};

} // namespace NORVELL_VEXEL
