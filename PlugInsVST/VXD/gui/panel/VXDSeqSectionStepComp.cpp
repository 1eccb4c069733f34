/*
 * Runs the strip of step keys on the controller picture. Clicks are turned into a key number and
 * sent as heldSteps, while kernel messages light the keys, so a click alone changes no light.
 * Parameter changes set the mode indicators, move the strip to another track, or swap steps for
 * song bars. RefreshSteps is the one place that chooses between the two displays, and the factory
 * at the end picks the strip by controller model.
 */
#include "VXDSeqSectionStepComp.h"

#include "PanelLightTable.h"
#include "StepKeyCaptions.h"
#include "StepStripGeometry.h"
#include "StepStripKeyModes.h"
#include "VXDHWSeqStepButton.h"
#include "VXDVexelMiniSeqSectionStepComp.h"
#include "VXDVexelMiniSeqStepButton.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

// The returned function outlives this call, so it captures the interface pointer and the model by
// value.
VXDSequencerStepsComponent::ButtonFactory KeysOf (NJGuiInterface* gui, int model)
{
    return [gui, model] (int index) -> std::unique_ptr<VXDStepSeqButton> {
        if (model == 1)
            return std::make_unique<VXDVexelMiniSeqStepButton> (gui, index);
        return std::make_unique<VXDHWSeqStepButton> (gui, index);
    };
}
} // namespace

VXDSeqSectionStepComp::VXDSeqSectionStepComp (NJGuiInterface* g, SeqSectionStepCompListener* o, int value, VXDTimer* timer, int,
                                              VXDPatternRecallInfoReader* r, VXDUIEventManager* manager, int controllerModel)
    : VXDSequencerStepsComponent (g, 0, timer, value, r, manager, 1, controllerModel == 1 ? 1 : 0, KeysOf (g, controllerModel)),
      model (controllerModel), owner (o), pitch (StepStripGeometry::DefaultPitch (controllerModel))
{
    JUCE_ASSERT_MESSAGE_THREAD
    setName ("Steps");
    // Only the keys take clicks: the strip lies over the sections below it.
    setInterceptsMouseClicks (false, true);
    for (const int id : { P::selectedDrum, P::songMode, P::songPosition, P::fullVelocity, P::metronome, P::tuneMode })
        registrations.Parameter (gui, id, this);
    registrations.Kernel (gui, PanelLightTable::kernelKind, this);
    if (gui != nullptr)
    {
        // A negative result means the selected drum has no track to follow, and the strip keeps
        // the one it had.
        if (const int t = StepStripKeyModes::TrackOf (gui->GetParameter (P::selectedDrum)); t >= 0)
            track = (uint8_t) t;
        // The row could not reach this strip's captions while it was being made.
        SetButtonCaptions ((int) gui->GetParameter (P::controllerModel), (int) gui->GetParameter (P::controllerState));
        // The tune indicator belongs to model 0 alone; parameterChanged makes the same exception,
        // and the two must stay in step.
        for (const int id : { P::fullVelocity, P::metronome, P::tuneMode })
            if (id != P::tuneMode || model == 0)
                SetIndicator (StepKeyCaptions::IndicatorKey (id), gui->GetParameter (id) != 0.0f);
    }
    LayoutButtons();
}

// The registrations are inherited and would outlive this class's members, so they are ended here,
// before an event can find a half-destroyed strip.
VXDSeqSectionStepComp::~VXDSeqSectionStepComp() { registrations.Clear(); }

// The cast is unchecked: whatever KeysOf creates must be a VXDHWSeqStepButton or derive from it.
VXDHWSeqStepButton& VXDSeqSectionStepComp::GetKey (int key) { return static_cast<VXDHWSeqStepButton&> (GetButton (key)); }

void VXDSeqSectionStepComp::SetStepPitch (float given)
{
    pitch = given;
    LayoutButtons();
}

void VXDSeqSectionStepComp::LayoutButtons()
{
    for (int i = 0; i < StepStripGeometry::keyCount; ++i)
        GetButton (i).setBounds (StepStripGeometry::KeyBounds (i, pitch));
}

bool VXDSeqSectionStepComp::EditAt (int, int, const juce::MouseEvent& event)
{
    // The gesture's own column came from the sequencer row's 40-pixel grid; this strip has its own.
    const int key = StepStripGeometry::KeyAt (event.getEventRelativeTo (this).position.x, pitch);
    if (stroke.GetLastColumn() < 0)
        stroke.Begin (key);
    const bool first = stroke.GetLastColumn() < 0;
    // An empty result means the stroke has nothing to switch at this key, so nothing is sent.
    if (auto toggle = stroke.At (key, GetButton (stroke.GetPressColumn()).IsLit(), GetButton (key).IsLit()))
        ToggleStep (toggle->column, toggle->on);
    return first;
}

// The wanted state is ignored, because the engine decides what the key does. Only the key's index
// is sent, so the sixth key sends 5; an index outside the strip is dropped.
void VXDSeqSectionStepComp::ToggleStep (int column, bool)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (gui != nullptr && column >= 0 && column < StepStripGeometry::keyCount)
        gui->SetParameter (NJGuiInterface::set, P::heldSteps, (float) column, false, 0, 0);
}

bool VXDSeqSectionStepComp::InSongMode() const { return gui != nullptr && gui->GetParameter (P::songMode) > 0.0f; }

void VXDSeqSectionStepComp::RefreshSteps()
{
    if (InSongMode())
        RefreshSongBars();
    else
        VXDSequencerStepsComponent::RefreshSteps();
}

void VXDSeqSectionStepComp::RefreshSongBars()
{
    if (gui == nullptr)
        return;
    // The page is held to 0 to 3, so a value of 5 shows page 3. Without a reader the chain counts
    // as empty.
    const int page = juce::jlimit (0, 3, (int) gui->GetParameter (P::shownStepPage));
    const int length = reader != nullptr ? reader->GetSongChainLength() : 0;
    const auto keys = StepStripKeyModes::SongKeys (page, length, GetPlayStep());
    for (int i = 0; i < StepStripGeometry::keyCount; ++i)
    {
        VXDStepSeqButton& key = GetButton (i);
        key.SetHighlighted (keys[(size_t) i].marker);
        if (key.isEnabled() != keys[(size_t) i].enabled)
            key.setEnabled (keys[(size_t) i].enabled);
        // The bars' lights come from the engine alone.
        key.SetLit (false);
        key.repaint();
    }
}

void VXDSeqSectionStepComp::SetButtonCaptions (int captionModel, int link)
{
    // The kept indicators are applied again along with the captions, so a change of model or link
    // does not lose them.
    for (int i = 0; i < StepStripGeometry::keyCount; ++i)
    {
        GetKey (i).SetCaption (StepKeyCaptions::Caption (i, captionModel, link), this);
        GetKey (i).SetIndicator (indicators[(size_t) i]);
    }
}

void VXDSeqSectionStepComp::SetIndicator (int key, bool on)
{
    if (key < 0 || key >= StepStripGeometry::keyCount)
        return;
    // Remembered as well as shown, because SetButtonCaptions needs it later. Keys outside the
    // strip, such as the negative one for a parameter with no indicator, are refused above.
    indicators[(size_t) key] = on;
    GetKey (key).SetIndicator (on);
}

void VXDSeqSectionStepComp::parameterChanged (int id, float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int indicatorKey = StepKeyCaptions::IndicatorKey (id);
    // Comes before the returns below, so the indicators also follow their parameters in song mode.
    if (indicatorKey >= 0 && (id != P::tuneMode || model == 0))
        SetIndicator (indicatorKey, value == 1.0f);
    if (id == P::selectedDrum)
    {
        const int followed = StepStripKeyModes::TrackOf (value);
        if (followed < 0)
            return;
        track = (uint8_t) followed;
        RefreshSteps();
        return;
    }
    // Switching song mode swaps steps for bars (or back).
    if (id == P::songMode)
    {
        // RefreshSteps asks the parameter itself which display to draw; the value passed in is not
        // used.
        RefreshSteps();
        return;
    }
    // While the keys show bars, the base class must not handle step changes, or it could draw
    // steps over them.
    if (InSongMode())
        return;
    VXDSequencerStepsComponent::parameterChanged (id, value);
}

void VXDSeqSectionStepComp::kernelMessageReceived (int kind, const int32_t* words, int wordCount)
{
    if (kind != PanelLightTable::kernelKind)
        return;
    // A negative key means the light belongs to another part of the panel.
    if (const auto light = PanelLightTable::Decode (words, wordCount))
        if (const int key = StepStripKeyModes::LightKey (light->id); key >= 0)
            GetButton (key).SetLit (light->on);
}

VXDVexelSeqSectionStepComp::VXDVexelSeqSectionStepComp (NJGuiInterface* g, SeqSectionStepCompListener* o, int value, VXDTimer* timer,
                                                        int instance, VXDPatternRecallInfoReader* r, VXDUIEventManager* manager)
    : VXDSeqSectionStepComp (g, o, value, timer, instance, r, manager, 0)
{
}

std::unique_ptr<VXDSeqSectionStepComp> CreateSeqSectionStepComp (NJGuiInterface* gui, SeqSectionStepCompListener* owner, int value,
                                                                 VXDTimer* blinkTimer, int instance, VXDPatternRecallInfoReader* reader,
                                                                 VXDUIEventManager* eventManager)
{
    // Unlike the pattern recall factory, a missing interface gives -1 here and so no strip at all.
    const int model = gui != nullptr ? gui->GetControllerModel() : -1;
    if (model == 0)
        return std::make_unique<VXDVexelSeqSectionStepComp> (gui, owner, value, blinkTimer, instance, reader, eventManager);
    if (model == 1)
        return std::make_unique<VXDVexelMiniSeqSectionStepComp> (gui, owner, value, blinkTimer, instance, reader, eventManager);
    return nullptr;
}

} // namespace NORVELL_VEXEL
