#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace NORVELL_VEXEL
{
class MidiInputPort;

/** A receiver of the messages of one MIDI input opened through the hub;
    called on the device's MIDI input thread. */
class VXDMidiInputListener
{
public:
    virtual ~VXDMidiInputListener() = default;
    virtual void HandleInputMessage (int id, MidiInputPort* input, const juce::MidiMessage& message) = 0;
    virtual void HandlePartialSysex (int id, MidiInputPort* input, const juce::uint8* data, int size) {}
};

} // namespace NORVELL_VEXEL
