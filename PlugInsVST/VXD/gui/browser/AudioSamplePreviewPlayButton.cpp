/*
 * Paints a button in layers: a rounded background, a gradient key with the play symbol, and a
 * progress bar along the foot. The toggle state chooses the glow and the symbol's colour, but is
 * only read here. SetProgress holds the other piece of state, the fraction played, and repaints
 * when it changes.
 */
#include "AudioSamplePreviewPlayButton.h"

#include "BrowserColours.h"

namespace NORVELL_VEXEL
{
AudioSamplePreviewPlayButton::AudioSamplePreviewPlayButton() : juce::Button ("Play")
{
    // The triangle is in unit space, 1 high and 0.87 wide, and paintButton scales it to pixels.
    playSymbol.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 0.87f, 0.5f);
}

void AudioSamplePreviewPlayButton::SetProgress (float value)
{
    // Clamping comes before the comparison, so 1.2 after 1.0 counts as unchanged and causes no
    // repaint.
    const float clamped = juce::jlimit (0.0f, 1.0f, value);
    if (clamped == progress)
        return;
    progress = clamped;
    repaint();
}

void AudioSamplePreviewPlayButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (BrowserColours::background);
    g.fillRoundedRectangle (2.0f, 2.0f, (float) w - 4.0f, (float) h - 4.0f, BrowserColours::cornerSize);

    // A lit key: an orange glow while playing, the symbol brighter under the mouse.
    const bool on = getToggleState();
    // The key's centre lies 6 pixels above the middle to leave room for the bar: at a height of 80
    // the key spans 14 to 54 and the bar 66 to 70.
    const juce::Rectangle<float> key ((float) w / 2.0f - 22.0f, (float) h / 2.0f - 26.0f, 44.0f, 40.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b4660), key.getCentreX(), key.getY(), juce::Colour (0xff132536),
                                             key.getCentreX(), key.getBottom(), false));
    g.fillRoundedRectangle (key, 4.0f);
    if (on)
    {
        g.setColour (juce::Colour (255, 153, 0).withAlpha (0.3f));
        g.fillRoundedRectangle (key, 4.0f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (key, 4.0f, 1.0f);
    const juce::Colour symbol = on ? (isMouseOver ? juce::Colour (0xffffc060) : BrowserColours::toggleTextOn)
                                   : (isMouseOver ? BrowserColours::parentFolderText : BrowserColours::toggleTextOff);
    g.setColour (symbol);
    // Scaling comes first, so the offsets are in pixels: 8 is half the symbol's height of 16,
    // while 6 is a little under half its width of about 14, which sets it slightly to the right.
    g.fillPath (playSymbol, juce::AffineTransform::scale (16.0f).translated (key.getCentreX() - 6.0f, key.getCentreY() - 8.0f));

    const float bw = (float) w - 20.0f;
    g.setColour (BrowserColours::caption);
    g.fillRoundedRectangle (10.0f, (float) h - 14.0f, bw, 4.0f, 3.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (10.0f, (float) h - 14.0f, bw, 4.0f, 3.0f, 1.0f);
    // At zero the filled part is skipped, outline included, so no sliver shows at the left end.
    if (progress > 0.0f)
    {
        g.setColour (juce::Colour (255, 153, 0).withAlpha (0.3f));
        g.fillRoundedRectangle (10.0f, (float) h - 14.0f, progress * bw, 4.0f, 3.0f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (10.0f, (float) h - 14.0f, progress * bw, 4.0f, 3.0f, 1.0f);
    }
}

} // namespace NORVELL_VEXEL
