#pragma once

#include "CalibWindow.h"
#include "PadCalibrationListener.h"
#include "PadCalibrationSequence.h"

#include "controller/VXDHWManager.h"

#include <atomic>
#include <memory>

namespace NORVELL_STUDIO
{
/** Walks the user through hitting each pad three times: it sends the
    calibration commands through the link, takes the next step on each
    acknowledgement (event 11, on the MIDI input thread, where it only moves
    the sequence and starts its timer; every visible step runs in the timer
    callback on the message thread), lights the pads so far, shows each step
    on the picture, and holds its window until the last pad is done and "Ok"
    is pressed, or until "Cancel" ends it early. Either way the pads' lights
    go off and the picture returns to normal. */
class PadCalibrator final : public juce::Component, private juce::Timer, public NORVELL_VEXEL::VXDHWManagerListener
{
public:
    static constexpr int stepDelayMs = 50;

    /** `centreAround` places the window (null: the screen's centre); with
        `showWindow` false the calibration runs without one, and Start
        returns at once (tests press its button with Close). */
    PadCalibrator (PadCalibrationListener& picture, NORVELL_VEXEL::VXDHWManager& manager, juce::Component* centreAround,
                   bool showWindow = true);
    ~PadCalibrator() override;

    /** Sends the start; with the window, runs it modally to the end. Returns the window's result. */
    int Start();
    /** The step the timer takes after an acknowledgement (also called
        directly by tests); without a new acknowledgement it does nothing. */
    void TakeStep();
    /** The window's button was pressed with `result`: "Ok" at the end, "Cancel" before. */
    void Close (int result);

    bool HasEnded() const noexcept { return ended; }
    bool IsFinished() const noexcept { return finished; }
    /** The window; null for a calibration run without one. */
    CalibWindow* GetWindow() noexcept { return window.get(); }
    const PadCalibrationSequence& GetSequence() const noexcept { return sequence; }

    void HandleHardwareEvent (int event, int a, int b, const NORVELL_VEXEL::VXDHWMidiMessage* message) override;

private:
    void timerCallback() override;
    void End();

    PadCalibrationListener& picture;
    NORVELL_VEXEL::VXDHWManager& manager;
    juce::Component* centreAround;
    const bool showWindow;
    PadCalibrationSequence sequence;
    std::unique_ptr<CalibWindow> window;
    std::atomic<bool> running { false };
    std::atomic<bool> stepDue { false };
    bool finished = false;
    bool ended = false;
};

} // namespace NORVELL_STUDIO
