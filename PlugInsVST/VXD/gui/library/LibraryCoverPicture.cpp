#include "LibraryCoverPicture.h"

namespace NORVELL_VEXEL
{
juce::Image LibraryCoverPicture::Make (const juce::Image& picture, bool current)
{
    if (! picture.isValid())
        return {};
    juce::Image cover (juce::Image::ARGB, size, size, true);
    juce::Graphics g (cover);
    if (current)
        g.fillAll (juce::Colours::black);
    g.drawImage (picture, juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size), juce::RectanglePlacement::stretchToFit);
    if (current)
    {
        g.setColour (juce::Colour (255, 153, 0).withAlpha (0.8f));
        g.drawRect (0, 0, size, size, 8);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (10.0f));
        g.drawText (currentText, 46, 1, size, 6, juce::Justification::left, true);
    }
    return cover;
}

} // namespace NORVELL_VEXEL
