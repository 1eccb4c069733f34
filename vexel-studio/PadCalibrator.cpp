/*
 * Drives the calibration between the controller link, the sequence and the picture. Start sends
 * the first command; each calibration notice then advances the sequence and starts a timer, whose
 * callback sends the next hit command and shows it. The flags running and stepDue are atomic
 * because the notices arrive on another thread than the timer callback.
 */
#include "PadCalibrator.h"

#include <cstdio>

namespace NORVELL_STUDIO
{
using NORVELL_VEXEL::VXDHWManagerListener;

PadCalibrator::PadCalibrator (PadCalibrationListener& picturePads, NORVELL_VEXEL::VXDHWManager& link, juce::Component* centre,
                              bool show)
    : picture (picturePads), manager (link), centreAround (centre), showWindow (show)
{
    if (showWindow)
        window = std::make_unique<CalibWindow>();
    // Registered last, when the members are ready; until Start sets running, notices are dropped.
    manager.AddListener (this);
}

PadCalibrator::~PadCalibrator()
{
    // Deregistered before the timer stops, since a notice handled afterwards could start it again.
    manager.RemoveListener (this);
    stopTimer();
}

int PadCalibrator::Start()
{
    // The sequence and the flag are set before the command goes out, so that a quick
    // acknowledgement finds both ready.
    sequence.Start();
    running.store (true);
    manager.SendBareCommand (PadCalibrationSequence::startCommand);
    if (! showWindow)
        return CalibWindow::cancelResult;

    const auto area = centreAround != nullptr ? centreAround->getScreenBounds()
                                              : juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    window->setBounds (window->getBounds().withCentre (area.getCentre()));
    window->setAlwaysOnTop (true);
    const int result = window->runModalLoop();
    std::printf ("res:%i\n", result);
    // The modal loop is over, so Close passes its modal branch and reaches End.
    Close (result);
    return result;
}

void PadCalibrator::HandleHardwareEvent (int event, int, int, const NORVELL_VEXEL::VXDHWMidiMessage*)
{
    if (event != VXDHWManagerListener::calibrationNotice || ! running.load())
        return;
    if (sequence.Acknowledge())
    {
        // Set before the timer starts, so that the callback finds the step due.
        stepDue.store (true);
        startTimer (stepDelayMs);
    }
}

void PadCalibrator::timerCallback()
{
    TakeStep();
}

void PadCalibrator::TakeStep()
{
    stopTimer();
    // The exchange clears the flag while testing it, so one acknowledgement cannot send two steps.
    if (! running.load() || finished || ! stepDue.exchange (false))
        return;
    const auto step = sequence.Next();
    if (step.kind == PadCalibrationSequence::Step::finished)
    {
        // Finished is not ended: the lights stay on until Close leads to End.
        finished = true;
        picture.MarkPadsCalibrated();
        if (window != nullptr)
            window->ShowFinished();
        return;
    }
    if (step.kind != PadCalibrationSequence::Step::sendHit)
        return;
    for (int i = 0; i < PadCalibrationSequence::padCount; ++i)
        manager.SetLed (PadCalibrationSequence::firstPadLight + i, step.lights[(size_t) i]);
    manager.SendCommandWithByte (step.command, (uint8_t) step.pad);
    picture.ShowCalibrationStep (step.pad, step.step);
}

void PadCalibrator::Close (int result)
{
    if (ended)
        return;
    if (window != nullptr && window->isCurrentlyModal())
    {
        window->exitModalState (result); // Start ends the calibration when its loop returns
        return;
    }
    End();
}

void PadCalibrator::End()
{
    // Cleared first, so that later notices return early instead of starting the timer again.
    running.store (false);
    stopTimer();
    ended = true;
    for (int i = 0; i < PadCalibrationSequence::padCount; ++i)
        manager.SetLed (PadCalibrationSequence::firstPadLight + i, false);
    picture.EndCalibration();
}

} // namespace NORVELL_STUDIO
