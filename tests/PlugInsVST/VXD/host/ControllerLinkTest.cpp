/*
 * Runs plug-in instances against a simulated controller on a loopback MIDI bus and checks who
 * holds the link and whose parameters the controller moves. The link's timers advance only when a
 * test moves them, while PumpUntil waits for work that finishes through messages. A change made on
 * the controller is seen in three steps: send it, wait until the bus is idle, then render a block
 * so that the instance takes it in. One mapper serves the whole process, so at most one instance
 * is bound at a time.
 */
#include "ProcessorTestSupport.h"

#include "controller/VXDHWManager.h"
#include "controller/VXDHWMapper.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "platform/midi/MidiPortSystem.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** Plug-in instances with the full-size controller on the loopback bus, the
    process's link running on a time base the test moves. */
class ControllerLinkTest : public ProcessorTest
{
protected:
    ControllerLinkTest()
    {
        MidiPortSystem::SetDefault (&bus);
        // Lets the timers wait for MIDI traffic to finish, so that moved time does not overtake
        // messages still on the bus.
        timers.SetSettle ([this] { bus.WaitUntilIdle(); });
        CreateHWMapper (&timers); // before the first instance, which then keeps it
    }
    ~ControllerLinkTest() override
    {
        // The mapper goes before the default port system is taken away, and both before the bus
        // and the timers, which are members and outlive this body.
        DeleteHWMapper(); // when no instance deleted it
        MidiPortSystem::SetDefault (nullptr);
    }

    /** The instance asks for the controller, as its panel's button does, and the link finds it. */
    void Bind (TestProcessor& processor)
    {
        processor.ToggleControllerBinding();
        // The request may still be pending or already be bound, so either one ends the wait.
        ASSERT_TRUE (PumpUntil ([&] { return GetHWMapper()->GetPendingProcessor() == &processor
                                             || GetHWMapper()->GetBoundProcessor() == &processor; }));
        timers.Advance (VXDHWManager::bindDelayMs);
        // Time moves one search tick at a time and stops once the instance is bound; the limit of
        // 100 ticks keeps a failed search from hanging the test.
        for (int step = 0; step < 100 && GetHWMapper()->GetBoundProcessor() != &processor; ++step)
            timers.Advance (VXDHWManager::searchTickMs);
        bus.WaitUntilIdle();
        ASSERT_TRUE (PumpUntil ([&] { return GetHWMapper()->GetBoundProcessor() == &processor; }));
        Render (processor, 64); // the link state reaches the engine
    }

    // The controller is built on the bus, so the bus is declared first and destroyed last.
    LoopbackMidiBus bus;
    ManualHWLinkTimers timers;
    SimulatedVexelController controller { bus, "Vexel" };
};
} // namespace

TEST_F (ControllerLinkTest, TheControllersKnobsAndPadsPlayTheBoundInstance)
{
    auto processor = OpenPrepared();
    ASSERT_NE (processor, nullptr);
    Bind (*processor);
    EXPECT_EQ (processor->GetParameter (P::controllerState), 1.0f);
    EXPECT_EQ (processor->GetParameter (P::controllerFirmwareVersion + 1), 2.0f);

    const float volume = processor->GetParameter (P::mainVolume);
    // 54 is ten below 64, and each step is worth 1/127. From a volume of 0.05 ten steps would pass
    // zero, so the expected value is held at 0.
    controller.TurnKnob (31, 54); // ten steps down
    bus.WaitUntilIdle();
    Render (*processor, 64);
    EXPECT_NEAR (processor->GetParameter (P::mainVolume), std::max (0.0f, volume - 10.0f / 127.0f), 1.0e-5f);

    // In select mode a pad chooses its drum.
    controller.Send (juce::MidiMessage::noteOn (1, 17, (juce::uint8) 38)); // the pad-mode button
    bus.WaitUntilIdle();
    Render (*processor, 64);
    processor->SetParameterWithFlags (P::shift, 1.0f, ParameterSetFlags {});
    controller.HitPad (5, 100);
    bus.WaitUntilIdle();
    Render (*processor, 64);
    // Pad 5 on a scale whose last index is 15, so about 0.333.
    EXPECT_NEAR (processor->GetParameter (P::selectedDrum), 5.0f / 15.0f, 1.0e-5f);
}

TEST_F (ControllerLinkTest, ASecondInstanceTakesTheLinkAndTheFirstHearsNoMore)
{
    auto first = OpenPrepared();
    auto second = OpenPrepared();
    ASSERT_TRUE (first != nullptr && second != nullptr);
    Bind (*first);
    ASSERT_EQ (first->GetParameter (P::controllerState), 1.0f);

    // Bind is not used here: no timer is advanced, so the takeover has to finish without a bind
    // delay or search tick passing.
    second->ToggleControllerBinding();
    ASSERT_TRUE (PumpUntil ([&] { return GetHWMapper()->GetBoundProcessor() == second.get(); }));
    // Each instance learns of its new link state in its own render, so both must run before the
    // states are compared.
    Render (*first, 64);
    Render (*second, 64);
    EXPECT_EQ (first->GetParameter (P::controllerState), 0.0f);
    EXPECT_EQ (second->GetParameter (P::controllerState), 1.0f);

    const float firstVolume = first->GetParameter (P::mainVolume);
    const float secondVolume = second->GetParameter (P::mainVolume);
    // 44 is twenty below 64, hence 20/127 for the second instance, while the first must keep
    // exactly the volume it had.
    controller.TurnKnob (31, 44);
    bus.WaitUntilIdle();
    Render (*first, 64);
    Render (*second, 64);
    EXPECT_EQ (first->GetParameter (P::mainVolume), firstVolume);
    EXPECT_NEAR (second->GetParameter (P::mainVolume), std::max (0.0f, secondVolume - 20.0f / 127.0f), 1.0e-5f);
}

TEST_F (ControllerLinkTest, AControllerThatLeavesAndComesBackIsFoundAgainByEveryInstanceThatAsks)
{
    auto first = OpenPrepared();
    auto second = OpenPrepared();
    ASSERT_TRUE (first != nullptr && second != nullptr);
    Bind (*first);
    // It leaves twice: first the instance it served asks for it again, then the other one.
    for (TestProcessor* asking : { first.get(), second.get() })
    {
        // Noted before the controller leaves, because afterwards no instance is bound. It is the
        // first instance in both rounds, since the first round ends with that one bound again.
        TestProcessor& served = GetHWMapper()->GetBoundProcessor() == first.get() ? *first : *second;
        controller.SendLeave();
        bus.WaitUntilIdle();
        timers.Advance (1000);
        ASSERT_TRUE (PumpUntil ([&] { return GetHWMapper()->GetBoundProcessor() == nullptr; })) << "the link is free again";
        // The served instance reports the lost link only after it has rendered.
        Render (served, 64);
        EXPECT_EQ (served.GetParameter (P::controllerState), 0.0f);

        Bind (*asking);
        EXPECT_EQ (asking->GetParameter (P::controllerState), 1.0f);
        // Read after binding, so that the ten steps are measured from the value the knob starts
        // at.
        const float volume = asking->GetParameter (P::mainVolume);
        controller.TurnKnob (31, 54); // ten steps down
        bus.WaitUntilIdle();
        Render (*asking, 64);
        EXPECT_NEAR (asking->GetParameter (P::mainVolume), std::max (0.0f, volume - 10.0f / 127.0f), 1.0e-5f)
            << "the controller found again plays the instance that asked";
    }
}
