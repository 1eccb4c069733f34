/*
 * Builds a module's editor from its table row and keeps three things in step: the stored record,
 * the controls and a private engine state that the curve view and frequency label read. A user's
 * change goes from the listener callback through SpecOf and Write to the event manager, after
 * which the record is loaded again and the display refreshed. A knob movement comes in through
 * parameterChanged and moves the control silently, so it does not return as a user edit. Raw words
 * become control values through the law of the control's spec, both at the start and on later
 * updates.
 */
#include "ModulePanel.h"

#include "AssignmentEntry.h"
#include "EngineRecordValue.h"
#include "EnveleoppeCurveView.h"
#include "FilterCurveView.h"
#include "ModuleParameterLaw.h"
#include "SpringMassView.h"
#include "StereoFilterCurveView.h"

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/voice/OscillatorWords.h"
#include "VXD/storage/AssignmentSlot.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDProgramPreset.h"

namespace NORVELL_VEXEL
{
namespace
{
const juce::Colour panelColour (119, 136, 153);
// The frequency in Hz shown for a pitch ratio of 1.
constexpr float middleC = 261.6256f;
// Used only to load the displayed state; it does not follow the host's rate.
constexpr float sampleRate = 44100.0f;
} // namespace

// The context is copied, but the spec is kept by reference, so the table row must outlive the
// panel.
ModulePanel::ModulePanel (const ModuleEditContext& c, const ModulePanelSpec& s, int moduleInstance, const juce::String& name)
    : context (c), spec (s), instance (moduleInstance)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setName (name);
    setSize (spec.width, spec.height);
    // The header must point at the panel's own value storage, with its capacity, before the record
    // is loaded through it.
    shownState.header.dspValues = shownState.dsp;
    shownState.header.dspCapacity = (uint32_t) shownStateBytes;
    LoadShownState();
    for (const auto& control : spec.controls)
        AddControl (control);

    using Curve = ModulePanelSpec::Curve;
    // Each view takes a pointer to the shown state, so a later reload reaches it with no more than
    // a repaint.
    switch (spec.curve)
    {
        case Curve::filter: curveView = std::make_unique<FilterCurveView> (&shownState.header); break;
        case Curve::stereoFilter: curveView = std::make_unique<StereoFilterCurveView> (&shownState.header); break;
        case Curve::envelope: curveView = std::make_unique<EnveleoppeCurveView> (&shownState.header); break;
        case Curve::springMass: curveView = std::make_unique<SpringMassView> (&shownState.header); break;
        case Curve::none: break;
    }
    if (curveView != nullptr)
    {
        const auto b = spec.curveBounds;
        curveView->setBounds (b.x, b.y, b.w, b.h);
        addAndMakeVisible (*curveView);
    }
    if (spec.showsFrequency)
    {
        frequencyLabel = std::make_unique<juce::Label> ("freq");
        frequencyLabel->setBounds (50, 200, 200, 50);
        addAndMakeVisible (*frequencyLabel);
        // Gives the new label its first text; until here nothing has written the frequency.
        RefreshAfterWrite();
    }
    // Registered last, when the controls and views that parameterChanged touches exist. The array
    // holds three registrations, so followedKnobs must not exceed that.
    for (int k = 0; k < AssignmentEntry::followedKnobs; ++k)
        knobListeners[(size_t) k] = NJListenerRegistration::Parameter (context.gui, AssignmentEntry::KnobParameterId (context.track, k), this);
}

// Members are destroyed in reverse order of declaration: the knob registrations first, then the
// curve view before the shown state it points to.
ModulePanel::~ModulePanel() { JUCE_ASSERT_MESSAGE_THREAD }

int ModulePanel::StoredRaw (int index) const noexcept
{
    const int raw = context.chunks != nullptr ? context.chunks->GetRecordWord (context.track, instance, index) : 0;
    return raw;
}

// An index without a control in this panel falls back to plain scaling, where 16256 gives about 1.
double ModulePanel::ValueFromRaw (int index, int raw) const noexcept
{
    const ModuleControlSpec* control = ModulePanelTable::FindControl (spec, index);
    return control != nullptr ? ModuleParameterLaw::RawToValue (*control, raw) : raw * (double) rawScale;
}

// Creates the widget, sets its range and stored value, and only then adds the listener, so that
// building a panel writes nothing to the program. The kept spec pointer refers to the table's
// entry, not to a copy.
void ModulePanel::AddControl (const ModuleControlSpec& c)
{
    using T = ModuleControlSpec::Type;
    Control control { &c, nullptr, nullptr };
    const double value = ValueFromRaw (c.index, StoredRaw (c.index));
    if (c.type == T::combo)
    {
        auto combo = std::make_unique<juce::ComboBox> (c.caption);
        // Ids start at 1 because JUCE reserves 0 for no selection. A stored word that is not
        // listed converts to 0 and leaves the combo empty.
        for (size_t i = 0; i < c.items.size(); ++i)
            combo->addItem (c.items[i].text, (int) i + 1);
        combo->setSelectedId ((int) value, juce::dontSendNotification);
        combo->addListener (this);
        control.component = std::move (combo);
    }
    else if (c.type == T::toggle)
    {
        auto toggle = std::make_unique<juce::ToggleButton> (c.caption);
        toggle->setToggleState (value != 0.0, juce::dontSendNotification);
        toggle->addListener (this);
        control.component = std::move (toggle);
    }
    else
    {
        auto slider = std::make_unique<juce::Slider> (c.caption);
        slider->setSliderStyle (c.type == T::rotary ? juce::Slider::RotaryVerticalDrag : juce::Slider::LinearVertical);
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 20);
        // Range and skew come before the value, since a slider limits its value to the current
        // range. A stored 0 in a fader that starts at 0.001 therefore shows 0.001.
        slider->setRange (c.minimum, c.maximum, c.interval);
        if (c.skew != 1.0f)
            slider->setSkewFactor (c.skew);
        slider->setValue (value, juce::dontSendNotification);
        slider->addListener (this);
        control.component = std::move (slider);
    }
    control.component->setBounds (c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);
    addAndMakeVisible (*control.component);
    // A toggle button draws its own text; for sliders and combos the constructor argument is only
    // the component name, so they need a label, placed above them.
    if (c.type != T::toggle)
    {
        control.caption = std::make_unique<juce::Label> (juce::String (c.caption) + " caption", c.caption);
        control.caption->setJustificationType (juce::Justification::centred);
        control.caption->attachToComponent (control.component.get(), false);
        addAndMakeVisible (*control.caption);
    }
    controls.push_back (std::move (control));
}

const ModuleControlSpec* ModulePanel::SpecOf (const juce::Component* component) const noexcept
{
    for (const auto& c : controls)
        if (c.component.get() == component)
            return c.spec;
    return nullptr;
}

// The index alone does not tell the widget type, so the cast picks the slider and gives null for
// an index held by another type.
juce::Slider* ModulePanel::FindSlider (int index) const noexcept
{
    for (const auto& c : controls)
        if (c.spec->index == index)
            if (auto* slider = dynamic_cast<juce::Slider*> (c.component.get()))
                return slider;
    return nullptr;
}

juce::ComboBox* ModulePanel::FindCombo (int index) const noexcept
{
    for (const auto& c : controls)
        if (c.spec->index == index)
            if (auto* combo = dynamic_cast<juce::ComboBox*> (c.component.get()))
                return combo;
    return nullptr;
}

juce::ToggleButton* ModulePanel::FindToggle (int index) const noexcept
{
    for (const auto& c : controls)
        if (c.spec->index == index)
            if (auto* toggle = dynamic_cast<juce::ToggleButton*> (c.component.get()))
                return toggle;
    return nullptr;
}

void ModulePanel::UpdateControl (int index, int raw)
{
    const double value = ValueFromRaw (index, raw);
    // Sending no notification keeps the listener callbacks, and so Write, from running for a
    // change that did not come from the user.
    if (auto* slider = FindSlider (index))
        slider->setValue (value, juce::dontSendNotification);
    else if (auto* combo = FindCombo (index))
        combo->setSelectedId ((int) value, juce::dontSendNotification);
}

// Converts the shown value to a raw word and hands it to the event manager. The refresh then reads
// the record again, so the display follows what is stored, not what was asked for.
void ModulePanel::Write (const ModuleControlSpec& control, double value)
{
    const int16_t raw = ModuleParameterLaw::ValueToRaw (control, value);
    if (context.events != nullptr)
        context.events->SetModuleParameter (context.track, instance, control.index, raw, true);
    RefreshAfterWrite();
}

// Without a record the previous shown state stays as it is.
void ModulePanel::LoadShownState()
{
    int length = 0;
    const int16_t* record = context.chunks != nullptr ? context.chunks->GetModuleRecord (context.track, instance, length) : nullptr;
    if (record != nullptr)
        ModuleParameterHandlers::LoadRecord (record, length, ModuleStateWords (shownState.header), ModuleHandlerContext::ForRate (sampleRate));
}

void ModulePanel::RefreshAfterWrite()
{
    // The reload must come first: both the curve and the label read the shown state. A ratio of 2
    // gives "523.25".
    LoadShownState();
    if (curveView != nullptr)
        curveView->repaint();
    if (frequencyLabel != nullptr)
    {
        const float ratio = EngineRecordValue::Read (&shownState.header, OscillatorWords::pitchRatio, 1.0f);
        frequencyLabel->setText ("Base frequency: " + juce::String (ratio * middleC, 2), juce::dontSendNotification);
    }
}

void ModulePanel::sliderValueChanged (juce::Slider* slider)
{
    if (const auto* control = SpecOf (slider))
        Write (*control, slider->getValue());
}

void ModulePanel::comboBoxChanged (juce::ComboBox* combo)
{
    // Passes the item's id, not its raw value; the items law looks that up. "RANDOM" is the sixth
    // waveform, so id 6 is written as 10.
    if (const auto* control = SpecOf (combo))
        Write (*control, combo->getSelectedId());
}

void ModulePanel::buttonClicked (juce::Button* button)
{
    if (const auto* control = SpecOf (button))
        Write (*control, button->getToggleState() ? 1.0 : 0.0);
}

// Finds which followed knob moved, then goes through its assignment slots and updates the controls
// of those that target this module on this track. One knob can drive several parameters, so the
// loop does not stop at the first match.
void ModulePanel::parameterChanged (int id, float value)
{
    const int knob = AssignmentEntry::KnobOfParameter (context.track, id);
    VXDProgramPreset* program = context.GetProgram();
    if (knob < 0 || program == nullptr)
        return;
    for (int e = 0; e < AssignmentSlot::slotsPerParameter; ++e)
    {
        const auto entry = AssignmentEntry::Read (*program, knob, e);
        if (! entry || entry->type != AssignmentSlot::moduleParameterType || entry->track != context.track || entry->module != instance)
            continue;
        int raw = 0;
        if (entry->mode == 0)
            raw = entry->AbsoluteRaw (value);
        else if (entry->mode == 1)
            raw = (int) ((program->GetAssignmentValue (knob, e) + value - 0.5f) * ModuleParameterLaw::fullScale);
        else
            continue;
        UpdateControl (entry->parameter, raw);
        RefreshAfterWrite();
    }
}

void ModulePanel::paint (juce::Graphics& g)
{
    g.setColour (panelColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
}

} // namespace NORVELL_VEXEL
