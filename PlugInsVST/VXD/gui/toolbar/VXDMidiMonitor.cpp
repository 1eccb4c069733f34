/*
 * Lights a coloured overlay on Flash and clears it when the timer fires.
 */
#include "VXDMidiMonitor.h"

namespace NORVELL_VEXEL
{
VXDMidiMonitor::VXDMidiMonitor (int monitorKind) : kind (monitorKind) { setInterceptsMouseClicks (false, false); }

void VXDMidiMonitor::Flash()
{
    lit = true;
    repaint();
    // A running timer is not restarted, so flashes in quick succession cannot hold the lamp lit
    // without a break.
    if (! isTimerRunning())
        startTimer (flashMs);
}

void VXDMidiMonitor::EndFlash()
{
    stopTimer();
    lit = false;
    repaint();
}

void VXDMidiMonitor::paint (juce::Graphics& g)
{
    if (lit)
        g.fillAll ((kind == clockIn ? juce::Colours::red : juce::Colours::yellow).withAlpha (0.6f));
}

} // namespace NORVELL_VEXEL
