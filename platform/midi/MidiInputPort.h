#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** One opened MIDI input. From Start until Stop it hands what it receives to
    the receiver it was opened with, on an input thread of its own. Stop and
    the destructor return only when no delivery is running any more, so the
    receiver may go away right after (called from within a delivery, Stop
    only ends the next ones). */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual juce::String GetName() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

} // namespace NORVELL_VEXEL
