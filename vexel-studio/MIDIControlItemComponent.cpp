/*
 * Sizes a row to its band picture and paints that picture, or the hover one, behind the row's
 * children.
 */
#include "MIDIControlItemComponent.h"

namespace NORVELL_STUDIO
{
MIDIControlItemComponent::MIDIControlItemComponent (const juce::Image& normal, const juce::Image& hover)
    : normalImage (normal), hoverImage (hover)
{
    // An invalid image measures 0 by 0; the row then still gets 1 by 1.
    setSize (juce::jmax (1, normal.getWidth()), juce::jmax (1, normal.getHeight()));
}

void MIDIControlItemComponent::paint (juce::Graphics& g)
{
    const bool hovered = hoverImage.isValid() && isMouseOver (false);
    const juce::Image& image = hovered ? hoverImage : normalImage;
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

} // namespace NORVELL_STUDIO
