/*
 * Draws a button from four ready-made images. On each paint the toggle, pressed, selected and
 * hover states go to BrowserButtonPicture, whose choice picks the image to draw. The toggled-on
 * image sets the button's size, and whichever image is shown is drawn unscaled from the top left
 * corner.
 */
#include "VXDBrowserButton.h"

#include "BrowserButtonPicture.h"

namespace NORVELL_VEXEL
{
VXDBrowserButton::VXDBrowserButton (const juce::String& name, juce::Image toggledOn, juce::Image normal,
                                    juce::Image mouseOver, juce::Image pressed)
    : juce::Button (name),
      VXDSelectableButton (static_cast<juce::Button&> (*this)),
      toggledOnImage (std::move (toggledOn)),
      normalImage (std::move (normal)),
      mouseOverImage (std::move (mouseOver)),
      pressedImage (std::move (pressed))
{
    setButtonText (name);
    // Measured on the member, because the parameter was already moved from above.
    setSize (toggledOnImage.getWidth(), toggledOnImage.getHeight());
}

void VXDBrowserButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const juce::Image* shown = &normalImage;
    switch (BrowserButtonPicture::Choose (getToggleState(), isButtonDown, IsSelected(), isMouseOver))
    {
        case BrowserButtonPicture::toggledOn: shown = &toggledOnImage; break;
        case BrowserButtonPicture::pressed: shown = &pressedImage; break;
        case BrowserButtonPicture::mouseOver: shown = &mouseOverImage; break;
        case BrowserButtonPicture::normal: break;
    }
    // A missing image leaves the button blank.
    if (shown->isValid())
        g.drawImageAt (*shown, 0, 0);
}

} // namespace NORVELL_VEXEL
