#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** Listener of the instance's MIDI clock input selection (message thread). */
class MidiClockSelectorListener
{
public:
    virtual ~MidiClockSelectorListener() = default;
    virtual void InputSelected (const juce::String& deviceName) = 0;
    virtual bool IsInputSelected (const juce::String& deviceName) const = 0;
};

} // namespace NORVELL_VEXEL
