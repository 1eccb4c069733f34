/*
 * Builds the instrument view's knobs with a common range and look, and points existing knobs at
 * other parameters.
 */
#include "InstrumentKnobs.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
// The pan flag only selects the picture strip; range and behaviour are the same for both kinds.
// The caller owns the returned knob.
std::unique_ptr<VXDMixerKnob> InstrumentKnobs::Make (NJGuiInterface* gui, int parameterId, int motionParameterId, bool pan)
{
    using vexel_resources::LoosePicture;
    auto knob = std::make_unique<VXDMixerKnob> (gui, parameterId,
                                                EmbeddedPictures::Load (pan ? LoosePicture::panKnobStrip : LoosePicture::knobStrip),
                                                motionParameterId, true);
    knob->setRange (0.0, 1.0, 0.001);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    return knob;
}

// Changes both ids together, so a knob can be reused without being rebuilt.
void InstrumentKnobs::Rebind (VXDMixerKnob& knob, int parameterId, int motionParameterId)
{
    knob.SetParameterId (parameterId);
    knob.SetMotionParameterId (motionParameterId);
}

} // namespace NORVELL_VEXEL
