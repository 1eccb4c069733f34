#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where a sequencer track row puts its parts, and which background it
    shows: collapsed 35 pixels high, expanded 155 with the lane editor. */
class TrackRowLayout
{
public:
    static constexpr int collapsedHeight = 35;
    static constexpr int expandedHeight = 155;
    static constexpr int backgroundX = 4;
    static constexpr int toolCount = 5;
    static constexpr int toolsPerLine = 3;

    static const juce::Rectangle<int> stepRow;
    static const juce::Point<int> soloButton, muteButton, expandButton;
    static const juce::Rectangle<int> numberLabel, nameLabel;
    static const juce::Point<int> allButton;
    static const juce::Rectangle<int> allLabel;
    static const juce::Point<int> laneEnableButton;
    static const juce::Rectangle<int> laneMenuButton;
    static const juce::Point<int> firstTool;

    /** The lane editor below the step row. */
    static juce::Rectangle<int> LaneEditor (int stepRowHeight) noexcept { return { 9, stepRowHeight + 2, 635, 114 }; }
    /** Tool i's top-left: Pen, Line, Eraser on the first line, Offset and Smart on the second. */
    static juce::Point<int> ToolPosition (int tool, int toolWidth, int toolHeight) noexcept;

    /** Expanded by the lane's display kind (3 and 4 share one), else selected, hovered or normal. */
    static vexel_resources::LoosePicture Background (bool expanded, int displayKind, bool selected, bool hovered) noexcept;

    TrackRowLayout() = delete;
};

} // namespace NORVELL_VEXEL
