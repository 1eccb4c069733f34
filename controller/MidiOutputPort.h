#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace NORVELL_VEXEL
{
/** A MIDI output as the clock and record managers use it: messages are sent
    at once on the calling thread. The toolkit's devices are wrapped by
    ToolkitMidiOutputPort; tests provide their own. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual juce::String GetName() const = 0;
    virtual void SendMessageNow (const juce::MidiMessage& message) = 0;
};

} // namespace NORVELL_VEXEL
