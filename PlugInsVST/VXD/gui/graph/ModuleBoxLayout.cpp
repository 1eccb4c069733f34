/*
 * Works out box and pin geometry in pixels from text width and pin counts alone.
 */
#include "ModuleBoxLayout.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
juce::Point<int> ModuleBoxLayout::Size (int textWidth, int inputs, int outputs) noexcept
{
    // A name 80 wide with 4 inputs and 2 outputs gives 116 by 110, since 5 * 16 + 30 = 110.
    const int width = std::max (minWidth, std::min (textWidth + 4, maxWidth));
    int height = std::max (minHeight, (std::max (inputs, outputs) + 1) * (pinHeight + 4) + titleHeight);
    if (textWidth > maxWidth)
        height += longNameExtra;
    return { width, height };
}

juce::Rectangle<int> ModuleBoxLayout::PinBounds (int n, int count, bool input, int boxWidth, int boxHeight) noexcept
{
    // In that box, input 0 gets y = 16 - 6 + 30 = 40.
    const int y = (int) ((boxHeight - titleHeight) * (n + 1) / (double) (count + 1) - 6) + titleHeight;
    return { input ? 0 : boxWidth - pinWidth, y, pinWidth, pinHeight };
}

bool ModuleBoxLayout::HitsBody (int x, int y, int boxWidth, int boxHeight) noexcept
{
    return x >= 16 && x < boxWidth - 32 && y >= 3 && y < boxHeight - 6;
}

} // namespace NORVELL_VEXEL
