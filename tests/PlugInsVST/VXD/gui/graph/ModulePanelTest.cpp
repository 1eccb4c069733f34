/*
 * Checks the module panels at three levels: the table that describes them, the law that converts
 * between stored words and control values, and live panels on a track of a real processor. The
 * live tests put a module on the track first, then build a panel that reads its start values from
 * the module's record. Moving a control writes the record synchronously, so the tests can read the
 * word back at once. The last tests paint panels into images and look at size and colour.
 */
#include "tests/PlugInsVST/VXD/gui/shell/EditorTestSupport.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/graph/EnveleoppeCurveView.h"
#include "VXD/gui/graph/ModulePanel.h"
#include "VXD/gui/graph/ModuleParameterLaw.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;
namespace K = ModuleKinds;

namespace
{
// Looks up a control by module kind and index. ASSERT cannot be used in a function that returns a
// value, so a failed lookup is recorded with EXPECT and a static placeholder is returned, which
// keeps the caller's reference valid.
const ModuleControlSpec& Control (int kind, int index)
{
    const ModulePanelSpec* panel = ModulePanelTable::Find (kind);
    EXPECT_NE (panel, nullptr) << kind;
    const ModuleControlSpec* control = panel != nullptr ? ModulePanelTable::FindControl (*panel, index) : nullptr;
    EXPECT_NE (control, nullptr) << kind << " " << index;
    static const ModuleControlSpec none { ModuleControlSpec::Type::rotary, "", -1, ModuleControlSpec::Law::normalised };
    return control != nullptr ? *control : none;
}

// Gives the combo box id of an item, its position plus one, so the third item has id 3. 0 means
// the text is not in the list, and the first of two equal texts wins.
int IdOf (const ModuleControlSpec& combo, const char* text)
{
    for (size_t i = 0; i < combo.items.size(); ++i)
        if (juce::String (combo.items[i].text) == text)
            return (int) i + 1;
    return 0;
}
} // namespace

TEST (ModulePanelTable, TwelveKindsWithTheirSizes)
{
    struct Case
    {
        int kind, width, height;
        const char* name;
    };
    const Case cases[] = { { K::oscillator, 400, 300, "OscillatorPanel" }, { K::filter, 400, 300, "FilterPanel" },
                           { K::envelope, 600, 400, "EnvelopePanel" },     { K::vca, 200, 300, "VcaPanel" },
                           { K::lfo, 400, 300, "LFOPanel" },               { K::miniMixer, 400, 500, "MiniMixerPanel" },
                           { K::ringMod, 400, 300, "RingModPanel" },       { K::bodShift, 400, 300, "BodShiftPanel" },
                           { K::cvModulator, 400, 300, "CVModulatorPanel" }, { K::stereoFilter, 400, 300, "StereoFilterPanel" },
                           { K::karplusStrong, 400, 300, "KarplusStrongPanel" }, { K::springMass, 700, 550, "SpringMassPanel" } };
    // Comparing the count as well as each entry makes a thirteenth panel fail here, even though
    // the loop below would not look at it.
    ASSERT_EQ (ModulePanelTable::All().size(), std::size (cases));
    for (const auto& c : cases)
    {
        const ModulePanelSpec* panel = ModulePanelTable::Find (c.kind);
        ASSERT_NE (panel, nullptr) << c.kind;
        EXPECT_EQ (panel->width, c.width);
        EXPECT_EQ (panel->height, c.height);
        EXPECT_STREQ (panel->panelName, c.name);
        // Controls must end inside the panel: one at x 350 and 60 wide would reach 410 and fail on
        // a panel 400 wide.
        for (const auto& control : panel->controls)
        {
            EXPECT_GE (control.bounds.x, 0) << c.name << " " << control.caption;
            EXPECT_LE (control.bounds.x + control.bounds.w, c.width) << c.name << " " << control.caption;
            EXPECT_LE (control.bounds.y + control.bounds.h, c.height) << c.name << " " << control.caption;
        }
    }
    // These kinds have no panel, and Find reports that with null, so callers have to check.
    for (int kind : { K::keyboard, K::sampleOscillator, K::samplePlayer, K::sampleServerSettings })
        EXPECT_EQ (ModulePanelTable::Find (kind), nullptr);
}

TEST (ModuleParameterLaw, RawWordsAndControlValuesConvertAsEachPanelShowsThem)
{
    struct Case
    {
        int kind, index;
        int raw;          // stored word
        double shown;     // what the control shows of it
        double written;   // a control value
        int writtenRaw;   // the word it writes
    };
    // Continuous controls spread the words 0 to 16256 evenly over their range. Coarse runs from
    // -24 to 24, so 8128, the middle, shows 0 and writing 24 stores 16256; an envelope value of
    // 0.001 gives 16.256 and is stored as 16. Lists show an item id instead: filter type 7 shows
    // id 8, and the oscillator's range starts at word -3, so id 6 stores 2.
    const Case cases[] = {
        { K::oscillator, 10, 8128, 0, -24, 0 },     // Coarse
        { K::oscillator, 10, 16256, 24, 0, 8128 },
        { K::oscillator, 10, 0, -24, 24, 16256 },
        { K::oscillator, 9, 16256, 1, 0.5, 8128 },  // Fine
        { K::oscillator, 7, -3, 1, 6, 2 },          // Range: "Low" first, "2'" last
        { K::oscillator, 7, 5, 0, 4, 0 },           // an unlisted range shows nothing
        { K::cvModulator, 8, 0, -1, 0, 8128 },      // DC offset
        { K::cvModulator, 9, 16256, 1, -1, 0 },     // AM offset
        { K::cvModulator, 7, 16256, 1, 1, 16256 },  // Gain
        { K::filter, 11, 7, 8, 1, 0 },              // Type "NOTCH" is the eighth
        { K::stereoFilter, 9, 2, 3, 2, 1 },
        { K::lfo, 11, 3, 1, 0, 0 },                 // Sync
        { K::karplusStrong, 10, 2, 3, 2, 1 },
        { K::springMass, 27, 1, 2, 3, 2 },          // spring 3's "Type"
        { K::springMass, 26, 16256, 1, 0.25, 4064 }, // spring 3's "Stiff"
        { K::envelope, 8, 16256, 1, 0.001, 16 },
        { K::miniMixer, 11, 8128, 0.5, 1, 16256 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.kind << " " << c.index << " " << c.raw);
        const auto& control = Control (c.kind, c.index);
        // The two conversions are checked separately; the value written in a row is not the one
        // shown for its raw word.
        EXPECT_NEAR (ModuleParameterLaw::RawToValue (control, c.raw), c.shown, 1e-3);
        EXPECT_EQ (ModuleParameterLaw::ValueToRaw (control, c.written), c.writtenRaw);
    }
    // Named items write their values: "RANDOM" of the oscillator 10, "WHITE NOISE" of the LFO 5; the LFO has no "RANDOM".
    const auto& wave = Control (K::oscillator, 12);
    EXPECT_EQ (ModuleParameterLaw::ValueToRaw (wave, IdOf (wave, "RANDOM")), 10);
    EXPECT_EQ (ModuleParameterLaw::RawToValue (wave, 10), IdOf (wave, "RANDOM"));
    const auto& shape = Control (K::lfo, 9);
    EXPECT_EQ (ModuleParameterLaw::ValueToRaw (shape, IdOf (shape, "WHITE NOISE")), 5);
    // A text that is not listed gives 0, which confirms that the names of the two lists differ.
    EXPECT_EQ (IdOf (shape, "RANDOM"), 0);
    EXPECT_STREQ (Control (K::bodShift, 9).items[0].text, "EXP");
}

// Opens a processor and adds filter instance 10 to track 3, so that a record exists before a panel
// is built on it. The two raw pointers belong to the processor and are valid while it lives.
class ModulePanelOnProgram : public vexel_test::EditorTest
{
protected:
    void SetUp() override
    {
        processor = OpenProcessor();
        ASSERT_NE (processor, nullptr);
        chunks = processor->GetChunkManager();
        events = processor->GetUIEventManager();
        events->AddModule (track, filterInstance);
    }
    ModuleEditContext Context() { return { nullptr, chunks, events, track }; }

    static constexpr int track = 3, filterInstance = 10;
    std::unique_ptr<VXDAudioProcessor> processor;
    VXDPresetChunkManager* chunks = nullptr;
    VXDUIEventManager* events = nullptr;
};

TEST_F (ModulePanelOnProgram, ControlsStartFromTheRecordAndWriteIt)
{
    // Written before the panel is built, so the slider can have its value only from the record:
    // 4064 / 16256 is 0.25.
    events->SetModuleParameter (track, filterInstance, 8, 4064, true);
    ModulePanel panel (Context(), *ModulePanelTable::Find (K::filter), filterInstance, "Filter 1");
    ASSERT_NE (panel.FindSlider (8), nullptr);
    EXPECT_NEAR (panel.FindSlider (8)->getValue(), 0.25, 1e-3);
    // The synchronous notification makes the write happen inside setValue, so the record can be
    // checked on the next line: 0.5 * 16256 is 8128.
    panel.FindSlider (7)->setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (chunks->GetRecordWord (track, filterInstance, 7), 8128);
    panel.FindCombo (11)->setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (chunks->GetRecordWord (track, filterInstance, 11), 7);
    EXPECT_NE (panel.GetCurveView(), nullptr);
    const juce::Image shot = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_EQ (vexel_test::PixelAt (shot, 2, 150), juce::Colour (119, 136, 153));
}

TEST_F (ModulePanelOnProgram, AnAbsoluteKnobOnTheCutoffMovesTheSliderAndWritesNothing)
{
    VXDProgramPreset* program = chunks->GetTrackProgram (track);
    ASSERT_NE (program, nullptr);
    // Fills unit 2 of the second knob by hand, before the panel is built, so that it drives the
    // filter's cutoff over the full range. The module instance counts within its kind: the first
    // filter is 0 here although its instance number on the track is 10.
    int16_t* unit = program->SlotWords (1, 2);
    ASSERT_NE (unit, nullptr);
    unit[AssignmentSlot::type] = AssignmentSlot::moduleParameterType;
    unit[AssignmentSlot::target] = track;
    unit[AssignmentSlot::moduleLevel] = 0;
    unit[AssignmentSlot::moduleKind] = K::filter;
    unit[AssignmentSlot::moduleInstance] = 0;
    unit[AssignmentSlot::parameterId] = 7;
    unit[AssignmentSlot::start] = 0;
    unit[AssignmentSlot::end] = 16256;
    unit[AssignmentSlot::mode] = 0;
    // The stored cutoff starts at 0, so a write caused by the knob would show up in the record.
    events->SetModuleParameter (track, filterInstance, 7, 0, true);

    ModulePanel panel (Context(), *ModulePanelTable::Find (K::filter), filterInstance, "Filter 1");
    // The second knob's id on track 3 is 161, sixteen above the first knob's 145. The slider
    // follows the knob to 0.75 while the stored word stays 0.
    panel.parameterChanged (track + 158, 0.75f);
    EXPECT_NEAR (panel.FindSlider (7)->getValue(), 0.75, 1e-3);
    EXPECT_EQ (chunks->GetRecordWord (track, filterInstance, 7), 0);
    panel.parameterChanged (track + 142, 0.25f); // knob 1 drives nothing here
    EXPECT_NEAR (panel.FindSlider (7)->getValue(), 0.75, 1e-3);
}

TEST_F (ModulePanelOnProgram, EveryPanelBuildsAndPaints)
{
    for (const auto& spec : ModulePanelTable::All())
    {
        // Each panel is built on the same filter instance, whatever its kind, so building and
        // painting must also cope with a record of another kind.
        ModulePanel panel (Context(), spec, filterInstance, spec.panelName);
        EXPECT_EQ (panel.getWidth(), spec.width);
        // Extra children such as a curve view are allowed, so this is a lower bound of one child
        // per control.
        EXPECT_EQ ((size_t) panel.getNumChildComponents() >= spec.controls.size(), true);
        const juce::Image shot = panel.createComponentSnapshot (panel.getLocalBounds());
        EXPECT_EQ (shot.getHeight(), spec.height);
    }
}

TEST_F (ModulePanelOnProgram, TheCurveViewDrawsWhatTheStoredRecordLoadsAndFollowsWrites)
{
    constexpr int envelope = 14;
    events->AddModule (track, envelope);
    ModulePanel panel (Context(), *ModulePanelTable::Find (K::envelope), envelope, "Envelope 1");
    auto* view = dynamic_cast<EnveleoppeCurveView*> (panel.GetCurveView());
    ASSERT_NE (view, nullptr);
    // Moving the slider writes the record, and ReadTimes is called after each write, so the two
    // releases show that the view follows it.
    panel.FindSlider (10)->setValue (0.2, juce::sendNotificationSync); // Release
    const float shortRelease = view->ReadTimes().release;
    EXPECT_GT (shortRelease, 0.0f);
    panel.FindSlider (10)->setValue (0.9, juce::sendNotificationSync);
    panel.FindSlider (11)->setValue (0.8, juce::sendNotificationSync); // a sustain for the release to fall from
    EXPECT_GT (view->ReadTimes().release, shortRelease);
    const juce::Image shot = panel.createComponentSnapshot (panel.getLocalBounds());
    // Some of the view's area is filled under the curve.
    const auto b = view->getBoundsInParent();
    // Every second pixel in both directions is tested, about a quarter of the area, so more than
    // 50 hits stand for roughly 200 filled pixels.
    int filled = 0;
    for (int x = b.getX(); x < b.getRight(); x += 2)
        for (int y = b.getY(); y < b.getBottom(); y += 2)
            filled += shot.getPixelAt (x, y) == juce::Colour (127, 255, 212) ? 1 : 0;
    EXPECT_GT (filled, 50);
}
