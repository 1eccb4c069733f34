/*
 * Paints a text-only button from a cached glyph layout, so that a hover or toggle repaint changes
 * the colour without fitting the text again.
 */
#include "VXDToolbarButton.h"

#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/widgets/WidgetFonts.h"

namespace NORVELL_VEXEL
{
VXDToolbarButton::VXDToolbarButton() : juce::TextButton ({}, {}) { setTriggeredOnMouseDown (true); }

void VXDToolbarButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    // The flag covers the first paint and a new size, since resized() clears it; the comparison
    // catches text changed at an unchanged size.
    if (! laidOut || laidOutText != getButtonText())
    {
        laidOutText = getButtonText();
        laidOut = true;
        glyphs.clear();
        glyphs.addFittedText (WidgetFonts::Plain (11.0f), laidOutText, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                              juce::Justification::centred, 1, minimumHorizontalScale);
    }
    const bool lit = isMouseOver || getToggleState();
    g.setColour (ViewColours::Find (*this, lit ? ViewColours::accentColourId : ViewColours::highlightColourId));
    glyphs.draw (g);
}

} // namespace NORVELL_VEXEL
