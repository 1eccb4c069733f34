/*
 * A radio button whose number follows the half of the instruments being shown. A change of that
 * parameter shifts the index by eight and renews the caption, and painting draws from a glyph
 * layout that LayOut caches.
 */
#include "VXDInstrumentSelectButton.h"

#include "VXD/gui/widgets/WidgetFonts.h"
#include "VXD/parameters/ParameterId.h"

namespace NORVELL_VEXEL
{
VXDInstrumentSelectButton::VXDInstrumentSelectButton (NJGuiInterface* guiInterface, int buttonIndex)
    : juce::Button (juce::String (buttonIndex + 1)), gui (guiInterface), index (buttonIndex)
{
    setButtonText (juce::String (index + 1));
    setRadioGroupId (1);
    setClickingTogglesState (true);
    registrations.Parameter (gui, ParameterIds::shownInstrumentHalf, this);
}

void VXDInstrumentSelectButton::parameterChanged (int id, float value)
{
    if (id != ParameterIds::shownInstrumentHalf)
        return;
    // Both branches can be repeated without harm: index 2 becomes 10 (caption 11), a second
    // non-zero value leaves it at 10, and zero brings it back to 2.
    if (value != 0.0f && index < 8)
        index += 8;
    else if (value == 0.0f)
        index %= 8;
    setButtonText (juce::String (index + 1));
    repaint();
}

void VXDInstrumentSelectButton::mouseDown (const juce::MouseEvent& event)
{
    // A right-click returns before the base class sees it, so it neither toggles the button nor
    // counts as a click.
    if (event.mods.isPopupMenu())
    {
        if (onRightClick)
            onRightClick (index, event);
        return;
    }
    juce::Button::mouseDown (event);
}

void VXDInstrumentSelectButton::paintButton (juce::Graphics& g, bool over, bool)
{
    const bool on = getToggleState();
    LayOut (on);
    g.setColour (on ? juce::Colour (255, 153, 0) : (over ? juce::Colour (191, 223, 255) : juce::Colour (122, 172, 222)));
    glyphs.draw (g);
}

void VXDInstrumentSelectButton::LayOut (bool on)
{
    // Laid out again only when the caption, the size or the state's font changed: painting allocates nothing.
    if (laidOutText == getButtonText() && laidOutBounds == getLocalBounds() && laidOutOn == on && laidOutText.isNotEmpty())
        return;
    laidOutText = getButtonText();
    laidOutBounds = getLocalBounds();
    laidOutOn = on;
    glyphs.clear();
    glyphs.addCurtailedLineOfText (WidgetFonts::Plain (on ? 14.0f : 11.0f), laidOutText, 0.0f, 0.0f, (float) getWidth(), true);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), juce::Justification::centredRight);
}

} // namespace NORVELL_VEXEL
