/*
 * Plays notes and controllers on a simulated controller and checks which control the mapper
 * reports as selected, then sends lights and text the other way. Input travels over the rig's bus
 * to the mapper and reaches the listener on the message thread, so a test must wait for the bus
 * and then pump messages before it looks at the result.
 */
#include "StudioTestSupport.h"

#include "vexel-studio/ControlKind.h"
#include "vexel-studio/MidiControlHWMapper.h"

#include <gtest/gtest.h>

#include <thread>

using namespace NORVELL_STUDIO;
using namespace studio_test;

namespace
{
// Records selections with the kind first, the reverse of the callback's argument order, so the
// expected pairs below read kind, then index.
class Selections : public GUIControlListener
{
public:
    void ControlSelected (int index, int kind) override
    {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread()) << "selections reach the message thread";
        seen.push_back ({ kind, index });
    }
    std::vector<std::pair<int, int>> seen;
};

class MidiControlHWMapperTest : public ::testing::Test
{
protected:
    MidiControlHWMapperTest()
    {
        mapper = std::make_unique<MidiControlHWMapper> (selections, rig.hub, &rig.timers);
        rig.Search (mapper->GetManager());
    }
    // The mapper works with the listener, the hub and the timers, so it goes before any of them.
    ~MidiControlHWMapperTest() override { mapper.reset(); }

    // Forgets earlier selections, plays, and returns what arrived. The order matters: pumping
    // before the bus is idle could miss a message that is still on its way.
    std::vector<std::pair<int, int>> Played (const std::function<void (vexel_test::SimulatedVexelController&)>& play)
    {
        selections.seen.clear();
        play (*rig.controller);
        rig.bus.WaitUntilIdle();
        PumpMessages();
        return selections.seen;
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    SimulatedRig rig;
    Selections selections;
    std::unique_ptr<MidiControlHWMapper> mapper;
};
} // namespace

TEST_F (MidiControlHWMapperTest, TheSearchFindsTheControllerWithoutTheInternalPort)
{
    EXPECT_TRUE (mapper->IsConnected());
    EXPECT_TRUE (mapper->GetManager().IsConnected());
    EXPECT_FALSE (NORVELL_VEXEL::VXDHWManager::IsInternalPortFallbackOn());
}

TEST_F (MidiControlHWMapperTest, WhatTheControllerPlaysSelectsItsControl)
{
    using Pair = std::pair<int, int>;
    struct Case
    {
        const char* what;
        std::function<void (vexel_test::SimulatedVexelController&)> play;
        std::vector<Pair> selected;
    };
    // The cases run in order on one mapper and depend on it: the second expects nothing because
    // the first left knob 12 selected. For notes outside the pads the velocity carries the index,
    // so note 12 at velocity 40 selects switch 40. That is why a note-on of velocity 0, which MIDI
    // normally reads as a note-off, must select switch 0.
    const Case cases[] = {
        { "a knob turned twice selects once", [] (auto& c) { c.TurnKnob (12, 40); c.TurnKnob (12, 41); }, { { knobKind, 12 } } },
        { "the same knob again selects nothing", [] (auto& c) { c.TurnKnob (12, 42); }, {} },
        { "another knob selects", [] (auto& c) { c.TurnKnob (31, 1); }, { { knobKind, 31 } } },
        { "a pad hit selects the pad and forgets the knob", [] (auto& c) { c.HitPad (3, 90); c.TurnKnob (31, 2); },
          { { padKind, 3 }, { knobKind, 31 } } },
        { "the touch strip's controllers select nothing", [] (auto& c) { c.TurnKnob (64, 10); c.TurnKnob (65, 11); }, {} },
        { "the touch strip's notes select the touch pad", [] (auto& c) { c.HitPad (64, 9); }, { { touchPadKind, 9 } } },
        { "a key's note selects the switch its velocity names", [] (auto& c) { c.HitPad (12, 40); }, { { switchKind, 40 } } },
        { "a note-on of velocity 0 counts", [] (auto& c) { c.Send (juce::MidiMessage (0x90, 20, 0)); }, { { switchKind, 0 } } },
        { "a note-off selects nothing", [] (auto& c) { c.ReleasePad (3); }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Played (c.play), c.selected) << c.what;
}

TEST_F (MidiControlHWMapperTest, LightsAndScreenLinesReachTheController)
{
    mapper->SetLed (55, true);
    mapper->ShowText ("Template", "sent");
    // Output crosses the same bus, so the controller's state is read only once it is idle.
    rig.bus.WaitUntilIdle();
    EXPECT_TRUE (rig.controller->IsLightOn (55));
    EXPECT_EQ (rig.controller->GetScreenLine (0).trim(), "Template");
    EXPECT_EQ (rig.controller->GetScreenLine (1).trim(), "sent");
}
