/*
 * Drives the controller panel's sections with a long, seeded mix of mouse gestures, parameter
 * echoes, kernel messages and GUI messages, looking for input that breaks them. Cases() lists what
 * to build and at which size; the parameterised test takes one entry by index, stores the model in
 * the recording interface, builds the component and hands it to Storm. The checks afterwards are
 * small: the section still paints at its given width, or the jog wheel still shows a valid step.
 * The interface and the toolkit must outlive the components built on them.
 */
#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/commands/NJKernelMessage.h"
#include "VXD/gui/panel/VXDEraseButton.h"
#include "VXD/gui/panel/VXDInstrumentEditSection.h"
#include "VXD/gui/panel/VXDInstrumentSelectSection.h"
#include "VXD/gui/panel/VXDInstrumentSelector.h"
#include "VXD/gui/panel/VXDLcdScreenComponent.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/gui/panel/VXDPatternRecallSection.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingGuiInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;

namespace
{
/** The parameters the sections listen to, and values past their ranges. */
const int watchedIds[] = { P::selectedDrum, P::shownInstrumentHalf, P::shift, 3125, 3128, 3132, 7, 12, 23, 30, 770, 790, 817,
                           P::erase, P::panelHelp, P::songMode, P::currentBank, P::currentPattern, P::play, P::record,
                           P::jogWheel, P::tuneOffset, P::jogWheelMode, 3117, 3121, 3848, 3849, 3850, P::selectedLiveEffect };
// Id and value are picked independently, so an id can meet a value meant for another. 7/15 selects
// drum 7, since the selection is stored as a fraction of 15, while 39 is the base id of a volume
// assignment and -1 an unassigned knob.
const float values[] = { 0.0f, 1.0f, 0.5f, 2.0f, 3.0f, -1.0f, 15.0f / 15.0f, 7.0f / 15.0f, 39.0f, 335.0f, 3121.0f, 1e9f, -7.0f };

/** Random presses, drags and releases on a section's children, parameter
    echoes, lights and screen texts, for a few thousand steps: nothing may
    crash or assert, and every view must stay within its section. */
void Storm (vexel_test::RecordingGuiInterface& gui, juce::Component& section, uint32_t seed)
{
    // The standard fixes this generator's sequence for a given seed, so a failing case draws the
    // same numbers when it is run again.
    std::mt19937 random (seed);
    const auto pick = [&random] (int n) { return (int) (random() % (uint32_t) n); };
    for (int step = 0; step < 3000; ++step)
    {
        switch (pick (6))
        {
            case 0:
            case 1:
            {
                // pick (0) would be a modulo by zero, so a component without children skips the
                // step.
                if (section.getNumChildComponents() == 0)
                    break;
                auto* child = section.getChildComponent (pick (section.getNumChildComponents()));
                // A child not yet laid out has no size, and pick would again divide by zero.
                // Visibility is not tested: the handlers are called directly, so hidden or covered
                // children get gestures too.
                if (child->getWidth() <= 0 || child->getHeight() <= 0)
                    break;
                const float x = (float) pick (child->getWidth()), y = (float) pick (child->getHeight());
                const int modifiers = MouseEvents::left | (pick (6) == 0 ? (int) juce::ModifierKeys::shiftModifier : 0);
                MouseEvents mouse (*child);
                child->mouseDown (mouse.Press (x, y, modifiers));
                // Half the gestures include a drag, from 40 pixels up to 39 down, which can leave
                // the child's bounds. The release still comes at the press position.
                if (pick (2) == 0)
                    child->mouseDrag (mouse.Drag (x, y + (float) (pick (80) - 40), modifiers));
                child->mouseUp (mouse.Release (x, y, modifiers));
                break;
            }
            case 2:
            {
                const int id = watchedIds[pick ((int) std::size (watchedIds))];
                const float value = values[pick ((int) std::size (values))];
                // Stored before the echo, so that a section reading the parameter back while it
                // handles the echo finds the value it was told.
                gui.values[id] = value;
                gui.Echo (id, value);
                break;
            }
            case 3:
            {
                // The light's id goes into bits 16 to 23 and its state into bit 24: light 20
                // turned on is 0x01140253. Ids stay below 256 so that they cannot spill into the
                // state bit, but many of them belong to no light of the section.
                const uint32_t word = 0x253u | (uint32_t) pick (256) << 16 | (uint32_t) pick (2) << 24;
                gui.messenger.DispatchKernelMessage (2, std::make_unique<NJKernelMessage> (&word, 1u));
                break;
            }
            case 4:
            {
                // GUI messages the sections hear, with too few, too many and odd integers.
                static constexpr int types[] = { NJGuiMessageType::selectPattern, NJGuiMessageType::patternRecall, NJGuiMessageType::playPad,
                                                 NJGuiMessageType::midiImportResult, NJGuiMessageType::rexImportResult,
                                                 NJGuiMessageType::aboutPanel };
                // Zero to four integers, each from -10 to 29, so a handler must check both the
                // count and the range before it uses one as an index.
                const uint32_t count = (uint32_t) pick (5);
                auto message = std::make_unique<NJGuiMessage> (count, 0u);
                for (uint32_t i = 0; i < count; ++i)
                    message->SetInt (i, pick (40) - 10);
                gui.messenger.DispatchGuiMessage (types[pick ((int) std::size (types))], std::move (message));
                break;
            }
            default:
            {
                std::vector<uint32_t> words (1 + (size_t) pick (4));
                for (auto& w : words)
                    w = (uint32_t) random();
                // The low half must be 0x353 for the message to count as a screen text. The upper
                // half, which carries the text's length, stays random and can promise far more
                // bytes than the zero to three words behind it hold.
                words[0] = 0x353u | (words[0] & 0xffff0000u);
                gui.messenger.DispatchKernelMessage (3, std::make_unique<NJKernelMessage> (words.data(), (uint32_t) words.size()));
                break;
            }
        }
        // Six times in a run, starting with step 0, the message loop gets a turn, so that posted
        // work and timers run between the gestures as well.
        if (step % 500 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    gui.writes.clear();
    gui.messages.clear();
}

struct Case
{
    const char* name;
    int model;
    // A factory and not a finished component, because the list is made before the test has its
    // interface. The lambdas capture nothing; the model reaches them through the interface's
    // values.
    std::function<std::unique_ptr<juce::Component> (vexel_test::RecordingGuiInterface&)> make;
    juce::Rectangle<int> bounds;
};

class PanelRandomInputTest : public ::testing::TestWithParam<int>
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
};

// Four entries for each model and one more for the edit section make nine: index 1 is pattern
// recall on model 0, index 5 the same on model 1, index 8 the edit section. The range at the end
// of the tests must match this count.
std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const int model : { 0, 1 })
    {
        cases.push_back ({ "instrument select", model,
                           [] (vexel_test::RecordingGuiInterface& gui) -> std::unique_ptr<juce::Component> {
                               return CreateInstrumentSelectSection (&gui, nullptr, 0);
                           },
                           model == 1 ? juce::Rectangle<int> (888, 559) : juce::Rectangle<int> (890, 370) });
        cases.push_back ({ "pattern recall", model,
                           [] (vexel_test::RecordingGuiInterface& gui) -> std::unique_ptr<juce::Component> {
                               return CreatePatternRecallSection (&gui, nullptr, 0, nullptr, nullptr);
                           },
                           { 275, 230 } });
        cases.push_back ({ "screen", model,
                           [] (vexel_test::RecordingGuiInterface& gui) -> std::unique_ptr<juce::Component> {
                               return CreateLcdScreen (&gui, nullptr);
                           },
                           { 170, 41 } });
        cases.push_back ({ "the whole panel", model,
                           [] (vexel_test::RecordingGuiInterface& gui) -> std::unique_ptr<juce::Component> {
                               ContentServices services;
                               services.gui = &gui;
                               return CreateControllerMainPanel (services);
                           },
                           ControllerPanelView::SizeFor (model) });
    }
    cases.push_back ({ "instrument edit", 0,
                       [] (vexel_test::RecordingGuiInterface& gui) -> std::unique_ptr<juce::Component> {
                           return CreateInstrumentEditSection (&gui, nullptr, 0);
                       },
                       { 375, 70 } });
    return cases;
}
} // namespace

TEST_P (PanelRandomInputTest, RandomClicksDragsMessagesAndLightsLeaveTheSectionWhole)
{
    const Case c = Cases()[(size_t) GetParam()];
    vexel_test::RecordingGuiInterface gui;
    // These 48 ids are the knob assignments, three knobs for each of 16 tracks; -1 starts them all
    // without a parameter.
    for (int id = 770; id < 818; ++id)
        gui.values[id] = -1.0f;
    // Must precede the factory call, which has no other way to learn the model.
    gui.values[P::controllerModel] = (float) c.model;
    juce::Component holder;
    holder.setSize (900, 700);
    auto section = c.make (gui);
    ASSERT_NE (section, nullptr) << c.name;
    section->setBounds (c.bounds);
    holder.addAndMakeVisible (*section);
    Storm (gui, *section, 1234u + (uint32_t) GetParam());
    // Taking the snapshot runs the paint code on whatever state the storm left, and its width
    // shows that no input resized the section.
    const auto snapshot = section->createComponentSnapshot (section->getLocalBounds());
    EXPECT_EQ (snapshot.getWidth(), c.bounds.getWidth()) << c.name;
    // Destroyed here while the holder and the interface still exist, so the destructor is
    // exercised as part of the case.
    section.reset();
}

// A plain TEST gets no fixture, hence its own toolkit, declared first so that it goes last. The
// holder stands in for the section: its two children, the wheel and the erase key, receive the
// gestures themselves.
TEST (PanelRandomInputTest, TheJogWheelAndEraseKeysTakeRandomGestures)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    for (const int model : { 0, 1 })
    {
        vexel_test::RecordingGuiInterface gui;
        gui.values[P::controllerModel] = (float) model;
        juce::Component holder;
        holder.setSize (300, 300);
        auto wheel = CreateInstrumentSelector (&gui, nullptr);
        auto erase = CreateEraseButton (&gui, P::erase);
        holder.addAndMakeVisible (*wheel);
        holder.addAndMakeVisible (*erase);
        erase->setTopLeftPosition (200, 0);
        Storm (gui, holder, 99u + (uint32_t) model);
        // The wheel's picture has steps 0 to 23, and even echoes such as 1e9 or -7 must end inside
        // that range.
        EXPECT_GE (wheel->GetShownStep(), 0);
        EXPECT_LT (wheel->GetShownStep(), 24);
    }
}

// The range excludes its end, giving indices 0 to 8. A case added to Cases() runs only if this
// bound grows with it.
INSTANTIATE_TEST_SUITE_P (Sections, PanelRandomInputTest, ::testing::Range (0, 9));
