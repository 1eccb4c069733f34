/*
 * Fixes the frame count to the catalogue's constant, so the strip passed in must match it.
 */
#include "VXDMixerKnob.h"

#include "resources/PictureCatalogue.h"

namespace NORVELL_VEXEL
{
VXDMixerKnob::VXDMixerKnob (NJGuiInterface* gui, int parameterId, const juce::Image& strip, int motionId, bool flag)
    : VXDBKnob (gui, parameterId, strip, vexel_resources::knobFrameCount, motionId, flag)
{
}

} // namespace NORVELL_VEXEL
