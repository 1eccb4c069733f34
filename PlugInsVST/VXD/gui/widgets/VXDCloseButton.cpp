/*
 * Loads the embedded cross once, shows it for all three mouse states in ever brighter tints, and
 * starts with Escape already bound.
 */
#include "VXDCloseButton.h"

#include "VXD/gui/shell/EmbeddedPictures.h"

namespace NORVELL_VEXEL
{
VXDCloseButton::VXDCloseButton (juce::Colour colour) : juce::ImageButton (componentName)
{
    const juce::Image cross = EmbeddedPictures::Load (vexel_resources::LoosePicture::closeCross);
    setImages (true, false, true, cross, 1.0f, colour, cross, 1.0f, colour.brighter (hoverBrightening), cross, 1.0f,
               colour.brighter (pressBrightening));
    SetEscapeShortcut (true);
}

void VXDCloseButton::SetEscapeShortcut (bool on)
{
    // Cleared first, so switching on twice still leaves one Escape entry.
    clearShortcuts();
    if (on)
        addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
}

} // namespace NORVELL_VEXEL
