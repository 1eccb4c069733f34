/*
 * Draws an overlay that reports the progress of an audio rendering. SetProgress stores the
 * fraction, which decides both whether the overlay is visible and how long paint makes the bar.
 * The texts are arranged beforehand by LayOutTexts and only drawn in paint; their places come from
 * the component's size, so a new size needs a new layout.
 */
#include "AudioRendererPopUp.h"

#include "EmbeddedPictures.h"
#include "VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::Font MainFont (float height)
{
    // Without the shared look and feel, JUCE's default typeface serves at the same height.
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
        return lookAndFeel->GetMainFont().withHeight (height);
    return juce::Font (height);
}
} // namespace

AudioRendererPopUp::AudioRendererPopUp()
    : background (EmbeddedPictures::Load (vexel_resources::LoosePicture::connectPopupBackground)),
      barColour (VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetHighlightColour()
                                                          : juce::Colour (122, 172, 222))
{
}

int AudioRendererPopUp::BarWidth (int pictureWidth, float fraction) noexcept
{
    const int width = (int) ((float) (pictureWidth - barInset) * fraction);
    // Fraction 0 would give width 0; the minimum of 1 keeps a sliver visible.
    return width > 0 ? width : 1;
}

void AudioRendererPopUp::SetProgress (float value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    progress = value;
    setVisible (IsShownAt (progress));
    repaint();
}

void AudioRendererPopUp::SetShowHoldLine (bool shown)
{
    showHoldLine = shown;
    LayOutTexts();
}

void AudioRendererPopUp::LayOutTexts()
{
    // Rounded down to a whole pixel: 101 spare pixels put the top at 50, not 50.5.
    const float w = (float) getWidth(), top = std::floor (((float) getHeight() - (float) textBlockHeight) / 2.0f);
    texts.clear();
    texts.addFittedText (MainFont (30.0f), "Rendering Audio", 0.0f, top - 5.0f, w, 30.0f, juce::Justification::centred, 1);
    if (showHoldLine)
        texts.addFittedText (MainFont (17.0f), "hold until rendering is completed", 0.0f, top + 25.0f, w, 30.0f,
                             juce::Justification::centred, 1);
    repaint();
}

void AudioRendererPopUp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.1f));
    const int w = getWidth(), h = getHeight();
    // Without the picture the bar is still laid out, as if one 320 wide were there.
    const int pictureWidth = background.isValid() ? background.getWidth() : 320;
    if (background.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (background, (w - background.getWidth()) / 2, (h - background.getHeight()) / 2);
    }
    g.setColour (barColour.withAlpha (0.5f));
    // The left edge lies half the inset inside the picture, so a full bar leaves the other half on
    // the right.
    g.fillRect (w / 2 + barInset / 2 - pictureWidth / 2, h / 2, BarWidth (pictureWidth, progress), barHeight);
    g.setColour (juce::Colours::white);
    texts.draw (g);
}

} // namespace NORVELL_VEXEL
