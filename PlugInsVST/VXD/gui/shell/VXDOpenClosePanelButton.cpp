/*
 * Loads four pictures for the current skin, takes the button's size from them and paints the one
 * that fits the mouse and the shown state. A skin change comes in through parameterChanged and
 * repeats the load.
 */
#include "VXDOpenClosePanelButton.h"

#include "ImageRegistry.h"
#include "NJGuiInterface.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDOpenClosePanelButton::VXDOpenClosePanelButton (NJGuiInterface* editor, bool invertedFlag)
    : juce::Button ("open_panel"), gui (editor), inverted (invertedFlag)
{
    LoadPictures();
    skinRegistration = NJListenerRegistration::Parameter (gui, ParameterIds::skin, this);
}

void VXDOpenClosePanelButton::LoadPictures()
{
    if (gui == nullptr)
        return;
    const auto picture = [this] (RegistryImageId id) { return ImageRegistry::GetImage (ImageKey::ForEditor (id, *gui)); };
    hoverOn = picture (RegistryImageId::openCloseHoverOn);
    hoverOff = picture (RegistryImageId::openCloseHoverOff);
    normalOn = picture (RegistryImageId::openCloseNormalOn);
    normalOff = picture (RegistryImageId::openCloseNormalOff);
    // The hover-on picture sets the size for all four; if it is missing, the button keeps the size
    // it had.
    if (hoverOn.isValid())
        setSize (hoverOn.getWidth(), hoverOn.getHeight());
    repaint();
}

void VXDOpenClosePanelButton::parameterChanged (int id, float)
{
    if (id == ParameterIds::skin)
        LoadPictures();
}

void VXDOpenClosePanelButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const bool on = IsShownOn();
    // An inverted button whose toggle state is off counts as on, so at rest it paints normalOn.
    const juce::Image& picture = (isMouseOver || isButtonDown) ? (on ? hoverOn : hoverOff) : (on ? normalOn : normalOff);
    if (picture.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (picture, 0, 0);
    }
}

} // namespace NORVELL_VEXEL
