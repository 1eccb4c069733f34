/*
 * Shows a caller's text in a bubble, with one text object both measuring and drawing it.
 */
#include "NJBubbleStringComponent.h"

#include "BubblePlacement.h"

namespace NORVELL_VEXEL
{
NJBubbleStringComponent::NJBubbleStringComponent() { setAllowedPlacement (NORVELL_VEXEL::BubblePlacement::sides); }

void NJBubbleStringComponent::SetText (const juce::String& newText)
{
    // The tooltip text colour is looked up at each call, so a new text picks up the colour set at
    // that time.
    text.SetText (newText, findColour (juce::TooltipWindow::textColourId));
    repaint();
}

void NJBubbleStringComponent::getContentSize (int& width, int& height)
{
    const auto size = text.GetContentSize();
    width = size.x;
    height = size.y;
}

void NJBubbleStringComponent::paintContent (juce::Graphics& g, int width, int height) { text.Draw (g, width, height); }

} // namespace NORVELL_VEXEL
