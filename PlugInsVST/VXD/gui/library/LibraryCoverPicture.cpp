/*
 * Draws a cover in layers: a black ground for the current project, the picture or a named sleeve,
 * and last the orange frame with its caption, which would be hidden if drawn earlier.
 */
#include "LibraryCoverPicture.h"

namespace NORVELL_VEXEL
{
juce::Image LibraryCoverPicture::Make (const juce::Image& picture, bool current, const juce::String& projectName)
{
    // With neither picture nor name there is nothing to show, so even the current project gets no
    // frame.
    if (! picture.isValid() && projectName.isEmpty())
        return {};
    // Starts fully transparent, so see-through parts of a picture stay so, except on the current
    // project's black ground.
    juce::Image cover (juce::Image::ARGB, size, size, true);
    juce::Graphics g (cover);
    if (current)
        g.fillAll (juce::Colours::black);
    if (picture.isValid())
        g.drawImage (picture, juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size), juce::RectanglePlacement::stretchToFit);
    else
    {
        // A sleeve of the library's blue, so a project without a picture still shows which it is.
        g.setGradientFill (juce::ColourGradient (juce::Colour (46, 70, 112), 0.0f, 0.0f, juce::Colour (12, 18, 32), 0.0f, (float) size, false));
        g.fillRect (cover.getBounds());
        g.setColour (juce::Colour (120, 160, 210));
        g.drawRect (cover.getBounds(), 2);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (18.0f, juce::Font::bold));
        g.drawFittedText (projectName, cover.getBounds().reduced (10), juce::Justification::centred, 3);
    }
    if (current)
    {
        // The frame lets a fifth of the picture's edge shine through.
        g.setColour (juce::Colour (255, 153, 0).withAlpha (0.8f));
        g.drawRect (0, 0, size, size, 8);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (10.0f));
        g.drawText (currentText, 46, 1, size, 6, juce::Justification::left, true);
    }
    return cover;
}

} // namespace NORVELL_VEXEL
