/*
 * Tests the panels that assign module parameters and connection amounts to an instrument's knobs,
 * from the item list through the stored unit words to the windows. The fixture empties one track's
 * program and builds a small patch on it, with an oscillator and an envelope wired into a filter.
 * The tests then choose items in a unit's boxes and read the words of its slot back. Notifications
 * are synchronous, so the words are already written when a choice returns.
 */
#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"
#include "tests/support/RecordingGuiInterface.h"
#include "tests/support/TestDisplay.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/graph/AssignParamList.h"
#include "VXD/gui/graph/VXDParameterAssignPanel.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
using namespace vexel_test;
using S = AssignmentSlot;

namespace
{
// Panels take the instrument, counted from 0, while the program and events take the track, counted
// from 1: instrument 4 is track 5.
constexpr int instrument = 4, track = instrument + 1;
constexpr int oscillator = 1, filter = 10, envelope = 14, sampleOscillator = 41;

// Returns 0 when no item has the text, an id that selects nothing in a combo box.
int IdOfText (juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == text)
            return box.getItemId (i);
    return 0;
}
} // namespace

class ParameterAssignTest : public EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        chunks = processor->GetChunkManager();
        events = processor->GetUIEventManager();
        // The program is emptied first, so the lists hold just this patch, and the modules are
        // added before the connections that join them.
        Program().Reset (false);
        for (int i : { 0, oscillator, filter, envelope, 20, sampleOscillator })
            events->AddModule (track, i);
        events->AddConnection (track, oscillator, 0, filter, 0);
        events->AddConnection (track, envelope, 0, filter, 2);
    }
    VXDProgramPreset& Program() { return *chunks->GetTrackProgram (track); }
    ModuleEditContext Context() { return { &gui, chunks, events, track }; }
    void Choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }

    RecordingGuiInterface gui;
    std::unique_ptr<VXDAudioProcessor> processor;
    VXDPresetChunkManager* chunks = nullptr;
    VXDUIEventManager* events = nullptr;
};

TEST_F (ParameterAssignTest, TheParamListHasInputsParametersAndOutputsOfTheModule)
{
    bool known = false;
    // known is an output that tells whether the module has a parameter list; the returned list
    // alone does not say so.
    const auto items = AssignParamList::Build (filter, chunks->GetTrackConnectionManager (track), chunks, known);
    EXPECT_TRUE (known);
    juce::StringArray texts;
    for (const auto& item : items)
        texts.add (item.text);
    // The audio input is not listed; the envelope's slow modulation input is.
    ASSERT_GE (texts.size(), 5);
    EXPECT_EQ (texts[0], "None");
    EXPECT_EQ (texts[1], "Input connections amounts");
    EXPECT_TRUE (texts[2].contains (" input from "));
    EXPECT_EQ (texts[3], "Module parameters");
    EXPECT_EQ (texts[4], "Cutoff");
    EXPECT_TRUE (AssignParamList::IsConnectionItem (items[2].id));
    // The item id carries the connection's key, so the chosen item leads back to the wire from the
    // envelope's output 0 to the filter's input 2.
    EXPECT_EQ (AssignParamList::KeyOf (items[2].id), ConnectionWord::MakeKey (envelope, 0, 0, filter, 2));

    // Outputs come after the parameters, so the envelope's wire to the filter is the last item.
    const auto envelopeItems = AssignParamList::Build (envelope, chunks->GetTrackConnectionManager (track), chunks, known);
    EXPECT_EQ (envelopeItems.back().text.contains (" output to "), true);
    // Without a module the list still holds one entry, "None".
    const auto none = AssignParamList::Build (-1, nullptr, chunks, known);
    EXPECT_EQ (none.size(), 1u);
    AssignParamList::Build (45, nullptr, chunks, known); // the sample player has no parameter list
    EXPECT_FALSE (known);
}

TEST_F (ParameterAssignTest, ChoosingTargetsWritesTheUnitsWords)
{
    VXDParameterAssignPanel panel (Context(), instrument, 2);
    EXPECT_EQ (panel.getName(), "Assign Instrument 5 Parameter 3");
    VXDParameterAssignSlide& slide = panel.GetSlide (1);
    // Points into the stored slot and is kept for the whole test, so each check below sees what
    // the last choice wrote.
    int16_t* w = slide.Words();
    ASSERT_NE (w, nullptr);

    // A connection amount.
    Choose (slide.GetModuleBox(), filter + 1);
    EXPECT_EQ (w[S::target], track);
    Choose (slide.GetParamBox(), AssignParamList::ConnectionItemId (ConnectionWord::MakeKey (envelope, 0, 0, filter, 2)));
    EXPECT_EQ (w[S::type], S::connectionAmountType);
    // A connection amount can be negative, so its range starts at -16256 and the minimum slider
    // shows -1.
    EXPECT_EQ (w[S::start], -16256);
    EXPECT_EQ (w[S::end], 16256);
    EXPECT_EQ (w[S::destinationKind], ModuleKinds::filter);
    EXPECT_EQ (w[S::destinationInputPort], 2);
    EXPECT_DOUBLE_EQ (slide.GetMinSlider().getValue(), -1.0);

    // The sample oscillator's first sample parameter: 0 to 5, sliders hidden.
    Choose (slide.GetModuleBox(), sampleOscillator + 1);
    Choose (slide.GetParamBox(), IdOfText (slide.GetParamBox(), "Sample Param1"));
    EXPECT_EQ (w[S::type], S::moduleParameterType);
    EXPECT_EQ (w[S::parameterId], 13);
    EXPECT_EQ (w[S::start], 0);
    EXPECT_EQ (w[S::end], 5);
    EXPECT_FALSE (slide.GetMinSlider().isVisible());

    // A plain parameter and its range.
    Choose (slide.GetModuleBox(), filter + 1);
    Choose (slide.GetParamBox(), 7);
    EXPECT_EQ (w[S::end], 16256);
    EXPECT_TRUE (slide.GetMaxSlider().isVisible());
    // Sliders show the range as a fraction of 16256, so 0.5 is stored as 8128.
    slide.GetMaxSlider().setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (w[S::end], 8128);
    // The mode is stored as the item id minus one, so id 2 writes 1.
    Choose (slide.GetModeBox(), 2);
    EXPECT_EQ (w[S::mode], 1);

    // "None" resets the unit.
    Choose (slide.GetModuleBox(), -1);
    EXPECT_EQ (w[S::type], 0);
    EXPECT_EQ (w[S::end], 16256);
    EXPECT_EQ (w[S::mode], 0);
}

TEST_F (ParameterAssignTest, TheFirstKnobsPitchFlagFollowsItsUnits)
{
    VXDParameterAssignPanel panel (Context(), instrument, 0);
    // The flag has one parameter per instrument. It is 1 while the oscillator's coarse tune is the
    // knob's one target, and falls to 0 when a second unit takes the filter's cutoff.
    const int flag = ParameterIds::assignableKnob1Mode + instrument;
    Choose (panel.GetSlide (0).GetModuleBox(), oscillator + 1);
    Choose (panel.GetSlide (0).GetParamBox(), 10);
    EXPECT_EQ (events->GetParameter (flag), 1.0f);
    Choose (panel.GetSlide (1).GetModuleBox(), filter + 1);
    Choose (panel.GetSlide (1).GetParamBox(), 7);
    EXPECT_EQ (events->GetParameter (flag), 0.0f);
}

TEST_F (ParameterAssignTest, AConnectionUnitIsClearedWhenItsConnectionGoes)
{
    VXDParameterAssignPanel panel (Context(), instrument, 1);
    VXDParameterAssignSlide& slide = panel.GetSlide (0);
    Choose (slide.GetModuleBox(), filter + 1);
    Choose (slide.GetParamBox(), AssignParamList::ConnectionItemId (ConnectionWord::MakeKey (envelope, 0, 0, filter, 2)));
    // The slide checks its connection when message 20 arrives. With the wire still there the unit
    // must survive; the second message, after the removal, clears the words and sets the box back
    // to "None".
    slide.guiMessageReceived (20, nullptr);
    EXPECT_EQ (slide.Words()[S::type], S::connectionAmountType);
    events->RemoveConnection (track, envelope, 0, filter, 2);
    slide.guiMessageReceived (20, nullptr);
    EXPECT_EQ (slide.Words()[S::type], 0);
    EXPECT_EQ (slide.GetParamBox().getSelectedId(), AssignParamList::noneId);
}

TEST_F (ParameterAssignTest, TheUnitButtonsShowAndSetTheShownUnit)
{
    // Six entries are kept per instrument, one per knob, so knob 3 of instrument 4 is entry 6 * 4
    // + 3 = 27. Its value is the unit shown, counted from 0.
    const int shown = ParameterIds::assignShownEntry + 6 * instrument + 3;
    events->SetParameter (shown, 2.0f, false, true, false, false, false, true, true);
    VXDParameterAssignPanel panel (Context(), instrument, 3);
    EXPECT_TRUE (panel.GetUnitButton (2).getToggleState());
    // The click is posted rather than run at once, so the message loop has to turn before the
    // parameter is read.
    panel.GetUnitButton (1).triggerClick();
    Pump (20);
    EXPECT_EQ (events->GetParameter (shown), 1.0f);
    panel.setSize (500, 200);
    EXPECT_EQ (panel.GetUnitButton (1).getBounds(), juce::Rectangle<int> (10, 55, 60, 25));
}

TEST_F (ParameterAssignTest, OneWindowPerInstrumentKnobAndInstance)
{
    if (! PrepareTestDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    RecordingGuiInterface other;
    auto* a = OpenInstrumentParamAssignWindow (Context(), instrument, 1);
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (OpenInstrumentParamAssignWindow (Context(), instrument, 1), a);
    EXPECT_EQ (a->getName(), "Assign Instrument 5 Parameter 2");
    // The same instrument and knob under another GUI interface get a window of their own, and
    // counting and closing go by that interface.
    auto* b = OpenInstrumentParamAssignWindow ({ &other, chunks, events, track }, instrument, 1);
    EXPECT_NE (b, a);
    EXPECT_EQ (CountParameterAssignWindows (&gui), 1);
    CloseParameterAssignWindows (&gui);
    EXPECT_EQ (CountParameterAssignWindows (&gui), 0);
    EXPECT_EQ (CountParameterAssignWindows (&other), 1);
    // other is local to this test, so its window is closed before it goes out of scope.
    CloseParameterAssignWindows (&other);
}
