#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** The editor's sizes and where its children go: the size for each
    controller model, the refusal editor of an instance past the fourth,
    the resize corner's limits, and the strip, viewport and corner bounds. */
class EditorSizeRules
{
public:
    static constexpr int width = 920;
    static constexpr int fullSizeHeight = 710;
    static constexpr int smallHeight = 604;
    static constexpr int refusalWidth = 300;
    static constexpr int refusalHeight = 200;
    static constexpr int toolbarHeight = 30;
    static constexpr int cornerSize = 15;
    static constexpr int scrollBarThickness = 18;
    static constexpr int fullSizeMinimumHeight = 600;
    static constexpr int smallMinimumHeight = 484;

    static juce::Rectangle<int> SizeFor (int model) noexcept
    {
        return { 0, 0, width, model == 1 ? smallHeight : fullSizeHeight };
    }

    struct Limits
    {
        int minimumWidth, minimumHeight, maximumWidth, maximumHeight;
    };

    /** The corner's limits: as wide as the viewport (two pixels narrower at
        least), at most as tall as the strip and the content together, and
        never less than the model's own size, at which the editor opens. */
    static Limits LimitsFor (int model, int viewportWidth, int contentHeight) noexcept
    {
        const int tallest = juce::jmax (contentHeight + toolbarHeight, SizeFor (model).getHeight());
        return { viewportWidth - 2, model == 1 ? smallMinimumHeight : fullSizeMinimumHeight, viewportWidth, tallest };
    }

    static juce::Rectangle<int> ToolbarBounds (int editorWidth) noexcept { return { 0, 0, editorWidth, toolbarHeight }; }
    static juce::Rectangle<int> ViewportBounds (int editorWidth, int editorHeight) noexcept
    {
        return { 0, toolbarHeight, editorWidth, editorHeight - toolbarHeight };
    }
    static juce::Rectangle<int> CornerBounds (int editorWidth, int editorHeight) noexcept
    {
        return { editorWidth - cornerSize, editorHeight - cornerSize, cornerSize, cornerSize };
    }

    EditorSizeRules() = delete;
};

} // namespace NORVELL_VEXEL
