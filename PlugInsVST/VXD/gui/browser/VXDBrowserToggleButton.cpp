/*
 * Paints a toggle as a rounded background, an on or off mark and a text. The toggle state picks
 * mark and colour, while the jog selection adds an outline independently of it.
 */
#include "VXDBrowserToggleButton.h"

#include "BrowserColours.h"

#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::Font MainFont (float height)
{
    juce::Font font = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : juce::Font();
    font.setHeight (height);
    return font;
}
} // namespace

VXDBrowserToggleButton::VXDBrowserToggleButton (const juce::String& text)
    : juce::ToggleButton (text),
      VXDSelectableButton (static_cast<juce::Button&> (*this)),
      onImage (ImageRegistry::GetImage (ImageKey::Of (onImageId, 0, 0))),
      offImage (ImageRegistry::GetImage (ImageKey::Of (offImageId, 0, 0))),
      font (MainFont (textHeight))
{
    setToggleState (false, juce::dontSendNotification);
}

void VXDBrowserToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (BrowserColours::background);
    g.fillRoundedRectangle (bounds, BrowserColours::cornerSize);
    // Runs before the mark and the text are drawn, so a subclass cannot cover them.
    PaintBackgroundExtra (g);

    const bool on = getToggleState();
    const juce::Colour current = on ? BrowserColours::toggleTextOn : BrowserColours::toggleTextOff;
    const juce::Image& mark = on ? onImage : offImage;
    // Centres the mark vertically: height 20 with a mark of 14 gives y = 3. An invalid image is
    // skipped and has width 0, so the text starts at the left edge.
    if (mark.isValid())
        g.drawImageAt (mark, 0, (getHeight() - mark.getHeight()) / 2);

    g.setColour (current);
    g.setFont (font);
    const int markWidth = mark.getWidth();
    g.drawFittedText (getButtonText(), markWidth, -2, getWidth() - markWidth, getHeight(), juce::Justification::centredLeft, 1,
                      0.7f);
    // Still in the text colour set above, so the outline follows the toggle state.
    if (IsSelected())
        g.drawRoundedRectangle (bounds, 3.0f, 5.0f);
}

} // namespace NORVELL_VEXEL
