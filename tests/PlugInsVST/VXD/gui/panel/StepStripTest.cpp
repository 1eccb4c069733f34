// The panel's step strip: the controller's step keys on the picture, the
// small controller's bank, pattern and tune keys, its lights and its song bars.

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/panel/StepKeyCaptions.h"
#include "VXD/gui/panel/StepStripGeometry.h"
#include "VXD/gui/panel/SongChainPosition.h"
#include "VXD/gui/panel/StepStripKeyModes.h"
#include "VXD/gui/panel/VXDHWSeqStepButton.h"
#include "VXD/gui/panel/VXDMainPanel.h"
#include "VXD/gui/panel/VXDSeqSectionStepComp.h"
#include "VXD/gui/panel/VXDVexelMiniMainPanel.h"
#include "VXD/gui/panel/VXDVexelMiniSeqSectionStepComp.h"
#include "VXD/gui/panel/VXDVexelMiniSeqStepButton.h"
#include "VXD/gui/panel/VXDVexelMiniSequencerStepButtons.h"
#include "VXD/gui/shell/ContentServices.h"
#include "VXD/parameters/ParameterId.h"

#include "tests/support/MouseEvents.h"
#include "tests/support/PanelSectionsBench.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using vexel_test::MouseEvents;
namespace P = ParameterIds;
using Modes = StepStripKeyModes;

namespace
{
// Filters gui.writes by parameter id and keeps the order of writing. An empty result means the
// parameter was not written, and a size above one shows repeated writes.
std::vector<float> WritesOf (const vexel_test::PanelBenchGui& gui, int id)
{
    std::vector<float> found;
    for (const auto& [written, value] : gui.writes)
        if (written == id)
            found.push_back (value);
    return found;
}

/** A click where the user's hand would make it: on whatever child of the
    panel lies at that point, as the toolkit's dispatch would find it. */
void ClickAt (juce::Component& root, juce::Point<int> at)
{
    // getComponentAt returns the deepest visible child that accepts the mouse at this point, so a
    // cover lying over a key would receive the click in its place. It finds nothing while the root
    // itself is invisible.
    juce::Component* target = root.getComponentAt (at);
    // A fatal assertion in a helper leaves only the helper. The calling test carries on, so it
    // still has to check that the expected write arrived.
    ASSERT_NE (target, nullptr);
    // Mouse handlers expect coordinates in their own component's space, so the point is converted
    // from the root to the target first.
    const juce::Point<float> local = target->getLocalPoint (&root, at).toFloat();
    MouseEvents mouse (*target);
    target->mouseDown (mouse.Press (local.x, local.y));
    target->mouseUp (mouse.Release (local.x, local.y));
}

/** A pattern store whose first pattern is 16 steps long, so every key is enabled. */
std::unique_ptr<VXDPatternRecallInfoReader> SixteenSteps()
{
    auto reader = std::make_unique<VXDPatternRecallInfoReader>();
    reader->SetPatternLength (0, 0, 16);
    return reader;
}

// Runs its tests against the controller model given as the parameter, 0 or 1. The panels and
// strips are locals of the test bodies, so they are destroyed before gui and reader, to which they
// hold plain pointers.
class StepStripTest : public ::testing::TestWithParam<int>
{
protected:
    // JUCE has to be running before any component is created and until the last one is gone. As
    // the first member it is built first and destroyed last.
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;
    std::unique_ptr<VXDPatternRecallInfoReader> reader = SixteenSteps();

    int Model() const { return GetParam(); }
    // The model goes into gui.values before the factory is called, because services carries no
    // model of its own. The services object ends with this call; the gui and the reader it points
    // to belong to the fixture and live on.
    std::unique_ptr<VXDMainPanel> MakePanel()
    {
        gui.values[P::controllerModel] = (float) Model();
        ContentServices services;
        services.gui = &gui;
        services.patternReader = reader.get();
        return CreateControllerMainPanel (services);
    }
    // Builds a strip without a panel around it. The bounds hold all sixteen keys at the wider
    // pitch: the last key starts at 8 + 15 * 49 = 743, is 47 wide and so ends at 790, below 900.
    std::unique_ptr<VXDSeqSectionStepComp> MakeStrip()
    {
        gui.values[P::controllerModel] = (float) Model();
        auto strip = CreateSeqSectionStepComp (&gui, nullptr, 0, nullptr, 0, reader.get(), nullptr);
        strip->setBounds (0, 0, 900, 70);
        return strip;
    }
};
} // namespace

TEST (StepStripGeometryTest, TheKeyUnderAnXComesFromTheStripsOwnOriginAndPitch)
{
    struct Case
    {
        float pitch;
        int key;
    };
    for (const Case c : { Case { 39.0f, 0 }, Case { 39.0f, 7 }, Case { 39.0f, 15 }, Case { 47.0f, 15 }, Case { 49.0f, 9 }, Case { 49.0f, 15 } })
    {
        // At pitch 39 the 47 pixel wide bounds of neighbouring keys overlap by 8 pixels, so a
        // point near the right edge of the bounds may belong to the next key. Hence the checks use
        // the centre and the last pixel of the picture, at offset 37.
        const juce::Rectangle<int> bounds = StepStripGeometry::KeyBounds (c.key, c.pitch);
        EXPECT_EQ (StepStripGeometry::KeyAt ((float) bounds.getCentreX(), c.pitch), c.key) << c.pitch << " " << c.key;
        // The key's picture (38 wide) lies wholly inside its own column.
        EXPECT_EQ (StepStripGeometry::KeyAt ((float) bounds.getX() + 37.0f, c.pitch), c.key);
        EXPECT_EQ (bounds.getY(), 14);
        EXPECT_EQ (bounds.getWidth(), 47);
        EXPECT_EQ (bounds.getHeight(), 54);
    }
    // An x outside the strip is clamped to the nearest end key; there is no "no key" answer.
    EXPECT_EQ (StepStripGeometry::KeyAt (-50.0f, 39.0f), 0);
    EXPECT_EQ (StepStripGeometry::KeyAt (5000.0f, 49.0f), 15);
    EXPECT_EQ (StepStripGeometry::KeyBounds (15, 49.0f).getX(), 8 + 15 * 49);
}

// An empty result from SmallClick means that the click does nothing. One State is changed step by
// step and earlier settings stay in force, so the order of the assignments matters.
TEST (StepStripKeyModesTest, SmallClicksFollowTheKeyModeTuneAndPadMode)
{
    Modes::State s;
    EXPECT_EQ (Modes::SmallClick (9, s)->kind, Modes::Click::Kind::stepKey);
    s.keyMode = Modes::bankMode;
    s.currentPattern = 5;
    // Key 2 chooses bank 2 and carries the current pattern 5 along, so a change of bank keeps the
    // pattern number.
    const auto bank = Modes::SmallClick (2, s);
    ASSERT_TRUE (bank);
    EXPECT_EQ (bank->kind, Modes::Click::Kind::selectBank);
    EXPECT_EQ (bank->bank, 2);
    EXPECT_EQ (bank->pattern, 5);
    EXPECT_FALSE (Modes::SmallClick (4, s)) << "only keys 1-4 are bank keys";
    s.tune = true;
    EXPECT_EQ (Modes::SmallClick (4, s)->kind, Modes::Click::Kind::stepKey) << "tune keys are the step keys to the engine";
    s.tune = false;
    // A pad mode other than 0 overrides bank mode: key 4, dead a few lines above, is a plain step
    // key again.
    s.padMode = 1;
    EXPECT_EQ (Modes::SmallClick (4, s)->kind, Modes::Click::Kind::stepKey);
    s.padMode = 0;
    s.keyMode = Modes::patternMode;
    s.bankSelection = 7;
    s.currentBank = 3;
    const auto pattern = Modes::SmallClick (11, s);
    ASSERT_TRUE (pattern);
    EXPECT_EQ (pattern->kind, Modes::Click::Kind::selectPattern);
    EXPECT_EQ (pattern->pattern, 11);
    EXPECT_EQ (pattern->bank, 3) << "no bank 7: the current bank";
    // A valid selection wins over the current bank, which is still 3 here.
    s.bankSelection = 1;
    EXPECT_EQ (Modes::SmallClick (11, s)->bank, 1);
    // A key mode past patternMode yields no click at all, not even a step key.
    s.keyMode = 3;
    EXPECT_FALSE (Modes::SmallClick (0, s));
}

// The lights come in blocks of sixteen numbers: the step keys from 0, the pattern keys from 16 and
// the bank keys from 32. SmallLightKey turns a number from the block of the present mode into a
// key, and any other into -1.
TEST (StepStripKeyModesTest, KeysOnLightsAndCaptionsOfEachMode)
{
    Modes::State s;
    s.keyMode = Modes::bankMode;
    s.currentBank = 2;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (Modes::SmallKeyOn (i, s), i == 2) << i;
    // With erase on, all four bank keys are on, whichever bank is current.
    s.erase = 1;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (Modes::SmallKeyOn (i, s), i < 4) << i;
    // 33 - 32 = 1, the key of bank B.
    EXPECT_EQ (Modes::SmallLightKey (33, s), 1);
    EXPECT_EQ (Modes::SmallLightKey (3, s), -1) << "a step light in bank mode is ignored";
    EXPECT_EQ (Modes::SmallCaption (0, s), "A");
    EXPECT_EQ (Modes::SmallCaption (3, s), "D");
    EXPECT_EQ (Modes::SmallCaption (4, s), "");

    // Starting from a fresh State also drops the erase flag, which would otherwise still be set
    // here.
    s = {};
    s.keyMode = Modes::patternMode;
    s.currentBank = 1;
    s.currentPattern = 6;
    EXPECT_TRUE (Modes::SmallKeyOn (6, s));
    EXPECT_FALSE (Modes::SmallKeyOn (7, s));
    // 16 + 9 is the tenth pattern light, so it belongs to key 9.
    EXPECT_EQ (Modes::SmallLightKey (16 + 9, s), 9);
    // The letter comes from the current bank, where 1 is B, and the number is the key index plus
    // one.
    EXPECT_EQ (Modes::SmallCaption (0, s), "B1");
    EXPECT_EQ (Modes::SmallCaption (15, s), "B16");

    // Pattern mode and current pattern 6 are still set, so this also shows that tune mode takes
    // precedence: key 6 is no longer on, and the captions are semitone-like offsets of key - 8
    // with a sign.
    s.tune = true;
    const char* expected[16] = { "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5", "+6", "+7" };
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (Modes::SmallCaption (i, s), expected[i]);
        EXPECT_FALSE (Modes::SmallKeyOn (i, s));
        EXPECT_EQ (Modes::SmallLightKey (i, s), -1) << "every light is ignored in tune mode";
    }
    // The offset is added to the caption: 5 - 8 + 3 = 0, so the zero moves from key 8 to key 5.
    s.tuneOffset = 3;
    EXPECT_EQ (Modes::SmallCaption (5, s), "0");
}

TEST (StepStripKeyModesTest, TrackSongBarsAndChainPositions)
{
    // The parameter value is the track divided by 15, so 7/15 is track 7. A value outside 0 to 1
    // gives -1 and is not clamped to an end track.
    EXPECT_EQ (Modes::TrackOf (0.0f), 0);
    EXPECT_EQ (Modes::TrackOf (7.0f / 15.0f), 7);
    EXPECT_EQ (Modes::TrackOf (1.0f), 15);
    EXPECT_EQ (Modes::TrackOf (16.0f / 15.0f), -1) << "16 and above name no track";
    EXPECT_EQ (Modes::TrackOf (-1.0f), -1);

    // A chain of 20 bars on page 1: keys 1-4 only, the play position's key marked.
    const auto keys = Modes::SongKeys (1, 20, 18);
    // Page 1 starts at bar 16. Of a chain of 20 only bars 16 to 19 are left for it, which are keys
    // 0 to 3, and position 18 falls on key 18 - 16 = 2.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (keys[(size_t) i].enabled, i < 4) << i;
        EXPECT_EQ (keys[(size_t) i].marker, i == 2) << i;
    }
    for (const auto& key : Modes::SongKeys (0, 20, 18))
        EXPECT_FALSE (key.marker) << "the play position is on another page";

    EXPECT_EQ (SongChainPosition::From (0.0f), 0);
    // The fraction is cut off, not rounded. Rounding would make 64 of it, which is past the last
    // position and would be refused.
    EXPECT_EQ (SongChainPosition::From (63.9f), 63);
    // Positions the chain cannot hold are written nowhere (before, 300 wrapped onto bar 44).
    for (const float bad : { 64.0f, 255.0f, 300.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_FALSE (SongChainPosition::From (bad)) << bad;
}

// The arguments are the key, the controller model and the controller state. Keys 12 and 13 share
// Tune and Metro between them: in each of the four combinations tried here one of the two has its
// caption and the other is blank.
TEST (StepKeyCaptionsTest, CaptionsOfTheKeysAndTheSharedTuneAndMetroKeys)
{
    EXPECT_EQ (StepKeyCaptions::Caption (0, 0, 0), "Main");
    EXPECT_EQ (StepKeyCaptions::Caption (10, 0, 0), "Undo");
    EXPECT_EQ (StepKeyCaptions::Caption (7, 0, 0), "");
    EXPECT_EQ (StepKeyCaptions::Caption (15, 1, 0), "F.Velo");
    EXPECT_EQ (StepKeyCaptions::Caption (12, 0, 0), "Tune");
    EXPECT_EQ (StepKeyCaptions::Caption (12, 1, 0), "");
    EXPECT_EQ (StepKeyCaptions::Caption (12, 1, 1), "Tune");
    EXPECT_EQ (StepKeyCaptions::Caption (12, 0, 3), "");
    EXPECT_EQ (StepKeyCaptions::Caption (13, 0, 0), "");
    EXPECT_EQ (StepKeyCaptions::Caption (13, 0, 3), "Metro");
    EXPECT_EQ (StepKeyCaptions::Caption (13, 1, 0), "Metro");
    EXPECT_EQ (StepKeyCaptions::Caption (13, 1, 1), "");
    // Maps a parameter to the key whose caption shows its state. Parameters without such a caption
    // give -1.
    EXPECT_EQ (StepKeyCaptions::IndicatorKey (P::metronome), 13);
    EXPECT_EQ (StepKeyCaptions::IndicatorKey (P::play), -1);
}

TEST_P (StepStripTest, AClickOnTheCentreOfKeyIOfThePanelPressesStepI)
{
    auto panel = MakePanel();
    ASSERT_NE (panel, nullptr);
    // The hit test in ClickAt skips invisible components, so without this it would find no target.
    panel->setVisible (true);
    VXDSeqSectionStepComp* strip = panel->GetStepStrip();
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getBounds(), PanelSectionLayout::Bounds (Model(), PanelSectionLayout::stepStrip));
    EXPECT_EQ (strip->GetStepPitch(), Model() == 1 ? 49.0f : 39.0f);
    for (int i = 0; i < 16; ++i)
    {
        // Cleared for each key, so that the count below covers a single click.
        gui.writes.clear();
        // The centre is taken from the key as it was really laid out and converted to panel
        // coordinates. A strip moved or covered within the panel therefore fails here, even if its
        // own geometry is right.
        const juce::Point<int> centre = panel->getLocalPoint (&strip->GetKey (i), strip->GetKey (i).getLocalBounds().getCentre());
        ClickAt (*panel, centre);
        const auto written = WritesOf (gui, P::heldSteps);
        // Press and release together make exactly one write; a second one on release would fail
        // here.
        ASSERT_EQ (written.size(), 1u) << "key " << i;
        EXPECT_EQ (written[0], (float) i) << "key " << i;
    }
}

TEST_P (StepStripTest, AClickInSongModeIsStillTheStepKeyAndTheStripNeverEditsThePattern)
{
    auto strip = MakeStrip();
    gui.Echo (P::songMode, 1.0f);
    // The events go straight to the key, so neither visibility nor hit testing has a part in the
    // result.
    MouseEvents mouse (strip->GetKey (5));
    strip->GetKey (5).mouseDown (mouse.Press (20, 30));
    strip->GetKey (5).mouseUp (mouse.Release (20, 30));
    EXPECT_EQ (WritesOf (gui, P::heldSteps), std::vector<float> { 5.0f });
    // Counting all the writes, not just those of heldSteps, is what shows that nothing else was
    // edited.
    EXPECT_EQ (gui.writes.size(), 1u);
}

TEST_P (StepStripTest, LightEventsLightTheKeysAndOtherLightsAreIgnored)
{
    auto strip = MakeStrip();
    gui.Light (3, true);
    EXPECT_TRUE (strip->GetKey (3).IsLit());
    EXPECT_EQ (strip->GetKey (3).ShownPictureId(), VXDHWSeqStepButton::lit);
    gui.Light (3, false);
    EXPECT_FALSE (strip->GetKey (3).IsLit());
    // Number 40 lies past the sixteen step lights, so no key may react to it, nor may it wrap
    // round to key 8.
    gui.Light (40, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (strip->GetKey (i).IsLit()) << i;
}

TEST_P (StepStripTest, TheStripFollowsTheSelectedDrumAndIgnoresADrumPastTheLast)
{
    auto strip = MakeStrip();
    gui.Echo (P::selectedDrum, 9.0f / 15.0f);
    EXPECT_EQ (strip->GetTrack(), 9);
    // 16/15 stands for a track that does not exist. The strip keeps drum 9 and does not fall back
    // to none or to the last drum.
    gui.Echo (P::selectedDrum, 16.0f / 15.0f);
    EXPECT_EQ (strip->GetTrack(), 9);
}

TEST_P (StepStripTest, InSongModeOnlyTheSelectedDrumRefreshesTheBars)
{
    auto strip = MakeStrip();
    // The chain length is set after the strip was built, so the strip has to read it when song
    // mode is switched on.
    reader->SetSongChainLength (20);
    gui.Echo (P::shownStepPage, 1.0f);
    // Lit while still in step mode, so that the loop below shows the change to song mode clearing
    // the old light.
    gui.Light (2, true);
    gui.Echo (P::songMode, 1.0f);
    // Twenty bars on the second page: keys 1-4, dark until the engine lights them.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (strip->GetKey (i).isEnabled(), i < 4) << i;
        EXPECT_FALSE (strip->GetKey (i).IsLit()) << i;
    }
    gui.Light (2, true);
    gui.Echo (P::shownStepPage, 0.0f);
    gui.Echo (P::heldSteps, 3.0f);
    EXPECT_TRUE (strip->GetKey (2).IsLit()) << "a page or step-key echo does not refresh the bars";
    EXPECT_FALSE (strip->GetKey (5).isEnabled()) << "nor did the page";
    // The drum echo makes the strip catch up with the page change it passed over. Key 5 was bar 21
    // on the second page, past a chain of 20, and is bar 5 on the first.
    gui.Echo (P::selectedDrum, 0.0f);
    EXPECT_FALSE (strip->GetKey (2).IsLit());
    EXPECT_TRUE (strip->GetKey (5).isEnabled()) << "the first page holds bars 1-16";
}

TEST_P (StepStripTest, IndicatorCaptionsFollowTheirModesAndTheHelpOverlay)
{
    // Set before the strip is built and never echoed, so the highlighted caption below proves that
    // the strip reads the starting state itself.
    gui.values[P::metronome] = 1.0f;
    gui.values[P::controllerState] = Model() == 0 ? 3.0f : 0.0f; // both controllers show Metro
    auto strip = MakeStrip();
    ShortcutLabel* metro = strip->GetKey (StepKeyCaptions::metronomeKey).GetCaption();
    ASSERT_NE (metro, nullptr);
    EXPECT_EQ (metro->getText(), "Metro");
    EXPECT_EQ (metro->findColour (juce::Label::textColourId), GetShortcutLabelHighlightColour());
    EXPECT_FALSE (metro->isVisible());
    gui.Echo (P::panelHelp, 1.0f);
    EXPECT_TRUE (metro->isVisible());
    gui.Echo (P::metronome, 0.0f);
    EXPECT_EQ (metro->findColour (juce::Label::textColourId), GetShortcutLabelColour());
    ShortcutLabel* velo = strip->GetKey (StepKeyCaptions::fullVelocityKey).GetCaption();
    ASSERT_NE (velo, nullptr);
    gui.Echo (P::fullVelocity, 1.0f);
    EXPECT_EQ (velo->findColour (juce::Label::textColourId), GetShortcutLabelHighlightColour());
    // The caption lies over the keys without taking their clicks.
    bool self = true, children = true;
    // Both flags are output arguments. They start as true, so the false checked below must come
    // from the label.
    velo->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

// Runs every StepStripTest case once for model 0 and once for model 1.
INSTANTIATE_TEST_SUITE_P (BothModels, StepStripTest, ::testing::Values (0, 1));

namespace
{
// The strip is declared last and so destroyed first, while the gui and the reader it points to are
// still alive. It is built directly and not through the factory, so the members of its own class
// can be used without a cast.
class SmallStripTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI toolkit;
    vexel_test::PanelBenchGui gui;
    std::unique_ptr<VXDPatternRecallInfoReader> reader = SixteenSteps();
    std::unique_ptr<VXDVexelMiniSeqSectionStepComp> strip;

    SmallStripTest()
    {
        gui.values[P::controllerModel] = 1.0f;
        strip = std::make_unique<VXDVexelMiniSeqSectionStepComp> (&gui, nullptr, 0, nullptr, 0, reader.get(), nullptr);
        strip->setBounds (0, 0, 900, 70);
        // A strip standing alone has no panel to set its pitch, so the fixture sets it.
        strip->SetStepPitch (49.0f);
    }
    // Sends the events to the key itself, at a point well inside its 47 by 54 bounds. Hit testing
    // is bypassed.
    void Click (int key)
    {
        MouseEvents mouse (strip->GetKey (key));
        strip->GetKey (key).mouseDown (mouse.Press (19, 25));
        strip->GetKey (key).mouseUp (mouse.Release (19, 25));
    }
};
} // namespace

TEST_F (SmallStripTest, BankKeysSelectTheBankAndItsPatternAndKeysPastDDoNothing)
{
    // Stored without an echo and before the mode changes, so the strip has to look the pattern up
    // for itself.
    gui.values[P::currentPattern] = 4.0f;
    gui.Echo (P::stepKeyMode, 1.0f);
    Click (2);
    EXPECT_EQ (WritesOf (gui, P::nextBankSelection), std::vector<float> { 2.0f });
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].first, NJGuiMessageType::selectPattern);
    // The pattern comes first and the bank second: pattern 4 is kept and bank 2 is the key
    // clicked.
    EXPECT_EQ (gui.messages[0].second, (std::vector<int> { 4, 2 }));
    gui.writes.clear();
    Click (9);
    EXPECT_TRUE (gui.writes.empty());
    EXPECT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (strip->CaptionOf (1), "B");
}

TEST_F (SmallStripTest, PatternKeysUseTheCurrentBankWhenTheSelectionIsNone)
{
    gui.values[P::nextBankSelection] = 7.0f;
    gui.values[P::currentBank] = 3.0f;
    gui.Echo (P::stepKeyMode, 2.0f);
    Click (12);
    ASSERT_EQ (gui.messages.size(), 1u);
    // Selection 7 names no bank, so the message holds pattern 12 and the current bank 3, which is
    // also the D of the caption below.
    EXPECT_EQ (gui.messages[0].second, (std::vector<int> { 12, 3 }));
    EXPECT_TRUE (WritesOf (gui, P::heldSteps).empty());
    EXPECT_EQ (strip->CaptionOf (0), "D1");
}

TEST_F (SmallStripTest, ARecordingStoppedSongWithAPositionPastTheChainWritesNothing)
{
    gui.values[P::songMode] = 1.0f;
    gui.values[P::record] = 1.0f;
    gui.values[P::play] = 0.0f;
    // The chain has positions 0 to 63. 200 has to be refused, not clamped or wrapped, or the click
    // would overwrite a bar the user did not choose.
    gui.values[P::songPosition] = 200.0f;
    gui.Echo (P::stepKeyMode, 2.0f);
    Click (3);
    EXPECT_TRUE (gui.messages.empty()) << "the song keys write the chain, not a selection";
    EXPECT_TRUE (gui.writes.empty());
}

TEST_F (SmallStripTest, TuneModeDarkensTheKeysAndIgnoresEveryLight)
{
    gui.Echo (P::tuneMode, 1.0f);
    gui.Light (5, true);
    // In pattern mode 16 + 5 would light key 5. Both numbers are sent to show that tune mode
    // ignores either block.
    gui.Light (16 + 5, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (strip->GetKey (i).IsLit()) << i;
    EXPECT_EQ (strip->CaptionOf (8), "0");
    Click (8);
    EXPECT_EQ (WritesOf (gui, P::heldSteps), std::vector<float> { 8.0f }) << "a tune key is the step key to the engine";
}

TEST_F (SmallStripTest, ModeKeysWriteTheirModeAndFollowParametersAndLights)
{
    VXDVexelMiniSequencerStepButtons keys (&gui);
    using K = VXDVexelMiniSequencerStepButtons;
    EXPECT_TRUE (keys.GetKey (K::stepKey).getToggleState());
    keys.GetKey (K::bankKey).triggerClick();
    // triggerClick only posts a message. The click happens while the loop runs, so the checks have
    // to come after it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (WritesOf (gui, P::stepKeyMode), std::vector<float> { 1.0f });
    EXPECT_TRUE (keys.GetKey (K::bankKey).getToggleState());
    EXPECT_FALSE (keys.GetKey (K::stepKey).getToggleState());
    keys.GetKey (K::tuneKey).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (WritesOf (gui, P::tuneMode), std::vector<float> { 1.0f });
    EXPECT_TRUE (keys.GetKey (K::tuneKey).getToggleState());
    gui.Echo (P::stepKeyMode, 2.0f);
    EXPECT_TRUE (keys.GetKey (K::patternKey).getToggleState());
    gui.Echo (P::stepKeyMode, 5.0f);
    EXPECT_TRUE (keys.GetKey (K::patternKey).getToggleState()) << "no such mode changes nothing";
    // The mode keys follow the controller's lights as well as the parameter: light 69 moves the
    // choice from pattern to bank without any echo of stepKeyMode.
    gui.Light (69, true);
    EXPECT_TRUE (keys.GetKey (K::bankKey).getToggleState());
    EXPECT_EQ (keys.GetKey (K::stepKey).getX(), 99);
}

TEST_F (SmallStripTest, TheSmallPanelHasTheModeKeysAndSpreadsTheKeys)
{
    ContentServices services;
    services.gui = &gui;
    services.patternReader = reader.get();
    auto panel = CreateControllerMainPanel (services);
    auto* small = dynamic_cast<VXDVexelMiniMainPanel*> (panel.get());
    ASSERT_NE (small, nullptr);
    ASSERT_NE (small->GetStepModeKeys(), nullptr);
    EXPECT_EQ (small->GetStepModeKeys()->getBounds(), PanelSectionLayout::Bounds (1, PanelSectionLayout::smallStepModes));
    // Nothing in this test sets the pitch of the panel's own strip, so this position of 743 shows
    // that the panel did. At pitch 39 the key would be at 593.
    EXPECT_EQ (small->GetStepStrip()->GetKey (15).getX(), 8 + 15 * 49);
}

TEST_F (SmallStripTest, APatternKeyDroppedOnAnotherAsksForACopyOfThatPattern)
{
    auto& source = static_cast<VXDVexelMiniSeqStepButton&> (strip->GetKey (2));
    auto& target = static_cast<VXDVexelMiniSeqStepButton&> (strip->GetKey (9));
    // A key accepts a drag when the description is "StepButton", the source is a step button and
    // the source is not the key itself. The checks below break one of these conditions at a time.
    const juce::DragAndDropTarget::SourceDetails fromKey2 ("StepButton", &source, {});
    EXPECT_TRUE (target.isInterestedInDragSource (fromKey2));
    EXPECT_FALSE (source.isInterestedInDragSource (fromKey2)) << "not onto itself";
    EXPECT_FALSE (target.isInterestedInDragSource ({ "PatternButton", &source, {} }));
    juce::Label stranger;
    EXPECT_FALSE (target.isInterestedInDragSource ({ "StepButton", &stranger, {} }));

    // Entering the key already lights it, before anything is dropped.
    target.itemDragEnter (fromKey2);
    EXPECT_TRUE (target.IsLit());
    target.itemDropped (fromKey2);
    ASSERT_EQ (gui.messages.size(), 1u);
    EXPECT_EQ (gui.messages[0].first, NJGuiMessageType::copyMoveSwap);
    // The last two numbers are key indices counted from 0, source first, so 2 and 9 are the third
    // and the tenth key.
    EXPECT_EQ (gui.messages[0].second, (std::vector<int> { 2, 6, 2, 9 })) << "copy, step keys, from key 3 to key 10";
    EXPECT_TRUE (target.IsLit()) << "lit for half a second after the drop";
}
