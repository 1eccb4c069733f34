/*
 * Lays the caption out as glyphs only when needed and draws those kept glyphs at each paint.
 * Painting and the bounds query both check first whether the layout is stale, by the flag a resize
 * clears and by the text it was made from, so either may be called first.
 */
#include "VXDTransparentButton.h"

#include "ViewColours.h"

#include "VXD/gui/widgets/WidgetFonts.h"

namespace NORVELL_VEXEL
{
VXDTransparentButton::VXDTransparentButton (const juce::String& text) : juce::TextButton (text, {})
{
    setTriggeredOnMouseDown (true);
}

void VXDTransparentButton::LayOut()
{
    laidOutText = getButtonText();
    laidOut = true;
    // addFittedText appends, so without this the previous caption would be drawn under the new
    // one.
    glyphs.clear();
    const float height = juce::jmin (fontHeight, (float) getHeight());
    glyphs.addFittedText (WidgetFonts::Plain (height), laidOutText, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                          juce::Justification::centred, 1, minimumHorizontalScale);
}

juce::Rectangle<float> VXDTransparentButton::GetTextBounds()
{
    if (! laidOut || laidOutText != getButtonText())
        LayOut();
    return glyphs.getBoundingBox (0, -1, true);
}

void VXDTransparentButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    if (! laidOut || laidOutText != getButtonText())
        LayOut();
    const juce::Colour colour = ViewColours::Find (*this, ViewColours::highlightColourId);
    g.setColour (isMouseOver ? colour : colour.withMultipliedAlpha (0.5f));
    glyphs.draw (g);
}

} // namespace NORVELL_VEXEL
