/*
 * Pairs a metronome switch with a volume knob whose value this class carries to and from
 * clickVolume. The constructor loads the stored value into the knob, and later slider changes go
 * through sliderValueChanged to SetParameter.
 */
#include "VXDClickComp.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDClickComp::VXDClickComp (NJGuiInterface* editor)
    : gui (editor), metronome (editor, ParameterIds::metronome, SwitchButtonPictures::ForToolbarButton (vexel_resources::ToolbarButton::metronome)),
      volume (editor, NJKnob::noParameter, EmbeddedPictures::Load (vexel_resources::LoosePicture::toolbarClickKnob), NJKnob::noParameter, false)
{
    metronome.setClickingTogglesState (true);
    metronome.setTopLeftPosition (48, -2);
    addAndMakeVisible (metronome);
    volume.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    volume.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Set before the value, since a JUCE slider clamps setValue to the range it has at that
    // moment.
    volume.setRange (0.0, 1.0, 0.001);
    volume.setTopLeftPosition (20, 0);
    addAndMakeVisible (volume);
    volume.addListener (this);
    // The knob shows the stored volume; the change reaches this listener once, a little later.
    if (gui != nullptr)
        volume.setValue (gui->GetParameter (ParameterIds::clickVolume), juce::sendNotificationAsync);
}

VXDClickComp::~VXDClickComp() { volume.removeListener (this); }

void VXDClickComp::sliderValueChanged (juce::Slider*)
{
    // Without an editor the knob still turns, but its value goes nowhere.
    if (gui != nullptr)
        gui->SetParameter (NJGuiInterface::set, ParameterIds::clickVolume, (float) volume.getValue(), false, 0, 0);
}

} // namespace NORVELL_VEXEL
