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
    const auto* lookAndFeel = dynamic_cast<const NJLookAndFeel*> (&getLookAndFeel());
    return (float) (lookAndFeel != nullptr ? lookAndFeel->GetDefaultTextHeight() : NJLookAndFeel::defaultTextHeight);
}

void VXDLcdTextButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const bool on = getToggleState() || down;
    g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.setFont (WidgetFonts::Plain (GetFontHeight()));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
}

} // namespace NORVELL_VEXEL
