/*
 * Keeps one picture and stretches it over the whole component, whatever its proportions,
 * repainting when it is replaced.
 */
#include "NJPanel.h"

namespace NORVELL_STUDIO
{
void NJPanel::SetImage (const juce::Image& picture)
{
    image = picture;
    repaint();
}

void NJPanel::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());
}

} // namespace NORVELL_STUDIO
