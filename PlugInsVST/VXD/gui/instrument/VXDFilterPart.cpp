/*
 * Shows one instrument's filter type, cutoff and resonance and writes the type back when the user
 * picks another. The two knobs are bound to their parameters by id, so SetInstrument rebinds them,
 * while the type is handed in by the caller. The combo has no selection until the first
 * SetInstrument.
 */
#include "VXDFilterPart.h"

#include "InstrumentKnobs.h"
#include "InstrumentParameterIds.h"
#include "SynthesisPartRules.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;

VXDFilterPart::VXDFilterPart (NJGuiInterface* gui, int n)
    : gui (gui), instrument (n), cutoff (InstrumentKnobs::Make (gui, Ids::Cutoff (n), Ids::CutoffMotion (n))),
      resonance (InstrumentKnobs::Make (gui, Ids::Resonance (n), Ids::ResonanceMotion (n)))
{
    typeCombo.addItem ("LP", 1);
    typeCombo.addItem ("BP", 2);
    typeCombo.addItem ("HP", 3);
    typeCombo.addListener (this);
    addAndMakeVisible (typeCombo);
    cutoff->setValue (0.5, juce::dontSendNotification);
    resonance->setValue (0.5, juce::dontSendNotification);
    addAndMakeVisible (*cutoff);
    addAndMakeVisible (*resonance);
}

VXDFilterPart::~VXDFilterPart() { typeCombo.removeListener (this); }

void VXDFilterPart::SetInstrument (int n, int filterTypeIndex)
{
    JUCE_ASSERT_MESSAGE_THREAD
    instrument = n;
    // Combo ids start at 1, so index 2 selects id 3, "HP". The silent selection keeps
    // comboBoxChanged from writing the type back as if the user had chosen it.
    typeCombo.setSelectedId (juce::jlimit (0, 2, filterTypeIndex) + 1, juce::dontSendNotification);
    InstrumentKnobs::Rebind (*cutoff, Ids::Cutoff (n), Ids::CutoffMotion (n));
    InstrumentKnobs::Rebind (*resonance, Ids::Resonance (n), Ids::ResonanceMotion (n));
}

void VXDFilterPart::SetCutoffKnobValue (float value) { cutoff->SetNormalisedValue (value); }
void VXDFilterPart::SetResonanceKnobValue (float value) { resonance->SetNormalisedValue (value); }

void VXDFilterPart::comboBoxChanged (juce::ComboBox*)
{
    // Ids 1, 2 and 3 are written as 0.0, 0.5 and 1.0, which FilterTypeIndex turns back into 0, 1
    // and 2.
    gui->SetParameter (NJGuiInterface::set, Ids::FilterType (instrument),
                       SynthesisPartRules::FilterTypeValue (typeCombo.getSelectedId()), true, 0, 0);
}

void VXDFilterPart::resized()
{
    // At the part's width of 71 the combo is 63 wide, with a margin of 4 on both sides.
    typeCombo.setBounds (4, 22, getWidth() - 8, 17);
    cutoff->setTopLeftPosition (18, 49);
    resonance->setTopLeftPosition (18, 107);
}

} // namespace NORVELL_VEXEL
