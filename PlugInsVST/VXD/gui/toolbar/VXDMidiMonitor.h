#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** A MIDI clock lamp of the toolbar: a flash lights it for 200 ms, red for
    the clock coming in, yellow for the clock going out. */
class VXDMidiMonitor : public juce::Component, private juce::Timer
{
public:
    enum Kind
    {
        clockIn = 0,
        clockOut = 1
    };
    static constexpr int flashMs = 200;

    explicit VXDMidiMonitor (int kind);
    ~VXDMidiMonitor() override { stopTimer(); }

    void Flash();
    bool IsLit() const noexcept { return lit; }
    /** The flash's end (public so that tests run it without waiting). */
    void EndFlash();

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { EndFlash(); }

    int kind;
    bool lit = false;
};

} // namespace NORVELL_VEXEL
