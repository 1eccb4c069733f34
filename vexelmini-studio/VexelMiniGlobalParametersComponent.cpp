/*
 * Shows the two global curve settings as lists and sends a picked entry to the controller. Entry
 * ids are the model value plus one, because a combo box reserves id 0 for no selection. Update()
 * carries values from the model to the lists, and comboBoxChanged() carries a choice from a list
 * to the link.
 */
#include "VexelMiniGlobalParametersComponent.h"

#include "VexelMiniLnkManager.h"

#include "controller/VexelMiniSysex.h"

namespace NORVELL_MINI
{
namespace
{
constexpr float labelFontHeight = 15.0f;

void SetUpLabel (juce::Label& label)
{
    label.setFont (juce::Font (labelFontHeight, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
}

void SetUpList (juce::ComboBox& list, const juce::String& tooltip, const juce::StringArray& texts)
{
    list.setTooltip (tooltip);
    list.setEditableText (false);
    list.setJustificationType (juce::Justification::centredLeft);
    list.setTextWhenNothingSelected ({});
    list.setTextWhenNoChoicesAvailable ("(no choices)");
    // Ids count up from 1, so "Slow", "Medium" and "Fast" get 1, 2 and 3 for the values 0, 1 and
    // 2.
    list.addItemList (texts, 1);
}

/** The list's entry for a model value (value + 1), nothing for a missing one. */
void Show (juce::ComboBox& list, int value)
{
    // With three entries, value 2 selects id 3, while -1 or 3 clears the list instead of leaving
    // an old choice on display.
    if (value >= 0 && value < list.getNumItems())
        list.setSelectedId (value + 1, juce::dontSendNotification);
    else
        list.setSelectedId (0, juce::dontSendNotification);
}
} // namespace

VexelMiniGlobalParametersComponent::VexelMiniGlobalParametersComponent (VexelMiniLnkManager& linkToUse) : link (linkToUse)
{
    addAndMakeVisible (group);
    SetUpLabel (knobLabel);
    addAndMakeVisible (knobLabel);
    SetUpLabel (padLabel);
    addAndMakeVisible (padLabel);
    SetUpList (knobCurve, "Knob Acceleration Curve", { "Slow", "Medium", "Fast" });
    knobCurve.addListener (this);
    addAndMakeVisible (knobCurve);
    SetUpList (padCurve, "Pad Velocity Curve", { "1", "2", "3", "4" });
    padCurve.addListener (this);
    addAndMakeVisible (padCurve);
}

VexelMiniGlobalParametersComponent::~VexelMiniGlobalParametersComponent()
{
    knobCurve.removeListener (this);
    padCurve.removeListener (this);
}

void VexelMiniGlobalParametersComponent::Update()
{
    // Shown without a notice: what the controller reported is not sent back to it.
    Show (knobCurve, link.GetGlobal (VexelMiniSettings::knobAccelerationCurve));
    Show (padCurve, link.GetGlobal (VexelMiniSettings::padVelocityCurve));
}

void VexelMiniGlobalParametersComponent::resized()
{
    group.setBounds (5, 0, getWidth() - 10, getHeight() - 5);
    knobLabel.setBounds (20, 40, 120, 24);
    knobCurve.setBounds (140, 40, 200, 24);
    padLabel.setBounds (20, 90, 120, 24);
    padCurve.setBounds (140, 90, 200, 24);
}

void VexelMiniGlobalParametersComponent::comboBoxChanged (juce::ComboBox* list)
{
    // Id 0 means nothing is selected; passing it on would send the value -1.
    const int id = list->getSelectedId();
    if (id == 0)
        return;
    // This object listens to two lists only, so a list that is not knobCurve must be padCurve.
    const int global = list == &knobCurve ? VexelMiniSettings::knobAccelerationCurve : VexelMiniSettings::padVelocityCurve;
    // Picking "Medium" (id 2) sends 1. The model is not touched here; it changes when the
    // controller's set reply comes in.
    link.SetParameter (NORVELL_VEXEL::VexelMiniSysex::globalParameter, global, id - 1);
}

} // namespace NORVELL_MINI
