#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace NORVELL_VEXEL
{
/** Something attached to a port pair of the loopback bus, as a USB device
    is: it receives what programs send to the pair's output and answers
    through LoopbackMidiBus::SendFromDevice, which arrives on the pair's input. */
class LoopbackMidiDevice
{
public:
    virtual ~LoopbackMidiDevice() = default;
    /** A message sent to the device's output; called on the device's own thread of the bus. */
    virtual void HandleMessageFromProgram (const juce::MidiMessage& message) = 0;
};

} // namespace NORVELL_VEXEL
