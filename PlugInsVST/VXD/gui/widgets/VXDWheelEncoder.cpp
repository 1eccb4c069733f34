/*
 * Builds a knob from the registry's wheel strip and makes it a square whose side is the strip's
 * width.
 */
#include "VXDWheelEncoder.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/NJGuiInterface.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::Image WheelStrip (NJGuiInterface* gui)
{
    // A null interface still gets an image: the key then carries the image id alone.
    return ImageRegistry::GetImage (gui != nullptr ? ImageKey::ForEditor (RegistryImageId::jogWheelStrip, *gui)
                                                   : ImageKey { RegistryImageId::jogWheelStrip });
}
} // namespace

VXDWheelEncoder::VXDWheelEncoder (NJGuiInterface* gui, int parameterId, int frameCount)
    : NJBKnob (gui, parameterId, WheelStrip (gui), frameCount)
{
    setSize (GetFilmstrip().getWidth(), GetFilmstrip().getWidth());
}

} // namespace NORVELL_VEXEL
