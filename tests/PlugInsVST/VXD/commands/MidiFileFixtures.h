#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vexel_test
{
/** Standard MIDI File bytes written by hand, so that the tests can make the
    files the toolkit's writer never makes (SMPTE or zero timing, odd time
    signatures). Events are added in time order with absolute ticks. */
class MidiFileBytes
{
public:
    MidiFileBytes (int format, int division) : format (format), division (division) {}

    /** Starts a new track; events go to the last one started. */
    MidiFileBytes& Track();
    MidiFileBytes& Event (uint32_t tick, std::initializer_list<uint8_t> bytes);
    MidiFileBytes& TimeSignature (uint32_t tick, uint8_t numerator, uint8_t denominatorPower);
    MidiFileBytes& Tempo (uint32_t tick, uint32_t microsecondsPerQuarter);
    MidiFileBytes& Note (uint32_t tick, uint32_t length, uint8_t note, uint8_t velocity, uint8_t channel = 9);
    /** The end-of-track event of the last track. */
    MidiFileBytes& End (uint32_t tick);

    std::vector<uint8_t> Bytes() const;

private:
    struct Timed
    {
        uint32_t tick;
        std::vector<uint8_t> bytes;
    };
    int format, division;
    std::vector<std::vector<Timed>> tracks;
};

} // namespace vexel_test
