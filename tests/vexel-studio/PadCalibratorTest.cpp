/*
 * Drives a pad calibration against the simulated controller and checks the frames that reach it,
 * the pad lights and the calls made to the listener. The fixture connects a manager through the
 * rig; a test then builds a PadCalibrator on it, starts it and moves it on with TakeStep, which
 * sends something once the previous step was acknowledged. Frames cross the loopback bus, so the
 * tests wait for the bus to be idle before they read what the controller got. The last test runs
 * the bare step sequence without bus or calibrator.
 */
#include "StudioTestSupport.h"

#include "vexel-studio/PadCalibrator.h"

#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

using namespace NORVELL_STUDIO;
using namespace studio_test;

namespace
{
class PictureLog : public PadCalibrationListener
{
public:
    void ShowCalibrationStep (int pad, int step) override { calls.push_back ("step " + std::to_string (pad) + " " + std::to_string (step)); }
    void EndCalibration() override { calls.push_back ("end"); }
    void MarkPadsCalibrated() override { calls.push_back ("calibrated"); }
    std::vector<std::string> calls;
};

class PadCalibratorTest : public ::testing::Test
{
protected:
    // StartSearch has to come first: Search advances the rig's manual timers for as long as the
    // manager is searching, and would return at once otherwise.
    PadCalibratorTest()
    {
        manager = std::make_unique<NORVELL_VEXEL::VXDHWManager> (rig.hub, NORVELL_VEXEL::VXDHWLinkProfile::Studio(), &rig.timers);
        manager->StartSearch (true);
        rig.Search (*manager);
    }
    // The manager was given the rig's hub and timers, so it goes while both still exist.
    ~PadCalibratorTest() override { manager.reset(); }

    // The calibration traffic in the order it arrived, other commands left out. A frame without
    // payload gets -1, which keeps it apart from one that names pad 0.
    std::vector<std::pair<int, int>> CalibrationFrames() const
    {
        std::vector<std::pair<int, int>> frames;
        for (const auto& frame : rig.controller->GetFrames())
            if (frame.command == 23 || (frame.command >= 18 && frame.command <= 20))
                frames.push_back ({ frame.command, frame.payload.empty() ? -1 : frame.payload[0] });
        return frames;
    }

    /** The light states of the eight pads now. */
    std::string PadLights() const
    {
        // Pad 0 is the leftmost character, so "11000000" means that lights 53 and 54 are on.
        std::string lights;
        for (int i = 0; i < 8; ++i)
            lights += rig.controller->IsLightOn (53 + i) ? '1' : '0';
        return lights;
    }

    // Declared first, so that JUCE is up before the rig and the manager are built and is shut down
    // after they are gone.
    juce::ScopedJuceInitialiser_GUI toolkit;
    SimulatedRig rig;
    std::unique_ptr<NORVELL_VEXEL::VXDHWManager> manager;
    PictureLog picture;
};
} // namespace

TEST_F (PadCalibratorTest, EachStepWaitsForTheControllersAcknowledgementAndLightsThePadsSoFar)
{
    ASSERT_TRUE (manager->IsConnected());
    PadCalibrator calibrator (picture, *manager, nullptr, false);
    calibrator.Start();
    rig.bus.WaitUntilIdle();
    ASSERT_EQ (CalibrationFrames(), (std::vector<std::pair<int, int>> { { 23, -1 } })) << "the start, without payload";
    EXPECT_TRUE (rig.controller->GetFrames().back().payload.empty());

    std::vector<std::pair<int, int>> expected { { 23, -1 } };
    for (int pad = 0; pad < 8; ++pad)
        for (int hit = 0; hit < 3; ++hit)
        {
            calibrator.TakeStep();
            rig.bus.WaitUntilIdle();
            // The command carries the hit and the payload the pad: pad 2, second hit, is { 19, 2
            // }.
            expected.push_back ({ 18 + hit, pad });
            ASSERT_EQ (CalibrationFrames(), expected) << pad << " " << hit;
            // Lights of finished pads stay on beside the current one: pad 2 gives three ones and
            // five zeros, "11100000".
            EXPECT_EQ (PadLights(), std::string ((size_t) pad + 1, '1') + std::string ((size_t) (7 - pad), '0'));
            EXPECT_EQ (picture.calls.back(), "step " + std::to_string (pad) + " " + std::to_string (hit));

            // No acknowledgement, no next step.
            calibrator.TakeStep();
            rig.bus.WaitUntilIdle();
            ASSERT_EQ (CalibrationFrames().size(), expected.size());

            // The step is still open on the controller's side. Hitting that pad makes it
            // acknowledge, which lets the next turn of the loop send again.
            EXPECT_EQ (rig.controller->GetPendingCalibrationStep(), std::make_pair (18 + hit, pad));
            rig.controller->HitPad (pad, 120);
            rig.bus.WaitUntilIdle();
        }
    // The 24th hit is acknowledged by now, so this call sends no frame and reports the end to the
    // listener.
    calibrator.TakeStep();
    EXPECT_TRUE (calibrator.IsFinished());
    EXPECT_EQ (picture.calls.back(), "calibrated");
    rig.bus.WaitUntilIdle();
    EXPECT_EQ (PadLights(), "11111111") << "the lights stay until Ok is pressed";

    calibrator.Close (CalibWindow::okResult);
    rig.bus.WaitUntilIdle();
    EXPECT_EQ (PadLights(), "00000000");
    EXPECT_EQ (picture.calls.back(), "end");
    // One start and 8 pads with 3 hits make 25; finishing and closing add no frame of these
    // commands.
    EXPECT_EQ (CalibrationFrames().size(), 25u);
}

TEST_F (PadCalibratorTest, TheStepsFollowTheAcknowledgementsNotTheTimer)
{
    PadCalibrator calibrator (picture, *manager, nullptr, false);
    calibrator.Start();
    rig.bus.WaitUntilIdle(); // 23 acknowledged
    // Two acknowledgements before the timer fires: the state moves twice.
    calibrator.HandleHardwareEvent (NORVELL_VEXEL::VXDHWManagerListener::calibrationNotice, 0, 0, nullptr);
    calibrator.HandleHardwareEvent (NORVELL_VEXEL::VXDHWManagerListener::calibrationNotice, 0, 0, nullptr);
    EXPECT_EQ (calibrator.GetSequence().GetState(), 20);
    // Other events are no acknowledgement.
    calibrator.HandleHardwareEvent (NORVELL_VEXEL::VXDHWManagerListener::note, 0, 0, nullptr);
    EXPECT_EQ (calibrator.GetSequence().GetState(), 20);
    calibrator.TakeStep();
    rig.bus.WaitUntilIdle();
    // A step is built from the state at the moment of sending. States 18 and 19 passed without a
    // TakeStep, so pad 0 goes straight to its third hit.
    EXPECT_EQ (CalibrationFrames().back(), std::make_pair (20, 0));
}

TEST_F (PadCalibratorTest, CancelEndsTheCalibrationAtAnyStep)
{
    // The controller now acknowledges by itself, so the loop below needs no HitPad.
    rig.controller->SetAutoCalibrationAcks (true);
    PadCalibrator calibrator (picture, *manager, nullptr, false);
    calibrator.Start();
    rig.bus.WaitUntilIdle();
    for (int i = 0; i < 5; ++i)
    {
        calibrator.TakeStep();
        rig.bus.WaitUntilIdle();
    }
    // Five steps are three hits on pad 0 and two on pad 1, so two pads are lit.
    EXPECT_EQ (PadLights(), "11000000");
    calibrator.Close (CalibWindow::cancelResult);
    rig.bus.WaitUntilIdle();
    EXPECT_TRUE (calibrator.HasEnded());
    EXPECT_EQ (PadLights(), "00000000");
    EXPECT_EQ (picture.calls.back(), "end");
    const size_t sent = CalibrationFrames().size();
    // A late acknowledgement between two timer ticks must not bring a closed calibration back to
    // life.
    calibrator.TakeStep();
    calibrator.HandleHardwareEvent (NORVELL_VEXEL::VXDHWManagerListener::calibrationNotice, 0, 0, nullptr);
    calibrator.TakeStep();
    rig.bus.WaitUntilIdle();
    EXPECT_EQ (CalibrationFrames().size(), sent) << "nothing after the end";
}

TEST_F (PadCalibratorTest, TheWindowCanBeClosedWhileTheControllerIsSilent)
{
    if (! vexel_test::PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // A controller that never acknowledges: without Cancel this window would never close.
    PadCalibrator calibrator (picture, *manager, nullptr, true);
    ASSERT_NE (calibrator.GetWindow(), nullptr);
    auto& window = *calibrator.GetWindow();
    EXPECT_EQ (window.GetButtonText(), "Cancel");
    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "keys are swallowed";
    // Start does not return until the window closes, so the press is queued beforehand and
    // delivered by the message loop that runs inside Start.
    juce::MessageManager::callAsync ([&window] { window.PressButton(); });
    const int result = calibrator.Start();
    EXPECT_EQ (result, CalibWindow::cancelResult);
    EXPECT_TRUE (calibrator.HasEnded());
    EXPECT_EQ (picture.calls.back(), "end");

    // At the end the button is "Ok" and says so.
    CalibWindow finished;
    finished.ShowFinished();
    EXPECT_EQ (finished.GetButtonText(), "Ok");
}

TEST (PadCalibrationSequenceTest, TwentyFiveStepsThenFinished)
{
    PadCalibrationSequence sequence;
    sequence.Start();
    EXPECT_EQ (sequence.Next().kind, PadCalibrationSequence::Step::nothing) << "the start is sent, nothing to take yet";
    int steps = 0;
    while (sequence.Acknowledge())
    {
        const auto step = sequence.Next();
        if (step.kind == PadCalibrationSequence::Step::finished)
            break;
        ASSERT_EQ (step.kind, PadCalibrationSequence::Step::sendHit);
        // Step 7, counted from 0, is command 18 + 1 = 19 on pad 7 / 3 = 2.
        EXPECT_EQ (step.command, 18 + steps % 3);
        EXPECT_EQ (step.pad, steps / 3);
        ++steps;
    }
    // The start takes an acknowledgement too: 25 of them are accepted, and the last leads to the
    // finish instead of a 25th hit.
    EXPECT_EQ (steps, 24);
    EXPECT_EQ (sequence.Next().kind, PadCalibrationSequence::Step::finished);
    // Asking for the next step does not use it up, and a finished sequence accepts no further
    // acknowledgement.
    EXPECT_FALSE (sequence.Acknowledge());
}
