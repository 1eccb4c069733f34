/*
 * Keeps one table of screen colours and resolves colour ids through the component tree. ApplySkin
 * writes the table onto a component, and Find walks up from a view to the nearest component that
 * has the id, so children pick up what their panel was given. When no component has it, Find falls
 * back to the table itself.
 */
#include "ViewColours.h"

namespace NORVELL_VEXEL
{
namespace
{
struct Entry
{
    int id;
    juce::Colour colour;
};

const Entry screenSet[] = {
    { ViewColours::highlightColourId, juce::Colour (122, 172, 222) },
    { ViewColours::paleTextColourId, juce::Colour (191, 223, 255) },
    { ViewColours::accentColourId, juce::Colour (255, 153, 0) },
    { ViewColours::laneBarColourId, juce::Colour (154, 198, 227) },
    { ViewColours::beatLineColourId, juce::Colour (82, 124, 149) },
    { ViewColours::darkLabelColourId, juce::Colour (15, 29, 42) },
    { ViewColours::inkColourId, juce::Colours::black },
    { ViewColours::signAddColourId, juce::Colours::green },
    { ViewColours::signRefuseColourId, juce::Colours::red },
    { ViewColours::screenColourId, juce::Colour (6, 12, 18) },
};
} // namespace

juce::Colour ViewColours::ForSkin (int, int colourId) noexcept
{
    // Every skin's screen is the same glass; the table is kept per skin so a
    // skin of its own needs no change in the views.
    for (const Entry& entry : screenSet)
        if (entry.id == colourId)
            return entry.colour;
    // An id that is not in the table comes out fully transparent, so a fill with it leaves no
    // mark.
    return juce::Colours::transparentBlack;
}

void ViewColours::ApplySkin (juce::Component& component, int skin)
{
    for (const Entry& entry : screenSet)
        component.setColour (entry.id, ForSkin (skin, entry.id));
}

juce::Colour ViewColours::Find (const juce::Component& view, int colourId)
{
    for (const juce::Component* c = &view; c != nullptr; c = c->getParentComponent())
        if (c->isColourSpecified (colourId))
            return c->findColour (colourId);
    return ForSkin (0, colourId);
}

} // namespace NORVELL_VEXEL
