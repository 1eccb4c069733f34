/*
 * Caches a one-line glyph layout so that a repaint normally just picks a colour and draws. The
 * layout is made on each resize, and again while painting when the text or font height no longer
 * matches it. Colour is not part of it, so a change of toggle or press reuses the glyphs.
 */
#include "VXDLcdTextButton.h"

#include "WidgetFonts.h"

#include "VXD/gui/shell/NJLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDLcdTextButton::VXDLcdTextButton (const juce::String& name, int small) : juce::Button (name), smallFont (small)
{
    setButtonText (name);
}

float VXDLcdTextButton::GetFontHeight() const
{
    if (smallFont != 0)
        return smallFontHeight;
    // A look and feel of another class has no such height to ask for, so the constant default
    // stands in.
    const auto* lookAndFeel = dynamic_cast<const NJLookAndFeel*> (&getLookAndFeel());
    return (float) (lookAndFeel != nullptr ? lookAndFeel->GetDefaultTextHeight() : NJLookAndFeel::defaultTextHeight);
}

void VXDLcdTextButton::LayOutText()
{
    laidOutText = getButtonText();
    laidOutHeight = GetFontHeight();
    text.clear();
    text.addFittedText (WidgetFonts::Plain (laidOutHeight), laidOutText, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                        juce::Justification::centred, 1);
}

void VXDLcdTextButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // The text or the look and feel may have changed since the last layout.
    if (getButtonText() != laidOutText || GetFontHeight() != laidOutHeight)
        LayOutText();
    const bool on = getToggleState() || down;
    g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    text.draw (g);
}

} // namespace NORVELL_VEXEL
