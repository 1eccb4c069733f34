#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** What a chain's bar button hands on: its presses, drags, releases and
    double-clicks, in the listener's own coordinates. */
class VXDPatternSongButtonListener
{
public:
    virtual void BarMouseDown (const juce::MouseEvent&) = 0;
    virtual void BarMouseDrag (const juce::MouseEvent&) = 0;
    virtual void BarMouseUp (const juce::MouseEvent&) = 0;
    virtual void BarMouseDoubleClick (const juce::MouseEvent&) = 0;
    /** The component whose coordinates the events are given in. */
    virtual juce::Component& GetBarListenerComponent() = 0;
    virtual ~VXDPatternSongButtonListener() = default;
};

} // namespace NORVELL_VEXEL
