// Fuzzes the host stand-in's reader of Standard MIDI Files: any bytes are
// either refused with a reason or read whole, every message of one to three
// bytes with a status byte and a finite, non-negative time. Any crash, overrun
// or hang stops the run.

#include "FuzzSeeds.h"
#include "tools/vexel-host/MidiFileReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdlib>

namespace
{
void Require (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    vexel_host::MidiFileReader reader;
    std::string why;
    const std::vector<uint8_t> bytes (data, data + size);
    if (! reader.Read (bytes, why))
    {
        Require (! why.empty());
        return 0;
    }
    Require (reader.GetSkipped() >= 0);
    for (const auto& message : reader.GetMessages())
    {
        Require (message.length >= 2 && message.length <= 3);
        Require ((message.bytes[0] & 0x80) != 0 && message.bytes[0] < 0xF0);
        Require (std::isfinite (message.seconds) && message.seconds >= 0.0);
    }
    return 0;
}

void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    // The toolkit's writer: one file in beats with a tempo change and system
    // exclusive over two tracks, one in time code.
    juce::MidiMessageSequence conductor, notes;
    conductor.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    conductor.addEvent (juce::MidiMessage::tempoMetaEvent (250000), 480);
    notes.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
    notes.addEvent (juce::MidiMessage::noteOff (1, 36), 120);
    notes.addEvent (juce::MidiMessage::programChange (2, 5), 240);
    notes.addEvent (juce::MidiMessage::controllerEvent (3, 7, 90), 300);
    const juce::uint8 sysex[] = { 0x7D, 0x01, 0x02 };
    notes.addEvent (juce::MidiMessage::createSysExMessage (sysex, 3), 400);
    notes.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 960);

    for (const bool timeCode : { false, true })
    {
        juce::MidiFile file;
        if (timeCode)
            file.setSmpteTimeFormat (25, 40);
        else
            file.setTicksPerQuarterNote (480);
        file.addTrack (conductor);
        file.addTrack (notes);
        juce::MemoryOutputStream out;
        file.writeTo (out, 1);
        const auto* begin = static_cast<const uint8_t*> (out.getData());
        seeds.emplace_back (begin, begin + out.getDataSize());
    }
}
