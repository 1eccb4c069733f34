/*
 * Scales one picture to the panel's current size at each paint, so resizing needs no new picture.
 */
#include "NJPanel.h"

namespace NORVELL_VEXEL
{
void NJPanel::SetBackgroundImage (const juce::Image& picture, bool resize)
{
    background = picture;
    // An invalid image is 0 by 0 and would collapse the panel.
    if (resize && background.isValid())
        setSize (background.getWidth(), background.getHeight());
    repaint();
}

void NJPanel::paint (juce::Graphics& g)
{
    if (! background.isValid())
        return;
    g.setOpacity (1.0f);
    g.drawImage (background, 0, 0, getWidth(), getHeight(), 0, 0, background.getWidth(), background.getHeight());
}

} // namespace NORVELL_VEXEL
