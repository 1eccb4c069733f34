// The on-screen pads against a real instance: a click on pad i is heard as
// track i, from either bank, on both controller models' sections.

#include "tests/PlugInsVST/VXD/gui/shell/EditorPlaybackTest.h"
#include "tests/support/DrumVoiceRecipes.h"
#include "tests/support/MouseEvents.h"

#include "VXD/commands/TrackProgramTransfer.h"
#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/panel/VXDInstrumentSelectSection.h"
#include "VXD/gui/panel/VXDLcdScreenComponent.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/NorvellPresetManagerListener.h"
#include "VXD/kernel/KernelBase.h"
#include "VXD/kernel/VXDSoftwareKernel.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/storage/VXDProjectAttributes.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
namespace P = ParameterIds;

namespace
{
// The test parameter picks the controller model, 0 or 1, so each test runs once per model.
// Sections are built for the test alone and are not the ones inside the editor.
class PanelPadPlaybackTest : public EditorPlaybackTest, public ::testing::WithParamInterface<int>
{
protected:
    /** The loudest sample of the main pair over the next quarter second. */
    float PeakAfter()
    {
        float peak = 0.0f;
        // Whole blocks are counted, so the time is rounded down: at a rate of 48000 and blocks of
        // 512 it would be 23 blocks. Pump comes before Render in each round, so that work queued
        // by a click can reach the block about to be rendered.
        for (int b = 0; b < (int) (rate / 4 / block); ++b)
        {
            Pump (0);
            Render();
            peak = std::max (peak, BlockPeak());
        }
        return peak;
    }
    /** Lets a sounding pad die away. */
    void Quiet()
    {
        // A full second is rendered and its level ignored, so the tail of one pad is not measured
        // as the sound of the next.
        for (int b = 0; b < (int) (rate / block); ++b)
            Render();
    }
    // The caller owns the section, while the editor is passed as a plain pointer and must outlive
    // it. A test's local section is destroyed before the fixture, which keeps that order.
    std::unique_ptr<VXDInstrumentSelectSection> MakeSection()
    {
        NJGuiInterface* gui = editor.get();
        std::unique_ptr<VXDInstrumentSelectSection> section;
        if (GetParam() == 0)
            section = std::make_unique<VXDVexelInstrumentSelectSection> (gui, nullptr, 0);
        else
            section = std::make_unique<VXDVexelMiniInstrumentSelectSection> (gui, nullptr, 0);
        // No parent lays the section out here, so it needs its model's size before the pads are
        // clicked.
        section->setSize (GetParam() == 0 ? 890 : 888, GetParam() == 0 ? 370 : 559);
        return section;
    }
    /** A click as a user's: the pad is held for a few blocks before it is let go. */
    float Click (VXDInstrumentButton& pad)
    {
        MouseEvents mouse (pad);
        pad.mouseDown (mouse.Press (20.0f, 10.0f));
        float peak = 0.0f;
        // The peak is taken while the pad is held as well as after release, because a short drum
        // hit may be over before the button comes up. A result near zero therefore means silence
        // during both.
        for (int b = 0; b < 40; ++b)
        {
            Render();
            peak = std::max (peak, BlockPeak());
        }
        pad.mouseUp (mouse.Release (20.0f, 10.0f));
        return std::max (peak, PeakAfter());
    }
};
} // namespace

TEST_P (PanelPadPlaybackTest, ClickingAPadIsHeardAsItsOwnTrack)
{
    // The start project voices every track; all but the one a case listens
    // for are muted, so only a pad that plays that track is heard.
    ASSERT_TRUE (Load (DrumVoiceRecipes::Kick (2)));
    ASSERT_TRUE (Load (DrumVoiceRecipes::Kick (11)));
    auto section = MakeSection();
    // The argument counts from zero, so the voices for tracks 2 and 11 are heard with 1 and 10. It
    // ends with Quiet, since a voice already sounding could still be measured after the mutes
    // change.
    const auto soloTrack = [&] (int heard) {
        for (int t = 0; t < 16; ++t)
            editor->SetParameter (NJGuiInterface::set, P::trackMute + t, t == heard ? 0.0f : 1.0f, true, 0, 0);
        Quiet();
    };
    // Read before the first click, so the comparison at the end covers the clicks in both banks.
    const float bank = processor->GetParameter (P::currentBank), pattern = processor->GetParameter (P::currentPattern);

    soloTrack (1);
    // An assertion, because noise at this point would make the checks below worthless. The limits
    // for silence and sound, 1e-4 and 0.01, lie a factor of 100 apart.
    ASSERT_LT (PeakAfter(), 1e-4f) << "silence before any pad";
    EXPECT_GT (Click (section->GetPad (1)), 0.01f) << "pad 2 plays track 2";
    Quiet();
    EXPECT_LT (Click (section->GetPad (0)), 1e-4f) << "pad 1 plays track 1, which is muted";
    Quiet();
    EXPECT_LT (Click (section->GetPad (2)), 1e-4f) << "pad 3 plays track 3, which is muted";

    // The bank 9-16, switched on the section as a user does.
    section->GetPadBankSwitch().triggerClick();
    // triggerClick posts its click to be handled later, so the switch has to be waited for. Both
    // the section and the processor's parameter must have changed; rendering inside the wait lets
    // the engine side keep up.
    ASSERT_TRUE (PumpUntil ([&] { Render(); return ! section->ShowsFirstBank() && processor->GetParameter (P::shownInstrumentHalf) != 0.0f; }));
    soloTrack (10);
    // Pad index 2 in the second bank is track 8 + 2 = 10 counted from zero, the one left unmuted.
    EXPECT_GT (Click (section->GetPad (2)), 0.01f) << "the third pad of the second bank plays track 11";
    Quiet();
    EXPECT_LT (Click (section->GetPad (1)), 1e-4f) << "the second plays track 10, which is muted";
    EXPECT_EQ (processor->GetParameter (P::currentBank), bank) << "the pads of the second bank leave the selections alone";
    EXPECT_EQ (processor->GetParameter (P::currentPattern), pattern);
}

TEST_P (PanelPadPlaybackTest, TheLabelsNameTheCurrentProjectsDrums)
{
    VXDPresetFilterManager* project = processor->GetFilterManager (1);
    ASSERT_NE (project, nullptr);
    const auto* attributes = dynamic_cast<const VXDProjectAttributes*> (project->GetCurrentPreset());
    ASSERT_NE (attributes, nullptr) << "the start project";
    NJGuiInterface* gui = editor.get();
    auto section = CreateInstrumentSelectSection (gui, nullptr, 0, project);
    ASSERT_NE (section, nullptr);
    // The selected drum is stored as a fraction of 15, so 2 / 15 selects index 2, the one label
    // expected in orange below.
    gui->SetParameter (NJGuiInterface::set, P::selectedDrum, 2.0f / 15.0f, true, 0, 0);
    section->Refresh();
    for (int i = 0; i < 8; ++i)
    {
        const juce::String drum = attributes->GetTrackAttribute (i, "Drum");
        EXPECT_TRUE (drum.isNotEmpty()) << i;
        EXPECT_EQ (section->GetNameLabel (i).getText(), drum) << i;
        // Compares two truths, so it fails both when the selected label lacks the colour and when
        // another label has it.
        EXPECT_EQ (section->GetNameLabel (i).findColour (juce::Label::textColourId) == juce::Colour (255, 153, 0), i == 2) << i;
        EXPECT_FALSE (section->GetSecondLabel (i).isVisible());
    }
    gui->SetParameter (NJGuiInterface::set, P::panelHelp, 1.0f, true, 0, 0);
    // The help setting reaches the labels some time after it is set, so the test waits for the
    // second label to appear.
    ASSERT_TRUE (PumpUntil ([&] { Render(); return section->GetSecondLabel (0).isVisible(); }));
    EXPECT_EQ (section->GetNameLabel (0).getText(), "1-" + attributes->GetTrackAttribute (0, "Drum_name"));
    // With help on, a column names both of its tracks: column 7 shows 8 in its first label's place
    // and 8 + 7 + 1 = 16 in the second.
    EXPECT_EQ (section->GetSecondLabel (7).getText(), "16-" + attributes->GetTrackAttribute (15, "Drum_name"));
}

TEST_P (PanelPadPlaybackTest, TheScreenShowsTheProjectsNameWhenItIsRenamedOrSaved)
{
    VXDPresetFilterManager* project = processor->GetFilterManager (1);
    ASSERT_NE (project, nullptr);
    NorvellPreset* current = project->GetCurrentPreset();
    ASSERT_NE (current, nullptr);
    auto screen = CreateLcdScreen (editor.get(), project);
    ASSERT_NE (screen, nullptr);
    screen->GetLine (0).SetText ("something else");
    for (const int event : { NorvellPresetManagerListener::nameChanged, NorvellPresetManagerListener::saved })
    {
        // Overwritten again for each event, or the name left by the first would let the second
        // pass without doing anything.
        screen->GetLine (0).SetText ("something else");
        project->HandlePresetManagerEvent (event, 0, 0, current);
        ASSERT_TRUE (PumpUntil ([&] { return screen->GetLine (0).getText() == current->GetName(); })) << event;
    }
    screen->GetLine (0).SetText ("kept");
    project->HandlePresetManagerEvent (NorvellPresetManagerListener::modified, 0, 0, current);
    // There is no change to wait for, so the test gives a wrong update a fixed time to arrive
    // before it checks the text.
    Pump (50);
    EXPECT_EQ (screen->GetLine (0).getText(), "kept") << "other events leave the screen";
}

// The values 0 and 1 become GetParam, which MakeSection uses to choose the section class and its
// size.
INSTANTIATE_TEST_SUITE_P (BothModels, PanelPadPlaybackTest, ::testing::Values (0, 1));

