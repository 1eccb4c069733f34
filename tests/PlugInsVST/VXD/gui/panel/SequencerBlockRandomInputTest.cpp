// Random presses, drags, echoes and lights on the panel's step strip and
// sequencer block, on both models, for a few thousand steps: nothing may
// crash or assert, and the keys stay where the strip puts them.

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJKernelMessage.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/panel/StepStripGeometry.h"
#include "VXD/gui/panel/VXDHWSeqStepButton.h"
#include "VXD/gui/panel/VXDSeqSectionStepComp.h"
#include "VXD/gui/panel/VXDSequencerSection.h"
#include "VXD/gui/panel/VXDVexelMiniSequencerStepButtons.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/PanelSectionsBench.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <random>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;

namespace
{
// Drives a sequencer section, its step strip and the mode buttons with a seeded random mix of
// mouse gestures, parameter echoes and light messages. For each model the test builds the three on
// a bench gui inside one holder, runs 4000 steps, and then checks key positions, the held-step
// writes the bench recorded, and painting. The two tables here are what the echo steps draw from:
// a parameter and, independently of it, a value.
const int watchedIds[] = { P::selectedDrum, P::songMode, P::songPosition, P::fullVelocity, P::metronome, P::tuneMode, P::tuneOffset,
                           P::stepKeyMode, P::shift, P::currentBank, P::currentPattern, P::nextBankSelection, P::nextPatternSelection,
                           P::shownStepPage, P::playPosition, P::heldSteps, P::erase, P::record, P::play, P::panelHelp, P::skin,
                           P::loopMode, P::loopDivide, P::loopMoveMode, P::loopPosition, P::loopDivisions, P::accentMode, P::stepEdit,
                           P::followMode, P::pageLeft, P::pageRight, P::controllerState };
// Ids and values are paired freely, so a switch can receive 1e9 or -7 and a position can receive a
// fraction; handlers have to cope with numbers outside their range.
const float values[] = { 0.0f, 1.0f, 0.5f, 2.0f, 3.0f, -1.0f, 7.0f / 15.0f, 16.0f / 15.0f, 15.0f, 63.0f, 64.0f, 255.0f, 1e9f, -7.0f };

/** Every component under `root` that is on screen with a size, keys included. */
void Collect (juce::Component& root, std::vector<juce::Component*>& found)
{
    for (auto* child : root.getChildren())
    {
        if (child->isVisible() && child->getWidth() > 0 && child->getHeight() > 0)
            found.push_back (child);
        // The descent does not depend on the test above it: children of a hidden or empty
        // component are still visited and judged by their own flag and size.
        Collect (*child, found);
    }
}
} // namespace

TEST (SequencerBlockRandomInputTest, RandomGesturesEchoesAndLightsLeaveStripAndBlockWhole)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    for (const int model : { 0, 1 })
    {
        vexel_test::PanelBenchGui gui;
        // The right button's menus answer from here: chosen items or dismissed.
        vexel_test::ScriptedDialogService dialogs;
        platform::ScopedDialogService scopedDialogs (dialogs);
        // Neither Create call takes the model as an argument, so it has to be in the bench before
        // they run.
        gui.values[P::controllerModel] = (float) model;
        auto reader = std::make_unique<VXDPatternRecallInfoReader>();
        reader->SetPatternLength (0, 0, 16);
        reader->SetSongChainLength (20);
        // Declared ahead of the section, strip and buttons, so it is destroyed after them;
        // addAndMakeVisible does not take ownership, and each child detaches itself from a holder
        // that still exists.
        juce::Component holder;
        holder.setSize (900, 300);
        auto section = CreateSequencerSection (&gui, nullptr, 0, reader.get());
        auto strip = CreateSeqSectionStepComp (&gui, section.get(), 0, nullptr, 0, reader.get(), nullptr);
        VXDVexelMiniSequencerStepButtons modes (&gui);
        section->SetStepStrip (strip.get());
        section->setBounds (0, 0, 808, 147);
        strip->setBounds (0, 150, 900, 70);
        modes.setBounds (0, 220, 200, 75);
        holder.addAndMakeVisible (*section);
        holder.addAndMakeVisible (*strip);
        holder.addAndMakeVisible (modes);

        // Fixed seeds, 77 and 78, make a failing run repeat exactly. The modulo in pick keeps that
        // true across standard libraries, whose distributions may differ.
        std::mt19937 random (77u + (uint32_t) model);
        // n must be above zero. The sizes passed in are, because Collect leaves out components
        // without width or height.
        const auto pick = [&random] (int n) { return (int) (random() % (uint32_t) n); };
        for (int step = 0; step < 4000; ++step)
        {
            // Two of the four cases are gestures, so about half the steps use the mouse and a
            // quarter each go to echoes and lights.
            switch (pick (4))
            {
                case 0:
                case 1:
                {
                    std::vector<juce::Component*> targets;
                    // Gathered anew for each gesture, since earlier steps may have shown, hidden
                    // or resized components and old pointers could be stale. The list is not empty
                    // while one of the holder's three children is visible.
                    Collect (holder, targets);
                    auto* target = targets[(size_t) pick ((int) targets.size())];
                    const float x = (float) pick (target->getWidth()), y = (float) pick (target->getHeight());
                    const int modifiers = pick (5) == 0 ? MouseEvents::right : MouseEvents::left;
                    // Queued before the press, so a menu opened by this gesture has an answer
                    // waiting.
                    dialogs.menuAnswers.push_back (pick (4));
                    MouseEvents mouse (*target);
                    target->mouseDown (mouse.Press (x, y, modifiers));
                    // The drag moves sideways by -100 to 99 pixels and so often leaves the
                    // component, while the release comes back to the point of the press.
                    if (pick (2) == 0)
                        target->mouseDrag (mouse.Drag (x + (float) (pick (200) - 100), y, modifiers));
                    target->mouseUp (mouse.Release (x, y, modifiers));
                    break;
                }
                case 2:
                {
                    const int id = watchedIds[pick ((int) std::size (watchedIds))];
                    gui.Echo (id, values[pick ((int) std::size (values))]);
                    break;
                }
                // Light numbers run from -128 to 127, so negative ones are sent as well.
                default: gui.Light (pick (256) - 128, pick (2) == 0); break;
            }
            // Happens at steps 0, 500 and so on up to 3500. Running the message loop delivers
            // whatever the gestures posted, so delayed work is mixed into the sequence too.
            if (step % 500 == 0)
            {
                section->Refresh();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
        }
        for (int key = 0; key < 16; ++key)
            EXPECT_EQ (strip->GetKey (key).getBounds(), StepStripGeometry::KeyBounds (key, strip->GetStepPitch())) << key;
        // The bench keeps every write, so a bad step number sent halfway through the run is still
        // found here.
        for (const auto& [id, value] : gui.writes)
        {
            if (id == P::heldSteps)
            {
                EXPECT_TRUE (value >= 0.0f && value < 16.0f) << "a step key outside the strip: " << value;
            }
        }
        // Taking a snapshot paints the component, so the drawing code runs on whatever state the
        // random steps left behind.
        EXPECT_EQ (strip->createComponentSnapshot (strip->getLocalBounds()).getWidth(), 900);
        EXPECT_EQ (section->createComponentSnapshot (section->getLocalBounds()).getWidth(), 808);
        // Guards the test itself: without a menu shown, the right-button path would have gone
        // untested.
        EXPECT_GT (dialogs.menusShown, 0) << "the right button's menus were reached";
    }
}
