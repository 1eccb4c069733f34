/*
 * The constructor takes the sans and bold typefaces from the embedded set, and later font lookups
 * are answered with them; without a sans face, JUCE's own choice applies. The base font made there
 * also feeds both tooltip methods, so a tooltip is measured and drawn by the same layout code.
 */
#include "StudioLookAndFeelBase.h"

#include "EmbeddedTypefaceSet.h"

namespace NORVELL_STUDIO
{
StudioLookAndFeelBase::StudioLookAndFeelBase()
{
    if (const auto set = EmbeddedTypefaceSet::CreateEmbedded(); set->IsValid())
    {
        sans = set->CreateTypeface (EmbeddedTypefaceSet::sansBlob);
        bold = set->CreateTypeface (EmbeddedTypefaceSet::boldBlob);
    }
    baseFont = sans != nullptr ? juce::Font (sans).withHeight (baseFontHeight) : juce::Font (baseFontHeight);
    setColour (juce::ComboBox::outlineColourId, juce::Colour (comboOutline));
    setColour (juce::ComboBox::buttonColourId, juce::Colour (comboButton));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (comboArrow));
}

juce::Typeface::Ptr StudioLookAndFeelBase::getTypefaceForFont (const juce::Font& font)
{
    if (sans == nullptr)
        return juce::LookAndFeel_V2::getTypefaceForFont (font);
    // The font's typeface name plays no part here, only its bold flag; a missing bold face falls
    // back to sans.
    return font.isBold() && bold != nullptr ? bold : sans;
}

juce::Rectangle<int> StudioLookAndFeelBase::getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                                              juce::Rectangle<int> parentArea)
{
    const juce::Point<int> size = TooltipLayout::GetSize (baseFont, text);
    // The tip opens towards the parent's centre: with the pointer at x 900 in a parent spanning 0
    // to 1000, a tip 100 wide starts at 900 - 112 = 788. The last step moves it inside the parent
    // if it still sticks out.
    return juce::Rectangle<int> (screenPosition.x > parentArea.getCentreX() ? screenPosition.x - (size.x + 12) : screenPosition.x + 24,
                                 screenPosition.y > parentArea.getCentreY() ? screenPosition.y - (size.y + 6) : screenPosition.y + 6,
                                 size.x, size.y)
        .constrainedWithin (parentArea);
}

void StudioLookAndFeelBase::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
    TooltipLayout::Make (baseFont, text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}

} // namespace NORVELL_STUDIO
