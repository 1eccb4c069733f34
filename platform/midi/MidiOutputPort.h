#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace NORVELL_VEXEL
{
/** One opened MIDI output: messages are sent at once on the calling thread.
    Sending from several threads at a time is allowed. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual juce::String GetName() const = 0;
    virtual void SendMessageNow (const juce::MidiMessage& message) = 0;
};

} // namespace NORVELL_VEXEL
