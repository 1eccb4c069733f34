/*
 * Holds the fixed pixel positions of a track row's parts and picks the row's background picture.
 * The two functions work from their arguments and these constants alone, so no state is kept
 * between calls.
 */
#include "TrackRowLayout.h"

namespace NORVELL_VEXEL
{
const juce::Rectangle<int> TrackRowLayout::stepRow (6, 4, 642, 34);
const juce::Point<int> TrackRowLayout::soloButton (649, 14);
const juce::Point<int> TrackRowLayout::muteButton (669, 14);
const juce::Point<int> TrackRowLayout::expandButton (698, 14);
const juce::Rectangle<int> TrackRowLayout::numberLabel (649, -3, 20, 11);
const juce::Rectangle<int> TrackRowLayout::nameLabel (669, -4, 50, 14);
const juce::Point<int> TrackRowLayout::allButton (649, 97);
const juce::Rectangle<int> TrackRowLayout::allLabel (669, 92, 50, 18);
const juce::Point<int> TrackRowLayout::laneEnableButton (649, 134);
const juce::Rectangle<int> TrackRowLayout::laneMenuButton (666, 132, 45, 15);
const juce::Point<int> TrackRowLayout::firstTool (649, 35);

juce::Point<int> TrackRowLayout::ToolPosition (int tool, int toolWidth, int toolHeight) noexcept
{
    const int line = tool / toolsPerLine;
    const int column = tool % toolsPerLine;
    return { firstTool.x + column * toolWidth, firstTool.y + line * toolHeight };
}

vexel_resources::LoosePicture TrackRowLayout::Background (bool expanded, int kind, bool selected, bool hovered) noexcept
{
    using L = vexel_resources::LoosePicture;
    // An expanded row looks the same whether selected or hovered; only the lane's kind counts.
    if (expanded)
    {
        switch (kind)
        {
            case 0: return L::seqTrackExpandedPitch;
            case 1: return L::seqTrackExpandedBipolar;
            case 2: return L::seqTrackExpandedCentred;
            default: return L::seqTrackExpandedBars;
        }
    }
    // Selection is tested before hover, so a selected row keeps its picture under the mouse.
    if (selected)
        return L::seqTrackCollapsedSelected;
    return hovered ? L::seqTrackCollapsedHovered : L::seqTrackCollapsed;
}

} // namespace NORVELL_VEXEL
