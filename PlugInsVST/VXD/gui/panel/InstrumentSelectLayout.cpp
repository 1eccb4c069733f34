/*
 * Holds the fixed pixel positions of the instrument select section for two controller models. Each
 * function picks one of two sets of numbers, and those that take a column add a fixed pitch per
 * column, 98 pixels on model 1 and 96 otherwise. No state is kept and the column is not checked.
 */
#include "InstrumentSelectLayout.h"

#include <cmath>

namespace NORVELL_VEXEL
{
juce::Rectangle<int> InstrumentSelectLayout::Bounds (int model, Child child) noexcept
{
    // Any model other than 1 gets the full-size layout.
    const bool small = model == 1;
    switch (child)
    {
        case selectMode: return small ? juce::Rectangle<int> (48, 145, 0, 0) : juce::Rectangle<int> (88, 27, 47, 54);
        case padBank: return small ? juce::Rectangle<int> (113, 144, 0, 0) : juce::Rectangle<int> (140, 27, 47, 54);
        case muteMode: return small ? juce::Rectangle<int> (162, 144, 0, 0) : juce::Rectangle<int> (179, 27, 47, 54);
        case soloMode: return small ? juce::Rectangle<int> (211, 144, 0, 0) : juce::Rectangle<int> (218, 27, 47, 54);
        case knobGroup: return small ? juce::Rectangle<int> (775, 68, 100, 600) : juce::Rectangle<int> (0, 0, 835, 400);
        default: return {};
    }
}

juce::Point<int> InstrumentSelectLayout::PadAt (int model, int column) noexcept
{
    // Column 2 starts at x 259 on the small model and 262 on the full-size one. The name labels
    // use the same x, so a change here has to be made there too.
    return model == 1 ? juce::Point<int> (63 + 98 * column, 423) : juce::Point<int> (70 + 96 * column, 250);
}

juce::Rectangle<int> InstrumentSelectLayout::NameLabel (int model, int column, int padWidth) noexcept
{
    return model == 1 ? juce::Rectangle<int> (63 + 98 * column, 510, padWidth, 20)
                      : juce::Rectangle<int> (70 + 96 * column, 330, padWidth, 20);
}

juce::Rectangle<int> InstrumentSelectLayout::SecondLabel (int model, int column, int padWidth) noexcept
{
    return model == 1 ? juce::Rectangle<int> (63 + 98 * column, 524, padWidth, 10)
                      : juce::Rectangle<int> (70 + 96 * column, 345, padWidth, 10);
}

juce::Rectangle<int> InstrumentSelectLayout::SelectionLight (int model, int column) noexcept
{
    return model == 1 ? juce::Rectangle<int> (96 + 98 * column, 530, 0, 0) : juce::Rectangle<int> (143 + 96 * column, 85, 21, 21);
}

juce::Point<int> InstrumentSelectLayout::ClearCaption (int model, bool solo) noexcept
{
    if (model == 1)
        return solo ? juce::Point<int> (132, 191) : juce::Point<int> (80, 191);
    return solo ? juce::Point<int> (138, 15) : juce::Point<int> (99, 15);
}

int InstrumentSelectLayout::HoverColumn (float x) noexcept
{
    // Counts columns from x 66: x 155 gives 0.93, past 0.85, so column 0, while x 100 gives 0.35
    // and -1. There is no upper limit, so an x far to the right returns a column beyond the last
    // pad.
    const float c = (x - 66.0f) / 96.0f;
    if (c < 0.0f)
        return -1;
    const float whole = std::floor (c);
    return c - whole > 0.85f ? (int) whole : -1;
}

} // namespace NORVELL_VEXEL
