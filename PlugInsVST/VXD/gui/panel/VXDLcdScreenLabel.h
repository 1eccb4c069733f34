#pragma once

#include "LcdScreenText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** One line of the panel screen; a text longer than the screen scrolls. */
class VXDLcdScreenLabel : public juce::Label, private juce::Timer
{
public:
    explicit VXDLcdScreenLabel (const juce::String& name) : juce::Label (name) {}
    ~VXDLcdScreenLabel() override { stopTimer(); }

    /** Shows the whole text, unscrolled. */
    void SetText (const juce::String& text);
    /** Shows the first line of the text, scrolling it when it is longer than the screen. */
    void SetScrollingText (const juce::String& text);
    bool IsScrolling() const noexcept { return line.IsScrolling(); }
    /** One step of the scroll, as the timer makes it (tests call it). */
    void Step() { timerCallback(); }
    int GetInterval() const noexcept { return getTimerInterval(); }

private:
    void timerCallback() override;

    ScrollingLine line;
};

} // namespace NORVELL_VEXEL
