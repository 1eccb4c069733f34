/*
 * Paints the caption straight onto the component, so no button background appears and being held
 * down looks no different from hovering.
 */
#include "VXDTransparentButton.h"

#include "StudioColours.h"

#include "VXD/gui/widgets/WidgetFonts.h"

namespace NORVELL_VEXEL
{
VXDTransparentButton::VXDTransparentButton (const juce::String& text) : juce::TextButton (text, {})
{
    setTriggeredOnMouseDown (true);
}

void VXDTransparentButton::paintButton (juce::Graphics& g, bool over, bool)
{
    const juce::Colour colour = StudioColours::highlight;
    // Scales the alpha, so the idle text lets half of what lies behind it show through.
    g.setColour (over ? colour : colour.withMultipliedAlpha (0.5f));
    g.setFont (WidgetFonts::Plain (fontHeight));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1, 0.7f);
}

} // namespace NORVELL_VEXEL
