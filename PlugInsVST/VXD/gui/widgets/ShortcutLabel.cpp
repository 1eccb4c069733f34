/*
 * Builds caption labels and colours them. CreateShortcutLabel takes the colour from the parent's
 * skin, and SetHighlighted can be called later to switch between the two caption colours.
 */
#include "ShortcutLabel.h"

#include "WidgetColours.h"
#include "WidgetFonts.h"

namespace NORVELL_VEXEL
{
ShortcutLabel::ShortcutLabel (const juce::String& text) : juce::Label (componentName, text)
{
    setFont (WidgetFonts::Bold (fontHeight).withExtraKerningFactor (kerning));
    setJustificationType (juce::Justification::centred);
    // This width is what the first layout centres with: over a control 40 wide, the caption starts
    // 80 to the left of it.
    setBounds (0, 0, initialWidth, initialHeight);
}

void ShortcutLabel::SetHighlighted (bool on, const juce::Component& colourSource)
{
    setColour (textColourId, WidgetColours::Find (colourSource, on ? WidgetColours::shortcutCaptionHighlightColourId
                                                                  : WidgetColours::shortcutCaptionColourId));
}

std::unique_ptr<ShortcutLabel> CreateShortcutLabel (const juce::String& text, juce::Component* parent)
{
    if (parent == nullptr)
        return nullptr;
    auto label = std::make_unique<ShortcutLabel> (text);
    // The parent is passed as colour source because the label is not its child yet.
    label->SetHighlighted (false, *parent);
    // Adding by reference leaves ownership with the returned pointer, so the caller must keep it
    // for the caption to stay.
    parent->addAndMakeVisible (*label);
    return label;
}

juce::Colour GetShortcutLabelColour() { return WidgetColours::ForSkin (0, WidgetColours::shortcutCaptionColourId); }
juce::Colour GetShortcutLabelHighlightColour()
{
    return WidgetColours::ForSkin (0, WidgetColours::shortcutCaptionHighlightColourId);
}

} // namespace NORVELL_VEXEL
