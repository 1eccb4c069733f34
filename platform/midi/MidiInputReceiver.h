#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace NORVELL_VEXEL
{
class MidiInputPort;

/** What an opened MIDI input delivers to, on its input thread. */
class MidiInputReceiver
{
public:
    virtual ~MidiInputReceiver() = default;
    virtual void HandleIncomingMidi (MidiInputPort* source, const juce::MidiMessage& message) = 0;
    /** A piece of a system-exclusive message still arriving; the whole one follows as a message. */
    virtual void HandlePartialSysex (MidiInputPort* source, const juce::uint8* data, int size) {}
};

} // namespace NORVELL_VEXEL
