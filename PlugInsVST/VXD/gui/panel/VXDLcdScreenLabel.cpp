/*
 * Puts text on the label either still or through a scrolling line, whose returned interval drives
 * the timer and stops it at zero or below.
 */
#include "VXDLcdScreenLabel.h"

namespace NORVELL_VEXEL
{
void VXDLcdScreenLabel::SetText (const juce::String& text)
{
    stopTimer();
    line.Stop();
    setText (text, juce::dontSendNotification);
}

void VXDLcdScreenLabel::SetScrollingText (const juce::String& text)
{
    stopTimer();
    const int interval = line.Start (text);
    setText (line.Shown(), juce::dontSendNotification);
    if (interval > 0)
        startTimer (interval);
}

void VXDLcdScreenLabel::timerCallback()
{
    const int interval = line.Tick();
    setText (line.Shown(), juce::dontSendNotification);
    // Calling startTimer restarts the countdown, so it is done only for a changed interval.
    if (interval <= 0)
        stopTimer();
    else if (interval != getTimerInterval())
        startTimer (interval);
}

} // namespace NORVELL_VEXEL
