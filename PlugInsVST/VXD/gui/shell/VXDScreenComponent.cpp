/*
 * Paints a frame picture around a hosted page and reloads the picture when the skin parameter
 * changes. Loading, forcing the main image and toggling the backdrop just change state and ask for
 * a repaint; paint then picks the frame through GetShownFrame.
 */
#include "VXDScreenComponent.h"

#include "ImageRegistry.h"
#include "NJGuiInterface.h"

#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDScreenComponent::VXDScreenComponent (NJGuiInterface* editor, juce::Component* page, RegistryImageId mainImage, int alternate,
                                        juce::Rectangle<int> pageBounds, juce::Rectangle<int> ownBounds)
    : gui (editor), hosted (page), mainImageId (mainImage), alternateImageId (alternate), hostedBounds (pageBounds)
{
    JUCE_ASSERT_MESSAGE_THREAD
    LoadPictures();
    if (hosted != nullptr)
        addAndMakeVisible (*hosted);
    // The page is already a child here, so the resized() call that follows a size change can place
    // it.
    setBounds (ownBounds);
    skinRegistration = NJListenerRegistration::Parameter (gui, ParameterIds::skin, this);
}

void VXDScreenComponent::LoadPictures()
{
    if (gui == nullptr)
        return;
    mainImage = ImageRegistry::GetImage (ImageKey::ForEditor (mainImageId, *gui));
    // Without an alternate the image stays invalid, which makes GetShownFrame fall back to the
    // main one.
    alternateImage = alternateImageId != noAlternate
                         ? ImageRegistry::GetImage (ImageKey::ForEditor ((RegistryImageId) alternateImageId, *gui))
                         : juce::Image();
    repaint();
}

void VXDScreenComponent::parameterChanged (int id, float)
{
    if (id == ParameterIds::skin)
        LoadPictures();
}

void VXDScreenComponent::SetForceMainImage (bool force)
{
    forceMainImage = force;
    repaint();
}

void VXDScreenComponent::ToggleBackdrop()
{
    backdrop = ! backdrop;
    repaint();
}

const juce::Image& VXDScreenComponent::GetShownFrame() const noexcept
{
    return alternateImage.isValid() && ! forceMainImage ? alternateImage : mainImage;
}

void VXDScreenComponent::paint (juce::Graphics& g)
{
    if (backdrop)
    {
        g.setColour (juce::Colours::lightgrey);
        g.fillAll();
    }
    const juce::Image& frame = GetShownFrame();
    if (frame.isValid())
    {
        g.setOpacity (1.0f);
        // Centred across the width: a frame 980 wide in a screen 1000 wide starts at 10, and a
        // wider frame loses the same amount on both sides.
        g.drawImageAt (frame, (getWidth() - frame.getWidth()) / 2, 0);
    }
}

void VXDScreenComponent::resized()
{
    // The page keeps its fixed bounds whatever size the screen gets.
    if (hosted != nullptr)
        hosted->setBounds (hostedBounds);
}

} // namespace NORVELL_VEXEL
