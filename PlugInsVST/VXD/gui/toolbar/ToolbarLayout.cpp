/*
 * Scales progress to the name's width, so 0.5 of 168 gives 84 pixels; under one pixel nothing
 * shows.
 */
#include "ToolbarLayout.h"

namespace NORVELL_VEXEL
{
juce::Rectangle<int> ToolbarLayout::ProgressBar (juce::Rectangle<int> name, float progress) noexcept
{
    if (progress == -1.0f || progress >= 1.0f || (float) name.getWidth() * progress < 1.0f)
        return {};
    return { name.getX(), 10, (int) (progress * (float) name.getWidth()), 10 };
}

} // namespace NORVELL_VEXEL
