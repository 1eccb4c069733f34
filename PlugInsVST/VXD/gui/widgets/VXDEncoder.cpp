/*
 * Feeds the film strip knob with a strip looked up for the editor, and looks it up again whenever
 * the skin parameter reports a change.
 */
#include "VXDEncoder.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/parameters/ParameterId.h"
#include "resources/PictureCatalogue.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::Image EncoderStrip (NJGuiInterface* gui)
{
    // Without an editor the key holds the picture id alone.
    const ImageKey key = gui != nullptr ? ImageKey::ForEditor (RegistryImageId::encoderStrip, *gui)
                                        : ImageKey { RegistryImageId::encoderStrip };
    return ImageRegistry::GetImage (key);
}
} // namespace

VXDEncoder::VXDEncoder (NJGuiInterface* gui, int parameterId, bool dragFlag, int motionParameterId)
    : VXDBKnob (gui, parameterId, EncoderStrip (gui), vexel_resources::knobFrameCount, motionParameterId, dragFlag),
      skinRegistration (NJListenerRegistration::Parameter (gui, ParameterIds::skin, this))
{
}

void VXDEncoder::parameterChanged (int id, float value)
{
    if (id == ParameterIds::skin)
    {
        // The new value goes unused, as the key is built from the editor; returning keeps it from
        // the knob's own handling.
        SetFilmstrip (EncoderStrip (GetGui()));
        return;
    }
    VXDBKnob::parameterChanged (id, value);
}

} // namespace NORVELL_VEXEL
