/*
 * Ties the volume and pan knobs, the mute and solo buttons and the choke group box to the
 * parameters of one instrument. The constructor builds them for its instrument, and SetInstrument
 * points the same controls at another one's parameters. A choice in the choke box is written
 * straight to the parameter.
 */
#include "VXDVolumePanPart.h"

#include "InstrumentKnobs.h"
#include "InstrumentParameterIds.h"
#include "SynthesisPartRules.h"

#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;
using Rules = SynthesisPartRules;

VXDVolumePanPart::VXDVolumePanPart (NJGuiInterface* gui, int n, int blinkTimer, int instanceNumber)
    : VXDMuteSoloButtonHandler (gui, n, blinkTimer, instanceNumber), gui (gui), instrument (n),
      volume (InstrumentKnobs::Make (gui, Ids::Volume (n), Ids::VolumeMotion (n))),
      pan (InstrumentKnobs::Make (gui, Ids::Pan (n), Ids::PanMotion (n), true))
{
    for (int i = 1; i <= Rules::chokeGroupCount; ++i)
        chokeCombo.addItem (juce::String (i), i);
    chokeCombo.addItem ("-", Rules::noChokeGroupId);
    // Shown until SetInstrument reads the stored group, as the constructor does not ask for it.
    chokeCombo.setSelectedId (Rules::noChokeGroupId, juce::dontSendNotification);
    chokeCombo.addListener (this);
    addAndMakeVisible (*volume);
    addAndMakeVisible (*pan);
    addAndMakeVisible (chokeCombo);
}

VXDVolumePanPart::~VXDVolumePanPart() { chokeCombo.removeListener (this); }

void VXDVolumePanPart::SetInstrument (int n)
{
    JUCE_ASSERT_MESSAGE_THREAD
    instrument = n;
    GetMuteButton().SetParameterId (Ids::Mute (n));
    GetSoloButton().SetParameterId (Ids::Solo (n));
    InstrumentKnobs::Rebind (*pan, Ids::Pan (n), Ids::PanMotion (n));
    InstrumentKnobs::Rebind (*volume, Ids::Volume (n), Ids::VolumeMotion (n));
    // Silent, so switching instruments does not write the group back through comboBoxChanged.
    chokeCombo.setSelectedId (Rules::ChokeGroupId (gui->GetParameter (Ids::ChokeGroup (n))), juce::dontSendNotification);
}

void VXDVolumePanPart::comboBoxChanged (juce::ComboBox*)
{
    // The instrument member must already be the shown one, or the group would land on another
    // instrument.
    gui->SetParameter (NJGuiInterface::set, Ids::ChokeGroup (instrument), Rules::ChokeGroupValue (chokeCombo.getSelectedId()),
                       true, 0, 0);
}

void VXDVolumePanPart::resized()
{
    pan->setTopLeftPosition (18, 49);
    volume->setTopLeftPosition (18, 107);
    GetMuteButton().setTopLeftPosition (4, 22);
    GetSoloButton().setTopLeftPosition (24, 22);
    chokeCombo.setBounds (44, 23, 25, 15);
}

} // namespace NORVELL_VEXEL
