/*
 * Resolves the colour a widget paints with from a skin number and a colour id. ApplySkin copies
 * one row of a constant table onto a component, and Find later walks up from a widget to the
 * nearest component that carries the id, so one call on a shared parent reaches the widgets below
 * it. If neither that path nor the look and feel sets the id, the first row answers.
 */
#include "WidgetColours.h"

namespace NORVELL_VEXEL
{
namespace
{
// The rows below fill these members by position, so a new order here needs the same order in each
// row.
struct SkinSet
{
    juce::Colour caption, highlight, sheen, muteSoloText, learnClose;
};

// The first skin keeps the editor's classic colours. The others follow their
// panels: the vintage panel is light, so its captions are dark.
const SkinSet skinSets[WidgetColours::skinCount] = {
    { juce::Colour (160, 218, 255), juce::Colour (255, 153, 0), juce::Colours::white.withAlpha (0.1f), juce::Colours::black,
      juce::Colour (100, 100, 100) },
    { juce::Colour (78, 46, 22), juce::Colour (168, 52, 26), juce::Colours::white.withAlpha (0.12f), juce::Colours::black,
      juce::Colour (100, 100, 100) },
    { juce::Colour (178, 190, 176), juce::Colour (150, 255, 60), juce::Colours::white.withAlpha (0.1f), juce::Colours::black,
      juce::Colour (100, 100, 100) },
    { juce::Colour (222, 232, 255), juce::Colour (0, 229, 255), juce::Colours::white.withAlpha (0.14f), juce::Colours::black,
      juce::Colour (100, 100, 100) },
};

// ApplySkin sets just the ids listed here. A new id also needs a case in ForSkin, or it comes out
// transparent black.
constexpr int allIds[] = { WidgetColours::shortcutCaptionColourId, WidgetColours::shortcutCaptionHighlightColourId,
                           WidgetColours::knobSheenColourId,       WidgetColours::muteSoloTextColourId,
                           WidgetColours::learnBubbleCloseColourId };
} // namespace

juce::Colour WidgetColours::ForSkin (int skin, int colourId) noexcept
{
    // A skin of -1 or 4 reads row 0, which keeps the index inside the table.
    const SkinSet& set = skinSets[(skin >= 0 && skin < skinCount) ? skin : 0];
    switch (colourId)
    {
        case shortcutCaptionColourId: return set.caption;
        case shortcutCaptionHighlightColourId: return set.highlight;
        case knobSheenColourId: return set.sheen;
        case muteSoloTextColourId: return set.muteSoloText;
        case learnBubbleCloseColourId: return set.learnClose;
        default: return juce::Colours::transparentBlack;
    }
}

void WidgetColours::ApplySkin (juce::Component& component, int skin)
{
    for (const int id : allIds)
        component.setColour (id, ForSkin (skin, id));
}

juce::Colour WidgetColours::Find (const juce::Component& widget, int colourId)
{
    // isColourSpecified is asked first because findColour on a component without the id would go
    // straight to the look and feel and pass over the parents.
    for (const juce::Component* c = &widget; c != nullptr; c = c->getParentComponent())
        if (c->isColourSpecified (colourId))
            return c->findColour (colourId);
    if (widget.getLookAndFeel().isColourSpecified (colourId))
        return widget.getLookAndFeel().findColour (colourId);
    return ForSkin (0, colourId);
}

} // namespace NORVELL_VEXEL
