/*
 * Builds the bytes of a Standard MIDI File from events given with absolute ticks. The chained
 * calls only collect events per track; Bytes then sorts each track, turns the ticks into deltas
 * and writes the chunks with big-endian lengths. No end-of-track event is added automatically, so
 * the caller has to ask for it with End.
 */
#include "MidiFileFixtures.h"

#include <algorithm>

namespace vexel_test
{
namespace
{
void Put16 (std::vector<uint8_t>& out, int v)
{
    out.push_back ((uint8_t) (v >> 8));
    out.push_back ((uint8_t) v);
}

void Put32 (std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((uint8_t) (v >> shift));
}

// Seven bits go in a byte, high group first, with the top bit set on all but the last: 480 splits
// into 0x60 and 3 and is written 0x83 0x60. The do loop gives 0 its one byte.
void PutVariable (std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t groups[5];
    int n = 0;
    do
    {
        groups[n++] = (uint8_t) (v & 0x7f);
        v >>= 7;
    } while (v != 0);
    while (n-- > 0)
        out.push_back ((uint8_t) (groups[n] | (n > 0 ? 0x80 : 0)));
}
} // namespace

MidiFileBytes& MidiFileBytes::Track()
{
    tracks.emplace_back();
    return *this;
}

MidiFileBytes& MidiFileBytes::Event (uint32_t tick, std::initializer_list<uint8_t> bytes)
{
    if (tracks.empty())
        Track();
    tracks.back().push_back ({ tick, bytes });
    return *this;
}

MidiFileBytes& MidiFileBytes::TimeSignature (uint32_t tick, uint8_t numerator, uint8_t denominatorPower)
{
    return Event (tick, { 0xff, 0x58, 4, numerator, denominatorPower, 24, 8 });
}

MidiFileBytes& MidiFileBytes::Tempo (uint32_t tick, uint32_t us)
{
    return Event (tick, { 0xff, 0x51, 3, (uint8_t) (us >> 16), (uint8_t) (us >> 8), (uint8_t) us });
}

MidiFileBytes& MidiFileBytes::Note (uint32_t tick, uint32_t length, uint8_t note, uint8_t velocity, uint8_t channel)
{
    Event (tick, { (uint8_t) (0x90 | channel), note, velocity });
    return Event (tick + length, { (uint8_t) (0x80 | channel), note, 0 });
}

MidiFileBytes& MidiFileBytes::End (uint32_t tick)
{
    return Event (tick, { 0xff, 0x2f, 0 });
}

std::vector<uint8_t> MidiFileBytes::Bytes() const
{
    std::vector<uint8_t> out { 'M', 'T', 'h', 'd', 0, 0, 0, 6 };
    Put16 (out, format);
    Put16 (out, (int) tracks.size());
    Put16 (out, division);
    for (auto track : tracks)
    {
        // Note adds its note-off before later calls may add earlier events, so sorting keeps the
        // unsigned deltas from wrapping. Being stable, it leaves events of one tick in the order
        // added. `track` is a copy, so the collected events stay as they were.
        std::stable_sort (track.begin(), track.end(), [] (const Timed& a, const Timed& b) { return a.tick < b.tick; });
        std::vector<uint8_t> body;
        uint32_t last = 0;
        for (const auto& e : track)
        {
            PutVariable (body, e.tick - last);
            last = e.tick;
            body.insert (body.end(), e.bytes.begin(), e.bytes.end());
        }
        out.insert (out.end(), { 'M', 'T', 'r', 'k' });
        Put32 (out, (uint32_t) body.size());
        out.insert (out.end(), body.begin(), body.end());
    }
    return out;
}

} // namespace vexel_test
