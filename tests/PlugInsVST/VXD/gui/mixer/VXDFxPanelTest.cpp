/*
 * Puts effect panels on slots of a recording GUI, works their controls and checks which parameter
 * each one writes and with what value. A control's parameter is its slot's base plus the control's
 * id, so a panel has to be given its slot before its writes mean anything. Switches also pass
 * through a law that turns a position into a value and back, tested here both alone and through
 * the panels. Button clicks travel by message, so the loop runs briefly after each one before the
 * result is read.
 */
#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/ScriptedDialogService.h"

#include "VXD/gui/mixer/DelayPanelEnables.h"
#include "VXD/gui/mixer/EffectSwitchLaw.h"
#include "QuietFxEditorListener.h"
#include "VXD/gui/mixer/VXDFxPanel.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/modules/effects/EffectSlotTable.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
using vexel_resources::FxSwitchLaw;

namespace
{
// Keeps strip, slot and kind of each choice in the order of the calls; the other questions are
// answered by the quiet base.
class RecordingEditorListener : public QuietFxEditorListener
{
public:
    void FxTypeChosen (int strip, int slot, int kind) override { chosen.push_back ({ strip, slot, kind }); }
    std::vector<std::array<int, 3>> chosen;
};

// The toolkit is declared first, so it starts before the other members and ends after them. Panels
// are locals of the tests and so end before the gui and the listener they were given.
class FxPanelTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    RecordingGuiInterface gui;
    RecordingEditorListener listener;
};

/** The last write to `id`, or nothing. */
std::optional<RecordingGuiInterface::Write> LastWriteTo (const RecordingGuiInterface& gui, int id)
{
    // The search runs from the newest write back, so the first match is the value that counts when
    // a control has written several times.
    for (auto it = gui.writes.rbegin(); it != gui.writes.rend(); ++it)
        if (it->id == id)
            return *it;
    return std::nullopt;
}
} // namespace

TEST_F (FxPanelTest, EveryPanelsControlsWriteTheKnobsOfTheirSlotThatTheEffectHears)
{
    // Each panel on a track's second slot, a return and the master: every control writes its slot's knob of its id.
    const std::array<std::pair<int, int>, 3> slots { { { 3, 1 }, { 16, 1 }, { 18, 0 } } };
    ASSERT_EQ (vexel_resources::EffectPanels().size(), 21u);
    for (const auto& spec : vexel_resources::EffectPanels())
        for (const auto& [strip, slot] : slots)
        {
            SCOPED_TRACE (juce::String (spec.name) + " on strip " + juce::String (strip));
            // The same three slots come round for each panel, so old writes have to go, or
            // LastWriteTo could find one left by the panel before.
            gui.Clear();
            gui.values.clear();
            VXDFxPanel panel (&gui, &listener, spec.kind);
            EXPECT_EQ (panel.getWidth(), 367);
            EXPECT_EQ (panel.getHeight(), 126);
            panel.SetSlot (strip, slot);
            const int base = GetFxSlotParamBase (strip, slot, true);
            const bool track = strip < 16;
            std::set<int> ids;
            const int knobCount = GetEffectKnobCount (spec.kind, true);
            for (int i = 0; i < panel.KnobCount(); ++i)
            {
                VXDMixerKnob& knob = panel.GetKnob (i);
                const int id = panel.KnobId (i);
                EXPECT_LT (id, knobCount) << "a knob the effect does not have";
                EXPECT_EQ (knob.GetParameterId(), base + id);
                // Motion parameters exist for the tracks, strips 0 to 15; on a return or the
                // master the knob has to hold -1.
                EXPECT_EQ (knob.GetMotionParameterId(), track ? GetFxControlParamBase (strip, slot) + id : -1);
                // The top of every knob's range lies on its steps.
                knob.SetNormalisedValue (1.0f, juce::sendNotificationSync);
                // If the top of the range fell between two steps, the knob would snap beside it
                // and the effect could not be turned up fully.
                const auto write = LastWriteTo (gui, base + id);
                ASSERT_TRUE (write.has_value()) << "knob " << i;
                EXPECT_NEAR (write->value, 1.0f, 0.001f);
                ids.insert (id);
            }
            for (int i = 0; i < panel.SliderCount(); ++i)
            {
                const int id = panel.SliderId (i);
                EXPECT_EQ (panel.GetSlider (i).GetParameterId(), base + id);
                panel.GetSlider (i).setValue (0.25, juce::sendNotificationSync);
                ids.insert (id);
            }
            for (int i = 0; i < panel.ToggleCount(); ++i)
            {
                const int id = panel.ToggleId (i);
                // A panel can have a toggle disabled, as the delay does with link and ping-pong,
                // and a disabled button ignores clicks. The click itself is posted, so nothing is
                // written until the loop runs.
                panel.GetToggle (i).setEnabled (true);
                panel.GetToggle (i).triggerClick();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
                const auto write = LastWriteTo (gui, base + id);
                ASSERT_TRUE (write.has_value()) << "toggle " << i;
                EXPECT_EQ (write->value, panel.GetToggle (i).getToggleState() ? 1.0f : 0.0f);
                ids.insert (id);
            }
            for (int i = 0; i < panel.SwitchCount(); ++i)
            {
                auto& lever = panel.GetSwitch (i);
                EXPECT_EQ (lever.GetParameterId(), base + lever.GetId());
                for (int p = 0; p < lever.GetPositionCount(); ++p)
                {
                    lever.SetIndex (p, true);
                    const auto write = LastWriteTo (gui, base + lever.GetId());
                    ASSERT_TRUE (write.has_value());
                    EXPECT_FLOAT_EQ (write->value, EffectSwitchLaw::ValueFor (spec.switchLaw, p));
                    EXPECT_EQ (EffectSwitchLaw::PositionFor (spec.switchLaw, write->value, lever.GetPositionCount()), p) << "round trip";
                }
                ids.insert (lever.GetId());
            }
            // The set drops duplicates, so it comes out smaller than the list of controls if two
            // of them share an id or if one is not reached by the four loops above.
            EXPECT_EQ (ids.size(), spec.controls.size()) << "each control drives a knob of its own";
            EXPECT_FALSE (ids.count (VXDFxPanel::bypassKnob) || ids.count (VXDFxPanel::dryWetKnob));
            EXPECT_EQ (panel.GetDryWet().GetParameterId(), base + VXDFxPanel::dryWetKnob);
            EXPECT_EQ (panel.GetDryWet().isVisible(), spec.kind != 22);
        }
}

TEST_F (FxPanelTest, ChoicesTheEngineReadsAsItsWordRoundTripThroughTheParameter)
{
    // The engine takes the Leslie's speed, the modular chorus's type and the
    // distortion's function as the record word (value x 16256, truncated).
    struct Case
    {
        FxSwitchLaw law;
        int positions;
        std::vector<int> words; // per position, as the engine reads them
    };
    // Truncation is the danger: a product of 0.9999 instead of 1 would reach the engine as word 0,
    // one choice off. The distortion's words skip 2, so its third position is written as 3, and a
    // stored 2 is shown as that same position.
    const Case cases[] = { { FxSwitchLaw::rawChoice, 3, { 0, 1, 2 } }, { FxSwitchLaw::distortionChoice, 3, { 0, 1, 3 } } };
    for (const Case& c : cases)
        for (int p = 0; p < c.positions; ++p)
        {
            const float value = EffectSwitchLaw::ValueFor (c.law, p);
            EXPECT_EQ ((int) (value * (float) EffectKnobTable::fullScale), c.words[(size_t) p]) << p;
            EXPECT_EQ (EffectSwitchLaw::PositionFor (c.law, value, c.positions), p);
        }
    EXPECT_EQ (EffectSwitchLaw::PositionFor (FxSwitchLaw::distortionChoice, 2.5f / 16256.0f, 3), 2) << "word 2 shows the bottom";

    // This law does not count upwards: position 0 is 1.0, position 1 is 0.0 and position 2 is 0.5,
    // so reading a value back takes more than scaling it by the number of positions.
    EXPECT_EQ (EffectSwitchLaw::ValueFor (FxSwitchLaw::subBassType, 0), 1.0f);
    EXPECT_EQ (EffectSwitchLaw::ValueFor (FxSwitchLaw::subBassType, 2), 0.5f);
    EXPECT_EQ (EffectSwitchLaw::PositionFor (FxSwitchLaw::subBassType, 0.0f, 4), 1);
    EXPECT_EQ (EffectSwitchLaw::PositionFor (FxSwitchLaw::subBassType, 1.0f, 4), 0);
    EXPECT_EQ (EffectSwitchLaw::ValueFor (FxSwitchLaw::inverted, 1), 0.0f) << "the chorus lever up";
    EXPECT_EQ (EffectSwitchLaw::PositionFor (FxSwitchLaw::inverted, 1.0f, 2), 0);
    for (FxSwitchLaw law : { FxSwitchLaw::position, FxSwitchLaw::inverted, FxSwitchLaw::rawChoice, FxSwitchLaw::subBassType })
        for (float odd : { -5.0f, 7.0f, std::numeric_limits<float>::quiet_NaN() })
        {
            // The result picks a picture, so it has to be an index from 0 to 2 even for NaN, for
            // which both range comparisons are false.
            const int p = EffectSwitchLaw::PositionFor (law, odd, 3);
            EXPECT_TRUE (p >= 0 && p <= 2) << "never a picture the switch lacks";
        }
}

TEST_F (FxPanelTest, SwitchPositionsComeFromWhereTheMouseIs)
{
    using K = vexel_resources::FxControlKind;
    using S = VXDTwoOrThreeOrFourValueSwitch;
    // After the switch's kind come the mouse's x and y, then width and height. Four positions
    // share 64 px of height, 16 each: y = 33 falls in the third part, position 2, while -4 and 90
    // are held to the first and the last.
    EXPECT_EQ (S::PositionAt (K::switch4, 0, -4, 50, 64), 0);
    EXPECT_EQ (S::PositionAt (K::switch4, 0, 33, 50, 64), 2);
    EXPECT_EQ (S::PositionAt (K::switch4, 0, 90, 50, 64), 3);
    // Three positions in 42 px take 14 each, so 13 and 14 lie on either side of a border.
    EXPECT_EQ (S::PositionAt (K::switch3, 0, 13, 18, 42), 0);
    EXPECT_EQ (S::PositionAt (K::switch3, 0, 14, 18, 42), 1);
    EXPECT_EQ (S::PositionAt (K::switch3, 0, 29, 18, 42), 2);
    // The upright lever with two positions has 1 in its upper half and 0 in its lower. The
    // horizontal one goes by x and changes at 16 of its 32 px, with 1 on the right.
    EXPECT_EQ (S::PositionAt (K::switch2Vertical, 0, 3, 18, 32), 1) << "lever up";
    EXPECT_EQ (S::PositionAt (K::switch2Vertical, 0, 20, 18, 32), 0);
    EXPECT_EQ (S::PositionAt (K::switch2Horizontal, 16, 0, 32, 18), 1);
    EXPECT_EQ (S::PositionAt (K::switch2Horizontal, 15, 0, 32, 18), 0);
}

TEST_F (FxPanelTest, TheDelaysLinkAndPingPongDisableWhatTheyMakeMeaningless)
{
    const int base = GetFxSlotParamBase (2, 0, true);
    // Both values are in place before the panel gets its slot, so its controls start out with link
    // and ping-pong on.
    gui.values[base + 1] = 1.0f; // link
    gui.values[base + 2] = 1.0f; // ping-pong
    VXDFxPanel panel (&gui, &listener, 28);
    panel.SetSlot (2, 0);
    using D = DelayPanelEnables;
    // With both on, link wins: it disables the right side's knobs and the ping-pong toggle but
    // stays enabled itself, as it is the control that undoes this state.
    EXPECT_FALSE (panel.GetKnob (D::rightTimeKnob).isEnabled());
    EXPECT_FALSE (panel.GetKnob (D::rightFeedbackKnob).isEnabled());
    EXPECT_FALSE (panel.GetToggle (D::pingPongToggle).isEnabled());
    EXPECT_TRUE (panel.GetToggle (D::linkToggle).isEnabled());

    panel.GetToggle (D::linkToggle).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_TRUE (panel.GetKnob (D::rightTimeKnob).isEnabled());
    EXPECT_TRUE (panel.GetToggle (D::pingPongToggle).isEnabled());
    EXPECT_EQ (LastWriteTo (gui, base + 1)->value, 0.0f);

    // Ping-pong is still on, so with link off the roles change: now the link toggle is the
    // disabled one, and the right side keeps its own time.
    gui.values[base + 1] = 0.0f;
    VXDFxPanel unlinked (&gui, &listener, 28);
    unlinked.SetSlot (2, 0);
    EXPECT_FALSE (unlinked.GetToggle (D::linkToggle).isEnabled()) << "ping-pong cannot be linked";
    EXPECT_TRUE (unlinked.GetKnob (D::rightTimeKnob).isEnabled());
}

TEST_F (FxPanelTest, TheOnOffBoxTheTitleMenuAndTheKnobRanges)
{
    const int bypass = GetFxSlotParamBase (5, 0, true) + VXDFxPanel::bypassKnob;
    VXDFxPanel panel (&gui, &listener, 88);
    panel.SetSlot (5, 0);
    // The box shows the opposite of the parameter: ticked means a bypass of 0. Unticking it
    // therefore writes 1, and an echo of 0 ticks it again.
    EXPECT_TRUE (panel.GetOnOffBox().getToggleState()) << "the effect runs";
    panel.GetOnOffBox().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (LastWriteTo (gui, bypass)->value, 1.0f);
    gui.Echo (bypass, 0.0f);
    EXPECT_TRUE (panel.GetOnOffBox().getToggleState()) << "a track's bypass echo shows";
    EXPECT_NEAR (panel.GetKnob (5).getMinimum(), 0.1, 1e-6) << "the degrade's level";

    VXDFxPanel crusher (&gui, &listener, 23);
    // Steps of 1/15 and 1/9 give these two knobs 16 and 10 settings between 0 and 1.
    EXPECT_NEAR (crusher.GetKnob (0).getInterval(), 1.0 / 15.0, 1e-6);
    EXPECT_NEAR (crusher.GetKnob (1).getInterval(), 1.0 / 9.0, 1e-6);

    ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped (dialogs);
    // The first click is answered with 88, the kind the panel already has, and the second with 0,
    // which a popup menu returns when it is closed without a choice.
    dialogs.menuAnswers = { 88, 0 };
    panel.GetTitleButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_EQ (listener.chosen.size(), 1u) << "the current kind chosen again is still sent";
    EXPECT_EQ (listener.chosen.back(), (std::array<int, 3> { 5, 0, 88 }));
    panel.GetTitleButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (listener.chosen.size(), 1u) << "a dismissed menu chooses nothing";

    VXDFxPanel unknown (&gui, &listener, 57);
    EXPECT_EQ (unknown.GetKind(), 22) << "a kind without a panel shows the empty one";
    EXPECT_FALSE (unknown.GetDryWet().isVisible());
}

TEST_F (FxPanelTest, RandomClicksAndDragsOnEveryPanelLeaveItWhole)
{
    ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped (dialogs);
    // The seed is fixed, so a failing walk can be run again. The ranges cover the panel's 367 by
    // 126 pixels.
    std::mt19937 random (98);
    std::uniform_int_distribution<int> x (0, 366), y (0, 125);
    for (const auto& spec : vexel_resources::EffectPanels())
    {
        VXDFxPanel panel (&gui, &listener, spec.kind);
        // The kind decides the place, which spreads the panels over the mixer: kind 88 sits on
        // strip 12, slot 0.
        panel.SetSlot (spec.kind % 19, spec.kind % 2);
        for (int step = 0; step < 200; ++step)
        {
            juce::Component* target = panel.getComponentAt (x (random), y (random));
            if (target == nullptr)
                continue;
            MouseEvents mouse (*target);
            target->mouseDown (mouse.Press (2.0f, 2.0f));
            // The drag goes to a y between -60 and 65, often outside the control, and the release
            // comes back to where the press was.
            target->mouseDrag (mouse.Drag (2.0f, (float) (y (random) - 60)));
            target->mouseUp (mouse.Release (2.0f, 2.0f));
            // Steps 0, 50, 100 and 150 also echo a parameter, at offsets 0, 2, 4 and 6 with the
            // values 0, 1, 0.5 and 0, unless the point hit nothing.
            if (step % 50 == 0)
                gui.Echo (GetFxSlotParamBase (spec.kind % 19, spec.kind % 2, true) + step % 12, (float) (step % 3) * 0.5f);
        }
        (void) panel.createComponentSnapshot (panel.getLocalBounds());
    }
    // Getting this far is the result: no state is compared, the panels just have to take the
    // events and paint.
    SUCCEED();
}
