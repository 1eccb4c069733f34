/*
 * Builds the editor of one effect slot from a table entry and keeps its controls, the slot's
 * parameters and the kind's presets in step. The constructor only makes and places the controls;
 * SetSlot must follow, since it gives them their parameter ids, reads their states and loads the
 * presets. A toggle or lever change goes through buttonClicked or OnSwitchChanged to the editor's
 * parameters and marks the preset modified on the kit. ApplySelectedPreset sets the controls with
 * notification, while presetLatch keeps those changes from counting as the user's. The preset
 * lists live in the shared VXDFxPresetStore, which a panel acquires at most once and releases when
 * destroyed.
 */
#include "VXDFxPanel.h"

#include "DelayPanelEnables.h"
#include "EffectPopupMenu.h"
#include "FXEditorListener.h"
#include "FxPresetRules.h"
#include "VXDFxPresetStore.h"
#include "MixerStripParameters.h"

#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/modules/effects/EffectSlotMenus.h"
#include "VXD/modules/effects/EffectSlotTable.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetAttributes.h"
#include "platform/dialogs/DialogService.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
using vexel_resources::FxControlKind;
using vexel_resources::LoosePicture;

namespace
{
// The one kind whose toggles lock other controls; ClickedDelayToggle returns at once for the rest.
constexpr int delayKind = 28;
// Given as the motion id when the strip is not a track, so the control has no motion parameter
// there.
constexpr int noParameter = -1;
} // namespace

// Keeps a reference to the table entry, not a copy, so the entry has to outlive the panel. The
// title can take its name from spec because spec is declared before it, and members are
// initialised in declaration order.
VXDFxPanel::VXDFxPanel (NJGuiInterface* editor, FXEditorListener* editorListener, int kind)
    : gui (editor), listener (editorListener), spec (vexel_resources::EffectPanelOf (kind)), title (spec.name), dryWet (editor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setName (spec.name);
    const int index = vexel_resources::EffectPanelIndex (spec.kind);
    // The panel pictures follow fxPanelFirst in table order: the entry at index 3 loads the
    // picture three places after it.
    background = EmbeddedPictures::Load ((LoosePicture) ((int) LoosePicture::fxPanelFirst + index));

    addAndMakeVisible (title);
    title.addListener (this);
    onOff.setButtonText ("Disable");
    onOff.setClickingTogglesState (true);
    onOff.addListener (this);
    addAndMakeVisible (onOff);
    dryWet.setSliderStyle (juce::Slider::LinearVertical);
    dryWet.setRange (0.0, 1.0, 0.0001);
    // The panel does not listen to this fader, so moving it does not mark the preset modified;
    // MakePresetFromState leaves it out as well.
    addChildComponent (dryWet);
    dryWet.setVisible (! spec.bare);

    for (const auto& c : spec.controls)
    {
        juce::Component* added = nullptr;
        switch (c.kind)
        {
            case FxControlKind::knob:
            {
                // Made without a parameter because the slot is not known yet; SetSlot assigns one
                // later from the id stored beside the knob.
                auto knob = std::make_unique<VXDMixerKnob> (gui, NJKnob::noParameter, EmbeddedPictures::Load (LoosePicture::knobStrip),
                                                            NJKnob::noParameter, false);
                knob->setRange (c.minimum, c.maximum, c.step);
                knob->setName (c.caption);
                knob->addListener (this);
                // Taken before the move below empties the unique_ptr. The knob itself stays where
                // it is on the heap, so the pointer holds even when the vector grows.
                added = knob.get();
                knobs.push_back ({ std::move (knob), c.id });
                break;
            }
            case FxControlKind::slider:
            {
                auto slider = std::make_unique<VXDFxDryWetSlider> (gui);
                slider->setSliderStyle (juce::Slider::LinearVertical);
                slider->setRange (c.minimum, c.maximum, c.step);
                slider->setName (c.caption);
                slider->addListener (this);
                added = slider.get();
                sliders.push_back ({ std::move (slider), c.id });
                break;
            }
            case FxControlKind::toggle:
            {
                auto toggle = std::make_unique<juce::ToggleButton> (c.caption);
                toggle->setColour (juce::ToggleButton::textColourId, juce::Colours::white);
                toggle->addListener (this);
                added = toggle.get();
                toggles.push_back ({ std::move (toggle), c.id });
                break;
            }
            // Every control kind not named above becomes a lever, which is told its kind and
            // reports its moves through OnSwitchChanged.
            default:
            {
                auto lever = std::make_unique<VXDTwoOrThreeOrFourValueSwitch> (this, c.id, c.kind);
                added = lever.get();
                switches.push_back (std::move (lever));
                break;
            }
        }
        addAndMakeVisible (added);
        // An entry without a positive width and height keeps the size the control already has and
        // is only moved.
        if (c.width > 0 && c.height > 0)
            added->setBounds (c.x, c.y, c.width, c.height);
        else
            added->setTopLeftPosition (c.x, c.y);
    }
    if (spec.vowelPad)
    {
        vowelPad = std::make_unique<VocalFilterComponentXY> (gui);
        addAndMakeVisible (*vowelPad);
        vowelPad->setTopLeftPosition (183, 24);
    }
    setSize (vexel_resources::effectPanelWidth, vexel_resources::effectPanelHeight);
    // A bare panel gets no preset row: the widgets are still given bounds below but never become
    // children, and SetSlot skips the store for it.
    if (! spec.bare)
    {
        presets.setTextWhenNothingSelected (FxPresetRules::noPreset);
        presets.addListener (this);
        addAndMakeVisible (presets);
        addAndMakeVisible (save);
        addAndMakeVisible (remove);
        save.addListener (this);
        remove.addListener (this);
        saveOk.addListener (this);
        saveCancel.addListener (this);
        addChildComponent (saveName);
        addChildComponent (saveOk);
        addChildComponent (saveCancel);
        addChildComponent (saveMessage);
    }
    save.setBounds (165, 3, 33, 17);
    remove.setBounds (200, 3, 33, 17);
    presets.setBounds (240, 6, 120, 14);
    saveName.setBounds (214, 24, 132, 18);
    saveMessage.setBounds (214, 44, 132, 14);
    saveOk.setBounds (214, 60, 64, 18);
    saveCancel.setBounds (282, 60, 64, 18);
    onOff.setBounds (4, 4, 17, 17);
    dryWet.setBounds (getWidth() - 21, 18, 15, 114);
    title.setBounds (spec.titleX, 4, spec.titleWidth, 17);
}

VXDFxPanel::~VXDFxPanel()
{
    // Only a count that SetSlot took is given back. A bare or never bound panel holds none, and an
    // extra release could drop a list that another panel of this kind still uses.
    if (presetsAcquired)
        VXDFxPresetStore::Get().Release (spec.kind);
    // JUCE ignores the removal of a listener that was never added, so bare panels need no case of
    // their own here.
    presets.removeListener (this);
    for (juce::Button* b : { (juce::Button*) &save, (juce::Button*) &remove, (juce::Button*) &saveOk, (juce::Button*) &saveCancel })
        b->removeListener (this);
    bypassRegistration.Reset();
    title.removeListener (this);
    onOff.removeListener (this);
    for (auto& t : toggles)
        t.control->removeListener (this);
    for (auto& k : knobs)
        k.control->removeListener (this);
    for (auto& s : sliders)
        s.control->removeListener (this);
}

// Knob ids are offsets from the slot's base: with a base of 200, the bypass knob (10) is parameter
// 210 and the dry/wet knob (11) is 211. Valid only once SetSlot has stored strip and slot.
int VXDFxPanel::SlotParameter (int knob) const { return GetFxSlotParamBase (strip, slot, true) + knob; }

// Stores strip and slot first because SlotParameter reads them. Toggle and lever states are set
// without notification, so binding neither writes parameters back nor marks the preset modified.
// It may run again for another slot: the loaded presets are kept and only the combo is rebuilt.
void VXDFxPanel::SetSlot (int newStrip, int newSlot, NorvellPreset* kitPreset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    strip = newStrip;
    slot = newSlot;
    kit = kitPreset;
    const bool track = MixerStripParameters::IsTrack (strip);
    const int motionBase = GetFxControlParamBase (strip, slot);

    // The returns' and the master's bypass knobs are not echoed; only a track's slot is followed.
    bypassParameter = SlotParameter (bypassKnob);
    bypassRegistration = track ? NJListenerRegistration::Parameter (gui, bypassParameter, this) : NJListenerRegistration();
    // The box shows the inverse of the bypass knob: 0 ticks it, any other value clears it. Without
    // an editor it stays clear.
    onOff.setToggleState (gui != nullptr && gui->GetParameter (bypassParameter) == 0.0f, juce::dontSendNotification);

    dryWet.SetParameterId (SlotParameter (dryWetKnob));
    dryWet.SetMotionParameterId (track ? motionBase + dryWetKnob : noParameter);
    for (auto& k : knobs)
    {
        k.control->SetParameterId (SlotParameter (k.id));
        k.control->SetMotionParameterId (track ? motionBase + k.id : noParameter);
    }
    for (auto& s : sliders)
    {
        s.control->SetParameterId (SlotParameter (s.id));
        s.control->SetMotionParameterId (track ? motionBase + s.id : noParameter);
    }
    for (auto& lever : switches)
    {
        lever->SetParameterId (SlotParameter (lever->GetId()));
        const float value = gui != nullptr ? gui->GetParameter (lever->GetParameterId()) : 0.0f;
        // The switch law turns the parameter's value into a lever position; OnSwitchChanged uses
        // the same law for the way back.
        lever->SetIndex (EffectSwitchLaw::PositionFor (spec.switchLaw, value, lever->GetPositionCount()), false);
    }
    for (auto& t : toggles)
        t.control->setToggleState (gui != nullptr && gui->GetParameter (SlotParameter (t.id)) != 0.0f, juce::dontSendNotification);
    UpdateEnables();

    if (spec.bare)
        return;
    // One panel holds one count, however often SetSlot runs. The folder is therefore settled at
    // the first bind, and a later SetPresetFolder no longer changes where the presets come from.
    if (! presetsAcquired)
    {
        // The instance's folder finder, never a new one: made here it would outlive the
        // instances and hand the next one the folders of this moment.
        if (presetFolder == juce::File())
            if (auto* finder = NorvellFindFolder::GetExistingInstance())
                presetFolder = finder->GetDataFolder();
        VXDFxPresetStore::Get().Acquire (spec.kind, presetFolder);
        presetsAcquired = true;
    }
    // Comes last because the combo selects by comparing presets with the controls as they stand
    // after binding.
    RebuildPresetList();
}

// Records knobs, sliders, toggles and levers with their ids; the on/off box and the dry/wet fader
// are left out, so applying a preset does not touch them.
VXDFxPreset VXDFxPanel::MakePresetFromState (const juce::String& name)
{
    VXDFxPreset preset;
    preset.name = name;
    for (auto& k : knobs)
        preset.records.push_back ({ (float) k.control->getValue(), VXDFxPresetRecord::knob, k.id });
    for (auto& s : sliders)
        preset.records.push_back ({ (float) s.control->getValue(), VXDFxPresetRecord::slider, s.id });
    for (auto& t : toggles)
        preset.records.push_back ({ t.control->getToggleState() ? 1.0f : 0.0f, VXDFxPresetRecord::toggle, t.id });
    // A lever is stored as its position, not as its parameter value, and goes back through
    // SetIndex.
    for (auto& lever : switches)
        preset.records.push_back ({ (float) lever->GetIndex(), VXDFxPresetRecord::switchPosition, lever->GetId() });
    return preset;
}

// True when each control finds a record of its kind, id and exact value: a knob at 0.5 does not
// match a record of 0.5001. Records for controls the panel lacks are ignored, but a preset with no
// record for one of the controls cannot match.
bool VXDFxPanel::Matches (const VXDFxPreset& preset)
{
    const auto has = [&preset] (int kind, int id, float value) {
        return std::any_of (preset.records.begin(), preset.records.end(),
                            [&] (const VXDFxPresetRecord& r) { return r.kind == kind && r.id == id && r.value == value; });
    };
    for (auto& k : knobs)
        if (! has (VXDFxPresetRecord::knob, k.id, (float) k.control->getValue()))
            return false;
    for (auto& s : sliders)
        if (! has (VXDFxPresetRecord::slider, s.id, (float) s.control->getValue()))
            return false;
    for (auto& t : toggles)
        if (! has (VXDFxPresetRecord::toggle, t.id, t.control->getToggleState() ? 1.0f : 0.0f))
            return false;
    for (auto& lever : switches)
        if (! has (VXDFxPresetRecord::switchPosition, lever->GetId(), (float) lever->GetIndex()))
            return false;
    return true;
}

void VXDFxPanel::RebuildPresetList()
{
    presets.clear (juce::dontSendNotification);
    const auto& list = VXDFxPresetStore::Get().Presets (spec.kind);
    // Item ids are the list index plus one, as JUCE keeps 0 for "nothing selected".
    // ApplySelectedPreset relies on the combo and the store having the same order. A combo item
    // needs text, hence the space for an empty name.
    for (size_t i = 0; i < list.size(); ++i)
        presets.addItem (list[i].name.isEmpty() ? juce::String (" ") : list[i].name, (int) i + 1);
    for (size_t i = 0; i < list.size(); ++i)
        if (Matches (list[i]))
        {
            presets.setSelectedId ((int) i + 1, juce::dontSendNotification);
            return;
        }
    presets.setText (FxPresetRules::noPreset, juce::dontSendNotification);
}

void VXDFxPanel::SetKitAttribute (const juce::String& key, const juce::String& value)
{
    if (kit != nullptr)
        kit->SetAttribute (key, value, false);
}

// Called on each user change but acts once. If a knob is dragged twice after a preset was chosen,
// the first drag writes "True" and replaces the combo's text; the second finds the latch set and
// returns.
void VXDFxPanel::MarkPresetModified()
{
    if (presetLatch)
        return;
    presetLatch = true;
    SetKitAttribute (VXDPresetAttributes::GetTrackFxPresetModifiedKey (strip, slot), "True");
    presets.setText (FxPresetRules::noPreset, juce::dontSendNotification);
}

void VXDFxPanel::ApplySelectedPreset()
{
    // The controls set below notify as a user's changes do: none of them marks the preset modified.
    presetLatch = true;
    // Clears the latch on every way out, early returns included. Left set, it would make
    // MarkPresetModified ignore the user's next change.
    const struct Unlatch
    {
        bool& latch;
        ~Unlatch() { latch = false; }
    } unlatch { presetLatch };

    const int index = presets.getSelectedItemIndex();
    const auto& list = VXDFxPresetStore::Get().Presets (spec.kind);
    // The index is -1 when the combo shows no item, for example after its text was set to
    // noPreset.
    if (index < 0 || index >= (int) list.size())
        return;
    const VXDFxPreset* preset = VXDFxPresetStore::Get().Find (spec.kind, list[(size_t) index].name);
    if (preset == nullptr)
        return;
    // Records find their control by kind and id, so their order does not decide the target. A
    // record without such a control is skipped, and a control without a record keeps its value.
    for (const VXDFxPresetRecord& r : preset->records)
    {
        if (r.kind == VXDFxPresetRecord::knob)
            for (auto& k : knobs)
                if (k.id == r.id)
                    k.control->setValue (FxPresetRules::Fit (r, (float) k.control->getMinimum(), (float) k.control->getMaximum(), 0),
                                         juce::sendNotificationSync);
        if (r.kind == VXDFxPresetRecord::slider)
            for (auto& s : sliders)
                if (s.id == r.id)
                    s.control->setValue (FxPresetRules::Fit (r, (float) s.control->getMinimum(), (float) s.control->getMaximum(), 0),
                                         juce::sendNotificationSync);
        // A toggle that changes state calls buttonClicked, which writes its parameter and updates
        // the delay panel's locks; one already in the wanted state sends nothing.
        if (r.kind == VXDFxPresetRecord::toggle)
            for (auto& t : toggles)
                if (t.id == r.id)
                    t.control->setToggleState (FxPresetRules::Fit (r, 0.0f, 1.0f, 2) != 0.0f, juce::sendNotificationSync);
        if (r.kind == VXDFxPresetRecord::switchPosition)
            for (auto& lever : switches)
                if (lever->GetId() == r.id)
                    lever->SetIndex ((int) FxPresetRules::Fit (r, 0.0f, 0.0f, lever->GetPositionCount()), true);
    }
    // The kit gets the combo's item id, not the index: the third preset has index 2 and is
    // recorded as 3.
    SetKitAttribute (VXDPresetAttributes::GetTrackFxPresetNumKey (strip, slot), juce::String (presets.getItemId (index)));
    SetKitAttribute (VXDPresetAttributes::GetTrackFxPresetModifiedKey (strip, slot), "False");
}

// The name is checked before the store is touched. After a successful save the rebuilt list
// selects the new preset, since it was made from the current controls, unless an earlier one
// matches them too.
juce::String VXDFxPanel::SaveAs (const juce::String& name)
{
    VXDFxPresetStore& store = VXDFxPresetStore::Get();
    if (const juce::String refused = FxPresetRules::CheckNewName (store, name); refused.isNotEmpty())
        return refused;
    if (! store.Add (spec.kind, MakePresetFromState (name)))
        return "The preset could not be saved";
    RebuildPresetList();
    return {};
}

// The list is rebuilt whether or not anything was removed; a name the store does not hold for this
// kind leaves the presets as they were.
void VXDFxPanel::DeleteUserPreset (const juce::String& name)
{
    VXDFxPresetStore::Get().Remove (spec.kind, name);
    RebuildPresetList();
}

// The field lies over the area of the effect's controls, so its parts are brought to the front.
// The message is emptied on opening and closing, so an old refusal does not show again. Focus is
// asked for last, once the field is visible.
void VXDFxPanel::ShowSaveField (bool shown)
{
    for (juce::Component* c : { (juce::Component*) &saveName, (juce::Component*) &saveOk, (juce::Component*) &saveCancel,
                                (juce::Component*) &saveMessage })
    {
        c->setVisible (shown);
        if (shown)
            c->toFront (false);
    }
    saveMessage.setText ({}, juce::dontSendNotification);
    if (shown)
        saveName.grabKeyboardFocus();
}

void VXDFxPanel::comboBoxChanged (juce::ComboBox*) { ApplySelectedPreset(); }

void VXDFxPanel::UpdateEnables()
{
    if (vowelPad != nullptr)
        vowelPad->SetSlot (strip, slot);
    // The toggles and knobs are addressed by list position here, not by control id, so the size
    // checks must come before any indexing.
    if (spec.kind != delayKind || toggles.size() <= DelayPanelEnables::pingPongToggle || knobs.size() <= DelayPanelEnables::rightFeedbackKnob)
        return;
    const auto e = DelayPanelEnables::AfterBinding (toggles[DelayPanelEnables::linkToggle].control->getToggleState(),
                                                    toggles[DelayPanelEnables::pingPongToggle].control->getToggleState());
    if (! e.rightSide)
        for (int i : { DelayPanelEnables::rightTimeKnob, DelayPanelEnables::rightFeedbackKnob })
            knobs[(size_t) i].control->setEnabled (false);
    if (! e.rightSide)
        toggles[DelayPanelEnables::pingPongToggle].control->setEnabled (false);
    if (! e.link)
        toggles[DelayPanelEnables::linkToggle].control->setEnabled (false);
}

// Link and ping-pong exclude each other. Switching link on disables both right-side knobs and the
// ping-pong toggle, and switching it off enables them; ping-pong on disables link in the same way.
// Other toggles change no locks.
void VXDFxPanel::ClickedDelayToggle (juce::Button* button)
{
    if (spec.kind != delayKind || toggles.size() <= DelayPanelEnables::pingPongToggle || knobs.size() <= DelayPanelEnables::rightFeedbackKnob)
        return;
    if (button == toggles[DelayPanelEnables::linkToggle].control.get())
    {
        const bool free = ! button->getToggleState();
        for (int i : { DelayPanelEnables::rightTimeKnob, DelayPanelEnables::rightFeedbackKnob })
            knobs[(size_t) i].control->setEnabled (free);
        toggles[DelayPanelEnables::pingPongToggle].control->setEnabled (free);
    }
    else if (button == toggles[DelayPanelEnables::pingPongToggle].control.get())
        toggles[DelayPanelEnables::linkToggle].control->setEnabled (! button->getToggleState());
}

// A kind of 0 or less is ignored: JUCE menus return 0 when they are dismissed without a choice.
void VXDFxPanel::ChooseKind (int kind)
{
    if (listener != nullptr && kind > 0)
        listener->FxTypeChosen (strip, slot, kind);
}

void VXDFxPanel::buttonClicked (juce::Button* button)
{
    // Before the first SetSlot there is no slot to write to, so clicks do nothing.
    if (strip < 0)
        return;
    if (button == &save || button == &saveCancel || button == &saveOk || button == &remove)
    {
        if (button == &save || button == &saveCancel)
            ShowSaveField (button == &save);
        else if (button == &remove)
            DeleteUserPreset (presets.getText());
        else if (const juce::String refused = SaveAs (saveName.getText()); refused.isEmpty())
            ShowSaveField (false);
        else
            saveMessage.setText (refused, juce::dontSendNotification);
        return;
    }
    if (gui == nullptr)
        return;
    if (button == &onOff)
    {
        // The button has already flipped when this runs. Ticked writes 0 and clear writes 1, the
        // inverse that parameterChanged reads back. The preset is not marked modified, as it does
        // not hold this state.
        gui->SetParameter (NJGuiInterface::set, bypassParameter, onOff.getToggleState() ? 0.0f : 1.0f, true, 0, 0);
        return;
    }
    if (button == &title)
    {
        juce::PopupMenu menu;
        EffectPopupMenu target (menu);
        BuildEffectTypeMenu (strip, spec.kind, target, 0);
        // A choice makes the mixer rebuild the window, which can replace this panel, so nothing
        // after the call uses its members.
        ChooseKind (platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&title)));
        return;
    }
    for (auto& t : toggles)
        if (button == t.control.get())
        {
            ClickedDelayToggle (button);
            gui->SetParameter (NJGuiInterface::set, SlotParameter (t.id), button->getToggleState() ? 1.0f : 0.0f, false, 0, 0);
            MarkPresetModified();
        }
}

// Follows bypass changes made elsewhere. Setting the box without notification keeps the value from
// being written back through buttonClicked.
void VXDFxPanel::parameterChanged (int id, float value)
{
    if (id == bypassParameter)
        onOff.setToggleState (value == 0.0f, juce::dontSendNotification);
}

// Marks the preset even without an editor; the value is written only when there is an editor and
// the lever has a parameter.
void VXDFxPanel::OnSwitchChanged (int, int parameterId, int position)
{
    MarkPresetModified();
    if (gui != nullptr && parameterId >= 0)
        gui->SetParameter (NJGuiInterface::set, parameterId, EffectSwitchLaw::ValueFor (spec.switchLaw, position), false, 0, 0);
}

void VXDFxPanel::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

} // namespace NORVELL_VEXEL
