#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the toolbar's children lie (the toolbar is 900 x 50 then); a child
    given by its corner keeps its picture's size. With the instance's own
    transport the screen buttons move right to make room for the tempo. */
class ToolbarLayout
{
public:
    static constexpr int width = 900;
    static constexpr int height = 50;
    static constexpr int ownTransportShift = 54;
    /** The sync mode in which the instance runs its own transport. */
    static constexpr int ownTransportMode = 1;

    static bool HasOwnTransport (float syncMode) noexcept { return (int) syncMode == ownTransportMode; }

    static juce::Point<int> LoadButton() noexcept { return { 1, -2 }; }
    static juce::Point<int> SaveButton() noexcept { return { 47, -2 }; }
    static juce::Rectangle<int> ProjectName() noexcept { return { 107, 2, 168, 20 }; }
    static juce::Rectangle<int> ClickComp() noexcept { return { 281, 0, 100, 50 }; }
    static juce::Rectangle<int> TempoLabel() noexcept { return { 371, 2, 41, 20 }; }
    /** Top (0), Center (1) and Bottom (2). */
    static juce::Point<int> ScreenButton (int index, bool ownTransport) noexcept
    {
        return { 365 + 46 * index + (ownTransport ? ownTransportShift : 0), -2 };
    }
    static juce::Rectangle<int> HostComp() noexcept { return { 510, 0, 95, 50 }; }
    static juce::Point<int> ConnectButton() noexcept { return { 611, -2 }; }
    static juce::Rectangle<int> CpuGauge() noexcept { return { 650, 7, 100, 15 }; }
    static juce::Rectangle<int> MonitorIn() noexcept { return { 675, 7, 5, 5 }; }
    static juce::Rectangle<int> MonitorOut() noexcept { return { 675, 18, 5, 5 }; }
    static juce::Rectangle<int> MeterLeft() noexcept { return { 706, 7, 147, 6 }; }
    static juce::Rectangle<int> MeterRight() noexcept { return { 706, 16, 147, 6 }; }
    static juce::Rectangle<int> LimiterComp (int toolbarWidth) noexcept { return { toolbarWidth - 45, 0, 41, 50 }; }
    static juce::Rectangle<int> SaveAsPanel() noexcept { return { 20, 25, 180, 140 }; }

    /** The progress bar under the project name, or an empty rectangle when none shows. */
    static juce::Rectangle<int> ProgressBar (juce::Rectangle<int> projectName, float progress) noexcept;

    ToolbarLayout() = delete;
};

} // namespace NORVELL_VEXEL
