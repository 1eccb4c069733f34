/*
 * A mixer knob bound to one assignable parameter and its motion parameter, with a popup that asks
 * for a swap with another knob. The swap itself is left to the handler: this class only reports
 * the two knob indices. SetInstrument changes the bound ids and keeps the knob index.
 */
#include "VXDAssignedParameterKnob.h"

#include "InstrumentKnobs.h"
#include "InstrumentParameterIds.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "platform/dialogs/DialogService.h"

namespace NORVELL_VEXEL
{
namespace Ids = InstrumentParameterIds;

VXDAssignedParameterKnob::VXDAssignedParameterKnob (NJGuiInterface* gui, int n, int k)
    : VXDMixerKnob (gui, Ids::Knob (k, n), EmbeddedPictures::Load (vexel_resources::LoosePicture::knobStrip), Ids::KnobMotion (k, n),
                    true),
      gui (gui), instrument (n), knob (k)
{
    setRange (0.0, 1.0, 0.001);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

void VXDAssignedParameterKnob::SetInstrument (int n)
{
    instrument = n;
    InstrumentKnobs::Rebind (*this, Ids::Knob (knob, n), Ids::KnobMotion (knob, n));
}

juce::PopupMenu VXDAssignedParameterKnob::MakeSwapMenu() const
{
    juce::PopupMenu knobs;
    // Menu ids are one above the knob index because JUCE returns 0 for a menu closed without a
    // choice.
    for (int j = 0; j < Ids::knobCount; ++j)
        knobs.addItem (j + 1, gui->GetParameterName (Ids::Knob (j, instrument)), j != knob);
    juce::PopupMenu menu;
    menu.addSubMenu ("Swap", knobs);
    return menu;
}

void VXDAssignedParameterKnob::mouseDown (const juce::MouseEvent& event)
{
    // The mode is read at each press, so switching it takes effect without rebuilding the knob.
    const bool swapGesture = event.mods.isPopupMenu() && event.mods.isAltDown()
                             && gui->GetParameter (Ids::soundDesignerMode) != 0.0f;
    if (! swapGesture)
    {
        VXDMixerKnob::mouseDown (event);
        return;
    }
    juce::PopupMenu menu = MakeSwapMenu();
    const int chosen = platform::DialogService::Get().ShowPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this));
    // Choosing id 3 on knob 0 calls the handler with (0, 2). A dismissed menu or an unset handler
    // changes nothing.
    if (chosen >= 1 && chosen <= Ids::knobCount && chosen - 1 != knob && swapHandler)
        swapHandler (knob, chosen - 1);
}

} // namespace NORVELL_VEXEL
