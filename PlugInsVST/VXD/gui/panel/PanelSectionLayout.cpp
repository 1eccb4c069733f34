/*
 * Holds the panel's fixed section rectangles per model, with the full-size set used for any model
 * other than 1. Only the live pad's height and two section widths are computed, from PanelSize, so
 * a change of panel size moves those and leaves the other numbers as they are.
 */
#include "PanelSectionLayout.h"

namespace NORVELL_VEXEL
{
int PanelSectionLayout::LivePadHeight (int model) noexcept
{
    // An even fifth of the panel's height, less the frame's margin (the small one reaches lower).
    const int fifth = 2 * ((PanelSize (model).getHeight() / 5) / 2);
    // Full-size: 665 / 5 = 133, made even 132, less 20 is 112. Small: 559 / 5 = 111, made even
    // 110, plus 29 is 139.
    return model == 1 ? fifth + 29 : fifth - 20;
}

juce::Rectangle<int> PanelSectionLayout::Bounds (int model, Section section) noexcept
{
    const bool small = model == 1;
    const int width = PanelSize (model).getWidth();
    switch (section)
    {
        case instrumentSelect: return small ? juce::Rectangle<int> (0, 0, width, 800) : juce::Rectangle<int> (0, 267, width, 370);
        case patternRecall: return small ? juce::Rectangle<int> (732, 102, 275, 230) : juce::Rectangle<int> (586, 102, 275, 230);
        case screen: return small ? juce::Rectangle<int> (605, 30, 165, 65) : juce::Rectangle<int> (363, 194, 170, 41);
        // JUCE's isEmpty() is also true for these zero-width rectangles, so use Has, not
        // isEmpty(), to tell whether a model lacks a section.
        case jogWheel: return small ? juce::Rectangle<int> (631, 121, 0, 0) : juce::Rectangle<int> (687, 174, 0, 0);
        case instrumentEdit: return small ? juce::Rectangle<int>() : juce::Rectangle<int> (275, 267, 375, 70);
        case sequencer: return small ? juce::Rectangle<int> (0, 259, width - 80, 147) : juce::Rectangle<int> (360, 80, 260, 66);
        case stepStrip: return small ? juce::Rectangle<int> (56, 341, 900, 70) : juce::Rectangle<int> (80, 28, 650, 70);
        case smallStepModes: return small ? juce::Rectangle<int> (63, 271, 200, 75) : juce::Rectangle<int>();
        case mainSection: return small ? juce::Rectangle<int> (11, 0, 350, 120) : juce::Rectangle<int> (24, 87, 350, 62);
        case livePad: return small ? juce::Rectangle<int> (244, 100, 366, LivePadHeight (model)) : juce::Rectangle<int> (53, 161, 287, LivePadHeight (model));
        default: return {};
    }
}

} // namespace NORVELL_VEXEL
