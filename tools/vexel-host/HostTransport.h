#pragma once

#include <cstdint>

namespace vexel_host
{
/** The host's transport: tempo, meter, play state and a position kept both
    in samples and in ticks (960000 a quarter note), advanced per block while
    playing. Owned by the render thread, which also answers the plug-in's
    queries during its render calls. */
class HostTransport
{
public:
    static constexpr double ticksPerQuarterNote = 960000.0;

    explicit HostTransport (double sampleRate);

    void SetTempo (double bpm) noexcept;
    void SetTimeSignature (int numerator, int denominator) noexcept;
    void Play() noexcept { playing = true; }
    void Stop() noexcept { playing = false; }
    void Locate (double quarterNotes) noexcept;
    void Advance (int frames) noexcept;

    double GetTempo() const noexcept { return tempo; }
    int GetNumerator() const noexcept { return numerator; }
    int GetDenominator() const noexcept { return denominator; }
    bool IsPlaying() const noexcept { return playing; }
    int64_t GetSampleLocation() const noexcept { return sampleLocation; }
    double GetTicks() const noexcept { return ticks; }
    int64_t TicksAtSampleLocation (int64_t location) const noexcept;

private:
    double TicksPerSample() const noexcept;

    double sampleRate;
    double tempo = 120.0;
    int numerator = 4;
    int denominator = 4;
    bool playing = false;
    int64_t sampleLocation = 0;
    double ticks = 0.0;
};

} // namespace vexel_host
