/*
 * Sets up a strip's text label, with its font, colour and centring, and lets mouse presses fall
 * through to the strip.
 */
#include "VXDDoubleClickableLabel.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/widgets/WidgetFonts.h"

namespace NORVELL_VEXEL
{
VXDDoubleClickableLabel::VXDDoubleClickableLabel (NJGuiInterface*, int stripIndex, const juce::String& text) : strip (stripIndex)
{
    setText (text, juce::dontSendNotification);
    // The plain font stands in while no look and feel exists; withHeight then gives both the same
    // height.
    const juce::Font main = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetMainFont() : WidgetFonts::Plain (fontHeight);
    setFont (main.withHeight (fontHeight));
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, NormalColour());
    setBorderSize ({});
    // The strip takes the press: it selects the strip's drum.
    setInterceptsMouseClicks (false, false);
}

} // namespace NORVELL_VEXEL
