#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** One opened MIDI input as the input hub holds it. It delivers what it
    receives to the hub that opened it, on its own input thread, from Start
    until Stop. The toolkit's devices are wrapped by ToolkitMidiInputPort;
    tests provide their own. */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual juce::String GetName() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

} // namespace NORVELL_VEXEL
