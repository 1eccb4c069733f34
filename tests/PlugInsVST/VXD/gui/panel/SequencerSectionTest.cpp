// The sequencer block of the controller panel: loop knobs, page keys,
// accent, erase and copy keys, page lamps, and what it refreshes.

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/panel/LoopKnobRanges.h"
#include "VXD/gui/panel/SequencerSectionLayout.h"
#include "VXD/gui/panel/VXDEraseButton.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/gui/panel/VXDPressShiftButton.h"
#include "VXD/gui/panel/VXDSeqSectionStepComp.h"
#include "VXD/gui/panel/VXDSequencerSection.h"
#include "VXD/gui/panel/VXDVexelMiniSequencerSection.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/PanelSectionsBench.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;

// Checks the loop knob arithmetic by itself, then the sequencer section built on it, and last the
// section inside the whole panel. The section tests run on a bench gui: Echo and Light play the
// part of incoming changes, and the bench's values, writes and messages show what the section read
// and sent. Most of them run once for each of the two models. An echo is not recorded as a write,
// so the tests can tell a section's reply from its cause.
TEST (LoopKnobRangesTest, SizesAndPositionsOfTheLoop)
{
    struct Case
    {
        int length, sizes;
        // A move mode of 1 shifts the loop by single steps, 0 by whole loop sizes.
        float divide, moveMode;
        bool sizeFixed, positionKnown;
        double positions;
    };
    // The loop starts at half the pattern and is halved divide * sizes times, rounded up: 0.3 * 4
    // = 1.2 makes two halvings, 8 to 2, and 16 / 2 - 1 = 7. With single steps the count is length
    // minus loop, 16 - 8 = 8. It counts the moves between places, so it is one less than the
    // number of places, and at least 1.
    const Case cases[] = {
        { 16, 4, 0.0f, 1.0f, false, true, 8.0 },   // loop of 8, one step apart: 9 positions
        { 16, 4, 0.0f, 0.0f, false, true, 1.0 },   // one loop size apart: 2 positions
        { 16, 4, 0.25f, 0.0f, false, true, 3.0 },  // loop of 4: 16 / 4 - 1
        { 16, 4, 0.3f, 0.0f, false, true, 7.0 },   // a fractional count halves once more: loop of 2
        { 1, 4, 0.0f, 1.0f, false, true, 1.0 },    // 1 step: loop 1, 0 positions taken as 1
        { 16, 1, 0.0f, 1.0f, true, true, 8.0 },
        { 16, 0, 0.5f, 1.0f, true, true, 8.0 },
        { 0, 4, 0.0f, 1.0f, false, false, 1.0 },   // no pattern: the position knob keeps its range
    };
    for (const Case& c : cases)
    {
        const auto r = LoopKnobRanges::Compute (c.length, c.sizes, c.divide, c.moveMode);
        SCOPED_TRACE (std::to_string (c.length) + " " + std::to_string (c.sizes) + " " + std::to_string (c.divide));
        EXPECT_EQ (r.sizeFixed, c.sizeFixed);
        EXPECT_EQ (r.positionKnown, c.positionKnown);
        // Without a pattern length there is no meaningful count, so the value is left unchecked.
        if (c.positionKnown)
        {
            EXPECT_DOUBLE_EQ (r.positions, c.positions);
        }
        // Skipping the fixed cases also keeps the row with zero sizes out of the division.
        if (! c.sizeFixed)
        {
            EXPECT_DOUBLE_EQ (r.sizeInterval, 1.0 / c.sizes);
        }
    }
    // A count far past the pattern's halvings ends.
    EXPECT_TRUE (LoopKnobRanges::Compute (64, 1000000, 1.0f, 0.0f).positionKnown);
}

namespace
{
// Fixture for the tests that run on both models. The gui and the reader are declared before the
// section that is given pointers to them, so they outlive it, and the toolkit outlives all three.
// SetUp fills in the model, a pattern of 16 steps and four loop sizes before creating the section,
// which leaves the first checks to its starting state.
class SequencerSectionTest : public ::testing::TestWithParam<int>
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;
    std::unique_ptr<VXDPatternRecallInfoReader> reader = std::make_unique<VXDPatternRecallInfoReader>();
    std::unique_ptr<VXDSequencerSection> section;

    int Model() const { return GetParam(); }
    void SetUp() override
    {
        reader->SetPatternLength (0, 0, 16);
        gui.values[P::controllerModel] = (float) Model();
        gui.values[P::loopDivisions] = 4.0f;
        section = CreateSequencerSection (&gui, nullptr, 0, reader.get());
        ASSERT_NE (section, nullptr);
        section->setBounds (0, 0, 808, 147);
    }
    // Returns the values in the order they were sent, so comparing with a whole vector also
    // catches a repeated or missing write.
    std::vector<float> WritesOf (int id) const
    {
        std::vector<float> found;
        for (const auto& [written, value] : gui.writes)
            if (written == id)
                found.push_back (value);
        return found;
    }
};
} // namespace

TEST_P (SequencerSectionTest, ControlsSitWhereTheModelsPictureHasThem)
{
    using L = SequencerSectionLayout;
    EXPECT_EQ (section->GetPageBackKey().getPosition(), L::At (Model(), L::pageBack));
    EXPECT_EQ (section->GetPageForwardKey().getPosition(), L::At (Model(), L::pageForward));
    EXPECT_EQ (section->GetAccentSwitch().getPosition(), L::At (Model(), L::accent));
    ASSERT_NE (section->GetEraseButton(), nullptr);
    EXPECT_EQ (section->GetEraseButton()->getPosition(), L::At (Model(), L::erase));
    EXPECT_EQ (section->GetLoopSizeKnob().getPosition(), L::At (Model(), L::loopSize));
    EXPECT_EQ (section->GetLoopSwitch().getPosition(), L::At (Model(), L::loopSwitch));
    EXPECT_EQ (section->GetLoopPositionKnob().getPosition(), L::At (Model(), L::loopPosition));
    EXPECT_EQ (section->getName(), "Sequencer");
    // The cast and the else branch together tie the type to the model: the small section has to
    // appear for model 1, and anything else is accepted only for model 0.
    if (auto* small = dynamic_cast<VXDVexelMiniSequencerSection*> (section.get()))
    {
        EXPECT_EQ (small->GetCopyButton().getPosition(), L::At (1, L::copy));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (small->GetLamp (i).getBounds(), L::Lamp (i));
    }
    else
        EXPECT_EQ (Model(), 0);
}

TEST_P (SequencerSectionTest, TheLoopKnobsFollowTheSizesAndTheMoveMode)
{
    // Four sizes give a size interval of 1 / 4. The loop is 8 of 16 steps, so single steps allow 8
    // moves and an interval of 1 / 8.
    gui.Echo (P::loopMoveMode, 1.0f);
    EXPECT_DOUBLE_EQ (section->GetLoopSizeKnob().getInterval(), 0.25);
    EXPECT_DOUBLE_EQ (section->GetLoopPositionKnob().getInterval(), 1.0 / 8.0);
    // Calls the handler of the choice directly. Moving by loop size leaves 16 / 8 - 1 = 1 move,
    // hence the interval of 1 below.
    section->LoopMoveChosen (VXDSequencerSection::shiftByLoopSizeItem);
    // Holds just the 0 from the choice; the 1 echoed earlier is not among the writes.
    EXPECT_EQ (WritesOf (P::loopMoveMode), std::vector<float> { 0.0f });
    EXPECT_DOUBLE_EQ (section->GetLoopPositionKnob().getInterval(), 1.0);
    // With a single size there is nothing to choose, so the knob's range shrinks to zero and its
    // value has to follow.
    gui.Echo (P::loopDivisions, 1.0f);
    EXPECT_DOUBLE_EQ (section->GetLoopSizeKnob().getMaximum(), 0.0) << "one size: the knob cannot turn";
    EXPECT_DOUBLE_EQ (section->GetLoopSizeKnob().getValue(), 0.0);
}

TEST_P (SequencerSectionTest, PageKeysWriteWhileHeldAndFollowModeInvertsTheirLights)
{
    auto& back = section->GetPageBackKey();
    MouseEvents mouse (back);
    back.mouseDown (mouse.Press (10, 10));
    EXPECT_EQ (WritesOf (P::pageLeft), std::vector<float> { 1.0f });
    back.mouseUp (mouse.Release (10, 10));
    EXPECT_EQ (WritesOf (P::pageLeft), (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_FALSE (back.getToggleState());
    // Cleared so that the empty check after the right press is about that press alone.
    gui.writes.clear();
    back.mouseDown (mouse.Press (10, 10, MouseEvents::right));
    EXPECT_TRUE (gui.writes.empty()) << "the right button does not press the key";
    // Reached without opening a menu. Following is shared by the two page keys, so a choice made
    // on the back key has to light the forward key as well.
    back.FollowChosen (VXDPressShiftButton::followItem);
    EXPECT_EQ (WritesOf (P::followMode), std::vector<float> { 1.0f });
    EXPECT_TRUE (back.getToggleState() && section->GetPageForwardKey().getToggleState()) << "following: both lit";
    // In follow mode the light is the reverse of the held state: 1 turns the key dark and 0 lights
    // it again.
    gui.Echo (P::pageRight, 1.0f);
    EXPECT_FALSE (section->GetPageForwardKey().getToggleState()) << "and dark while held";
    gui.Echo (P::pageRight, 0.0f);
    EXPECT_TRUE (section->GetPageForwardKey().getToggleState());
    // A light message sets the key directly, even while follow mode would keep it lit.
    gui.Light (37, false);
    EXPECT_FALSE (back.getToggleState()) << "the engine's light";
}

TEST_P (SequencerSectionTest, SelectionsSwitchAccentOffAndSongModeAlsoErase)
{
    gui.Echo (P::accentMode, 1.0f);
    EXPECT_EQ (WritesOf (P::stepKeyMode), std::vector<float> { 0.0f }) << "accent on sends the small controller's keys back to steps";
    gui.writes.clear();
    // Picking a bank ends accent mode, which the section does by writing 0 itself.
    gui.Echo (P::nextBankSelection, 2.0f);
    EXPECT_EQ (WritesOf (P::accentMode), std::vector<float> { 0.0f });
    gui.writes.clear();
    // Put straight into the values without an echo, so the section is not told of it and has to
    // look erase up when song mode arrives.
    gui.values[P::erase] = 1.0f;
    gui.Echo (P::songMode, 1.0f);
    // The bench keeps what is written, so accent already reads 0 from the bank selection above and
    // is not sent again.
    EXPECT_TRUE (WritesOf (P::accentMode).empty()) << "accent is already off";
    EXPECT_EQ (WritesOf (P::erase), std::vector<float> { 0.0f });
}

TEST_P (SequencerSectionTest, ShiftHeldKeepsTheAccentSwitchShowingItsStateBefore)
{
    // The modifiers are a static of the toolkit, shared by the whole process; they are put back
    // right after the echo so that later tests do not run with shift held.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    gui.Echo (P::accentMode, 1.0f);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_FALSE (section->GetAccentSwitch().getToggleState());
    // Without shift the same echo writes the step key mode, so an empty list shows that the whole
    // reaction is held back, not just the light.
    EXPECT_TRUE (gui.writes.empty());
}

TEST_P (SequencerSectionTest, RefreshShowsTheLoopAndAsksEveryRowToRefresh)
{
    // Set without an echo, so the switch can learn of it only through Refresh.
    gui.values[P::loopMode] = 1.0f;
    section->Refresh();
    EXPECT_TRUE (section->GetLoopSwitch().getToggleState());
    ASSERT_FALSE (gui.messages.empty());
    EXPECT_EQ (gui.messages.back().first, NJGuiMessageType::refresh);
    EXPECT_EQ (gui.messages.back().second, std::vector<int> { NJGuiMessageType::allTracks });
    // With step edit on, the section reports the pressed step as taken and remembers it as the
    // last one.
    gui.Echo (P::stepEdit, 1.0f);
    EXPECT_TRUE (section->StepPressed (5));
    EXPECT_EQ (section->GetLastStep(), 5);
    gui.Light (48, true);
    EXPECT_TRUE (section->GetEraseButton()->getToggleState());
}

INSTANTIATE_TEST_SUITE_P (BothModels, SequencerSectionTest, ::testing::Values (0, 1));

TEST (SmallSequencerSectionTest, PageLampsAndTheCopyKey)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;
    gui.values[P::controllerModel] = 1.0f;
    // Built without a reader, which the lamps and the copy key have to manage without.
    VXDVexelMiniSequencerSection section (&gui, nullptr, 0, nullptr);
    EXPECT_TRUE (section.GetLamp (0).getToggleState());
    gui.Echo (P::shownStepPage, 2.0f);
    // Exactly one lamp is lit, so the one for page 0 has to go out as page 2 comes on.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (section.GetLamp (i).getToggleState(), i == 2) << i;

    VXDCopyButton& copy = section.GetCopyButton();
    MouseEvents mouse (copy);
    copy.mouseDown (mouse.Press (5, 5));
    copy.mouseUp (mouse.Release (5, 5));
    // The click's effect is checked only after the message loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Copy shares the erase parameter: 2 stands for copy being on, and 0 for off.
    EXPECT_EQ (gui.values[P::erase], 2.0f);
    EXPECT_TRUE (copy.getToggleState());
    // Held for two seconds: no click.
    copy.mouseDown (mouse.Press (5, 5));
    // Called directly in place of the timer, so the test does not wait. The release that follows
    // must not count as a click, and the parameter stays at 2.
    copy.HoldElapsed();
    copy.mouseUp (mouse.Release (5, 5));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (gui.values[P::erase], 2.0f);
    // An ordinary click after the long hold has to work again, which shows that the hold is
    // forgotten once the key is released.
    copy.mouseDown (mouse.Press (5, 5));
    copy.mouseUp (mouse.Release (5, 5));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (gui.values[P::erase], 0.0f);
    EXPECT_FALSE (copy.getToggleState());
}

TEST (SequencerSectionPanelTest, ThePanelTellsTheSectionItsStripAndPlacesBoth)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;
    for (const int model : { 0, 1 })
    {
        gui.values[P::controllerModel] = (float) model;
        // Services and panel are made anew for each model, after the model value is set; the gui
        // is shared and outlives them.
        ContentServices services;
        services.gui = &gui;
        auto panel = CreateControllerMainPanel (services);
        ASSERT_NE (panel->GetSequencerSection(), nullptr);
        // The link is checked from both ends: the section knows its strip, and the strip names the
        // section as its owner.
        EXPECT_EQ (panel->GetSequencerSection()->GetStepStrip(), panel->GetStepStrip());
        EXPECT_EQ (panel->GetStepStrip()->GetOwner(), panel->GetSequencerSection());
        EXPECT_EQ (panel->GetSequencerSection()->getBounds(), PanelSectionLayout::Bounds (model, PanelSectionLayout::sequencer));
    }
}

TEST (SequencerSectionCaptionTest, ThePageKeysCaptionsAreCentredOverTheirKeysOnBothModels)
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    for (const int model : { 0, 1 })
    {
    vexel_test::PanelBenchGui gui;
    // Panel help is switched on before the section is created, so the captions are expected to be
    // visible from the start.
    gui.values[P::panelHelp] = 1.0f;
    gui.values[P::controllerModel] = (float) model;
    auto section = CreateSequencerSection (&gui, nullptr, 0, nullptr);
    section->setBounds (0, 0, 808, 147);
    for (auto* key : { (NJSwitchButton*) &section->GetPageBackKey(), (NJSwitchButton*) &section->GetPageForwardKey() })
    {
        ShortcutLabel* caption = key->GetShortcutLabel();
        ASSERT_NE (caption, nullptr);
        EXPECT_TRUE (caption->isVisible());
        // The caption sits directly in the section rather than in the key, so its position has to
        // be worked out from the key's.
        EXPECT_EQ (caption->getParentComponent(), section.get());
        // Centres are whole pixels, so a small rounding difference is allowed.
        EXPECT_NEAR (caption->getBounds().getCentreX(), key->getBounds().getCentreX(), 2) << caption->getText();
        // Model 0 has its captions in a fixed row at the top, while on model 1 they sit 12 pixels
        // above the key and move with it.
        EXPECT_EQ (caption->getY(), model == 0 ? 1 : key->getY() - 12);
    }
    EXPECT_EQ (section->GetPageBackKey().GetShortcutLabel()->getText(), "Pattern");
    EXPECT_EQ (section->GetPageForwardKey().GetShortcutLabel()->getText(), "Length");
    }
}
