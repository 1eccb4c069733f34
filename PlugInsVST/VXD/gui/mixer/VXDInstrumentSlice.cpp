/*
 * Adds a track's own controls to the base strip: two send knobs, the output routing button, and
 * mute and solo buttons that vanish when the strip collapses. Refresh reads the parameters and
 * hands the values to the Set methods, which the mixer view also calls directly when a mirrored
 * control of the selected drum changes. Refresh, SetCollapsed and resized each run the base's
 * version first and then deal with the extra children.
 */
#include "VXDInstrumentSlice.h"

#include "MixerLayout.h"
#include "MixerStripParameters.h"

#include "VXD/gui/shell/EmbeddedPictures.h"
#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
using vexel_resources::LoosePicture;
using S = MixerStripParameters;

VXDInstrumentSlice::VXDInstrumentSlice (NJGuiInterface* gui, FXSelectorListener* selector, int strip)
    : VXDSlice (gui, selector, strip, 2),
      send1 (gui, S::Send (strip, 0), EmbeddedPictures::Load (LoosePicture::knobStrip), S::SendMotion (strip, 0), false),
      send2 (gui, S::Send (strip, 1), EmbeddedPictures::Load (LoosePicture::knobStrip), S::SendMotion (strip, 1), false),
      routing (gui, strip)
{
    // With a power of 0.3 the middle of the knob's travel stands for a value of about 0.81 (0.5 to
    // the 0.3).
    send1.SetShape (sendShape);
    send2.SetShape (sendShape);
    addAndMakeVisible (send1);
    addAndMakeVisible (send2);
    addAndMakeVisible (routing);
    // The base gives its fader the volume parameter alone; the motion parameter is added here, for
    // track strips.
    GetFader().SetMotionParameterId (S::VolumeMotion (strip));
    // The base laid out its own children while this strip's did not exist yet.
    resized();
}

void VXDInstrumentSlice::Refresh (NorvellPreset* kit)
{
    VXDSlice::Refresh (kit);
    NJGuiInterface* gui = GetGuiInterface();
    if (gui == nullptr)
        return;
    const int strip = GetStripIndex();
    SetPan (gui->GetParameter (S::Pan (strip)));
    SetSend1 (gui->GetParameter (S::Send (strip, 0)));
    SetSend2 (gui->GetParameter (S::Send (strip, 1)));
    SetVolume (gui->GetParameter (S::Volume (strip)));
    routing.Refresh();
}

void VXDInstrumentSlice::SetCollapsed()
{
    VXDSlice::SetCollapsed();
    // The base hides just the name and the fader, so the pair is switched here from the same
    // collapsed flag.
    GetMuteButton().setVisible (! IsCollapsed());
    GetSoloButton().setVisible (! IsCollapsed());
}

void VXDInstrumentSlice::SetPan (float value)
{
    // The base creates the pan knob for track strips alone and leaves the pointer null otherwise.
    if (VXDMixerKnob* pan = GetPanKnob())
        pan->SetNormalisedValue (value);
}

void VXDInstrumentSlice::SetSend1 (float value) { send1.SetNormalisedValue (value); }
void VXDInstrumentSlice::SetSend2 (float value) { send2.SetNormalisedValue (value); }

void VXDInstrumentSlice::resized()
{
    VXDSlice::resized();
    routing.setBounds (MixerLayout::RoutingButton (getWidth()));
    send1.setTopLeftPosition (MixerLayout::SendKnob (0));
    send2.setTopLeftPosition (MixerLayout::SendKnob (1));
}

} // namespace NORVELL_VEXEL
