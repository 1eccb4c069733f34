/*
 * Plugs a simulated controller into a loopback MIDI bus and checks which client receives the
 * events that its pads and knobs cause. The usual path is to bind a client, let the manual timers
 * run the search, move a control and read the client's event list. Results are read only after the
 * bus has gone idle, because a message sent by the controller has to cross it first. The later
 * tests take the binding away, through a controller that leaves or a client that is forgotten, and
 * check that nothing is mapped for it afterwards.
 */
#include "ControllerTestFakes.h"

#include "controller/VXDHWManager.h"
#include "controller/VXDHWMapper.h"
#include "controller/VXDHWMsgManager.h"
#include "controller/VXDMidiInputs.h"
#include "platform/midi/LoopbackMidiBus.h"
#include "tests/support/controllers/ManualHWLinkTimers.h"
#include "tests/support/controllers/SimulatedVexelController.h"
#include "tests/support/controllers/SimulatedVexelMiniController.h"
#include "VXD/parameters/ParameterId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
/** A mapper on the loopback bus and a manual time base, with a controller of
    either model plugged in, bound to a first instance through a search. */
struct MappedLink : ::testing::Test
{
    LoopbackMidiBus bus;
    VXDMidiInputs hub { bus };
    ManualHWLinkTimers timers;
    std::unique_ptr<VXDHWMapper> mapper = std::make_unique<VXDHWMapper> (&hub, &timers);
    FakeLinkClient first, second;

    MappedLink() { timers.SetSettle ([this] { bus.WaitUntilIdle(); }); }
    // The clients are declared after the mapper and so are destroyed before it. Dropping the
    // mapper here keeps it from outliving a client it is still bound to.
    ~MappedLink() override { mapper.reset(); }

    void Connect (VXDHWClient& processor)
    {
        mapper->Bind (&processor);
        timers.Advance (1000);
        // A search begins one second after the bind. If its first probe brings no binding, up to
        // 100 further search ticks follow before the assertion below gives up.
        for (int step = 0; step < 100 && mapper->GetBoundProcessor() != &processor; ++step)
            timers.Advance (VXDHWManager::searchTickMs);
        bus.WaitUntilIdle();
        ASSERT_EQ (mapper->GetBoundProcessor(), &processor);
    }
    static std::vector<ControllerEvent> Kind (const FakeLinkClient& client, int kind)
    {
        std::vector<ControllerEvent> found;
        for (const auto& e : client.events)
            if (e.kind == kind)
                found.push_back (e);
        return found;
    }
    // Float events carry the bit pattern of the float in their integer value, so the bits are
    // copied and not converted.
    static float FloatOf (int32_t bits)
    {
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
};
} // namespace

TEST_F (MappedLink, APadReachesTheBoundInstanceAndMovesWithTheBinding)
{
    SimulatedVexelController controller (bus, "Vexel");
    Connect (first);
    EXPECT_EQ (mapper->GetModelLinkState(), 1);

    controller.HitPad (0, 100);
    bus.WaitUntilIdle();
    auto notes = Kind (first, ControllerEvent::controlEvent);
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].target, P::pad);
    // The value is packed like a MIDI message, with the status in the low byte, then the note,
    // then the velocity: 0x90, 0 and 100 (0x64) give 0x640090.
    EXPECT_EQ (notes[0].value, 0x90 | 0 << 8 | 100 << 16);
    EXPECT_EQ (notes[0].flags, 0);

    // This is the state first holds when the binding moves; second must then be told
    // controllerState 1 as its first event.
    first.values[P::controllerState] = 1.0f;
    mapper->Bind (&second);
    bus.WaitUntilIdle();
    ASSERT_FALSE (second.events.empty());
    EXPECT_EQ (second.events[0].target, P::controllerState);
    EXPECT_EQ (second.events[0].value, 1);

    // The mapping now reads and serves the second instance only.
    second.values[P::shownInstrumentHalf] = 1.0f;
    controller.HitPad (2, 90);
    bus.WaitUntilIdle();
    EXPECT_EQ (Kind (first, ControllerEvent::controlEvent).size(), 1u);
    notes = Kind (second, ControllerEvent::controlEvent);
    ASSERT_EQ (notes.size(), 1u);
    // With the second half of the instruments shown, 8 is added to the pad, so pad 2 becomes 10
    // both in the target and in the note byte of the value.
    EXPECT_EQ (notes[0].target, P::pad + 10);
    EXPECT_EQ (notes[0].value, 0x90 | 10 << 8 | 90 << 16);
}

TEST_F (MappedLink, KnobsAndPressureBecomeValueEvents)
{
    SimulatedVexelController controller (bus, "Vexel");
    Connect (first);
    // The connection has queued events of its own; without this the indexes below would point at
    // those.
    first.events.clear();
    first.values[P::selectedDrumVolume] = 0.5f;

    controller.TurnKnob (24, 74);
    controller.Press (3, 77);
    controller.TurnKnob (40, 74); // nothing on 40
    controller.Press (9, 77);     // no pad 9
    bus.WaitUntilIdle();
    // Only the two valid inputs may arrive. Knob 40 and pad 9 must add no event.
    ASSERT_EQ (first.events.size(), 2u);
    EXPECT_EQ (first.events[0].kind, ControllerEvent::absoluteFloat);
    EXPECT_EQ (first.events[0].target, P::selectedDrumVolume);
    // The knob value counts as an offset from 64 and is added to the current parameter: 74 - 64 =
    // 10 steps of 1/127 turn 0.5 into about 0.579.
    EXPECT_NEAR (FloatOf (first.events[0].value), 0.5f + 10.0f / 127.0f, 1.0e-6f);
    EXPECT_EQ (first.events[0].flags, 31);
    EXPECT_EQ (first.events[1].kind, ControllerEvent::padPressure);
    EXPECT_EQ (first.events[1].target, 3);
    EXPECT_EQ (first.events[1].value, 77);
    EXPECT_EQ (first.events[1].flags, 0);
}

TEST_F (MappedLink, TheSmallControllersKnobsAreRelativeAndAZeroVelocityIsANoteOff)
{
    SimulatedVexelMiniController controller (bus, "Vexel Mini");
    Connect (first);
    EXPECT_EQ (mapper->GetModelLinkState(), 3);
    first.events.clear();

    controller.TurnKnob (47, 54);
    controller.Send (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 0));
    bus.WaitUntilIdle();
    ASSERT_EQ (first.events.size(), 2u);
    EXPECT_EQ (first.events[0].kind, ControllerEvent::relativeFloat);
    EXPECT_EQ (first.events[0].target, P::mainVolume);
    // 54 - 64 = -10 steps. A relative event carries just this change, without the current value of
    // mainVolume.
    EXPECT_NEAR (FloatOf (first.events[0].value), -10.0f / 127.0f, 1.0e-6f);
    EXPECT_EQ (first.events[1].kind, ControllerEvent::controlEvent);
    EXPECT_EQ (first.events[1].target, P::pad);
    // The note on with velocity 0 has status 0x91 on channel 2. It arrives as note off 0x81 with
    // note 60 in the second byte and 0 in the third, which makes 0x3C81.
    EXPECT_EQ (first.events[1].value, 0x81 | 60 << 8);
}

TEST_F (MappedLink, AControllerThatLeftIsFoundAgainByTheInstanceThatAsksNext)
{
    // It leaves twice: the instance it served asks for it again, then the other one does.
    SimulatedVexelController controller (bus, "Vexel");
    Connect (first);
    for (FakeLinkClient* asking : { &first, &second })
    {
        // In both rounds this is first, because round one binds it again. Only the client that
        // asks afterwards differs.
        FakeLinkClient* const left = mapper->GetBoundProcessor() == &first ? &first : &second;
        left->events.clear();
        controller.SendLeave();
        bus.WaitUntilIdle();
        // A second passes with no client asking, and the link must still be down afterwards.
        timers.Advance (1000);
        EXPECT_FALSE (mapper->IsConnected());
        EXPECT_EQ (mapper->GetBoundProcessor(), nullptr) << "no instance is bound to a controller that left";
        EXPECT_FALSE (mapper->HasItemMapping());
        ASSERT_FALSE (left->events.empty());
        EXPECT_EQ (left->events.back().target, P::controllerState);
        EXPECT_EQ (left->events.back().value, 0);

        // Drops the state 0 queued by the leave when the same client asks again, so that the
        // states read below come from the new connection.
        asking->events.clear();
        Connect (*asking);
        EXPECT_TRUE (mapper->IsConnected());
        const auto states = Kind (*asking, ControllerEvent::absoluteInteger);
        ASSERT_FALSE (states.empty());
        EXPECT_EQ (states.back().target, P::controllerState);
        EXPECT_EQ (states.back().value, 1) << "the controller found again is the full-size one";

        controller.HitPad (0, 100);
        bus.WaitUntilIdle();
        EXPECT_EQ (Kind (*asking, ControllerEvent::controlEvent).size(), 1u) << "its pads play the instance that asked";
    }
}

TEST_F (MappedLink, AConnectionWithNoInstanceWaitingMapsForNobody)
{
    SimulatedVexelController controller (bus, "Vexel");
    // The connection event is handed in directly with no Bind before it, so there is no pending
    // client to take it.
    mapper->HandleHardwareEvent (VXDHWManagerListener::connectedFullSize, 0, 0, nullptr);
    EXPECT_FALSE (mapper->HasItemMapping());
    EXPECT_EQ (mapper->GetBoundProcessor(), nullptr);
    for (const int event : { VXDHWManagerListener::controlChange, VXDHWManagerListener::note, VXDHWManagerListener::aftertouch })
        mapper->HandleHardwareEvent (event, 0, 100, nullptr); // dropped, nothing to map for
    EXPECT_TRUE (first.events.empty());
}

TEST_F (MappedLink, AForgottenInstanceIsNeverMappedForAgain)
{
    SimulatedVexelController controller (bus, "Vexel");
    Connect (first);
    EXPECT_TRUE (mapper->HasItemMapping());
    mapper->Forget (&first);
    EXPECT_FALSE (mapper->HasItemMapping());
    // Counted after Forget, so events that the release itself may queue do not disturb the
    // comparison.
    const size_t before = first.events.size();
    controller.HitPad (0, 100);
    controller.TurnKnob (31, 70);
    bus.WaitUntilIdle();
    EXPECT_EQ (first.events.size(), before);
}

TEST_F (MappedLink, ForgettingWaitsForTheMidiThreadToLeaveTheMapping)
{
    SimulatedVexelController controller (bus, "Vexel");
    auto doomed = std::make_unique<FakeLinkClient>();
    Connect (*doomed);
    std::atomic<bool> stop { false };
    std::atomic<int> mapped { 0 };
    // Plays the part of the MIDI thread and keeps sending knob events into the mapper while the
    // main thread forgets the client.
    std::thread player ([&] {
        while (! stop.load())
        {
            mapper->HandleHardwareEvent (VXDHWManagerListener::controlChange, 31, 70, nullptr);
            mapped.fetch_add (1);
        }
    });
    // A hundred finished calls show that the player is really running before Forget competes with
    // it.
    while (mapped.load() < 100)
        std::this_thread::yield();
    // Forget may return only when no call uses the client any more, because the next line frees it
    // while the player is still calling.
    mapper->Forget (doomed.get());
    doomed.reset(); // under ASan a mapping still at work would read freed memory
    // Stopped only after the client is gone, so that calls also run against the mapper once it has
    // nothing to map for.
    stop.store (true);
    player.join();
    EXPECT_FALSE (mapper->HasItemMapping());
}
