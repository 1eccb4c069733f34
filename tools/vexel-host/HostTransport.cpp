/*
 * Keeps one position in two units, samples and ticks. Locate sets both from quarter notes, and
 * Advance moves both by a block while playing. A tempo change affects later steps and conversions
 * but leaves the position already reached as it is.
 */
#include "HostTransport.h"

#include <cmath>

namespace vexel_host
{
// A rate that is not positive falls back to 44100, which keeps the division in TicksPerSample from
// being by zero.
HostTransport::HostTransport (double rate) : sampleRate (rate > 0.0 ? rate : 44100.0) {}

void HostTransport::SetTempo (double bpm) noexcept
{
    if (bpm > 0.0)
        tempo = bpm;
}

void HostTransport::SetTimeSignature (int num, int den) noexcept
{
    if (num > 0 && den > 0)
    {
        numerator = num;
        denominator = den;
    }
}

void HostTransport::Locate (double quarterNotes) noexcept
{
    ticks = quarterNotes * ticksPerQuarterNote;
    // At 120 BPM and 44100 Hz, 4 quarter notes are 2 seconds: sample 88200 and tick 3840000.
    sampleLocation = (int64_t) std::llround (quarterNotes * 60.0 / tempo * sampleRate);
}

void HostTransport::Advance (int frames) noexcept
{
    if (! playing || frames <= 0)
        return;
    ticks += frames * TicksPerSample();
    sampleLocation += frames;
}

double HostTransport::TicksPerSample() const noexcept
{
    // At 120 BPM and 48000 Hz this is 2 * 960000 / 48000 = 40 ticks a sample.
    return tempo / 60.0 * ticksPerQuarterNote / sampleRate;
}

int64_t HostTransport::TicksAtSampleLocation (int64_t location) const noexcept
{
    // Extends the current tempo in a straight line from the current position, backwards too for an
    // earlier location.
    return (int64_t) std::llround (ticks + double (location - sampleLocation) * TicksPerSample());
}

} // namespace vexel_host
