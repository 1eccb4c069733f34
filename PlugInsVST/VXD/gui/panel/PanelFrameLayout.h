#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the panel frame puts its own controls on each model (0 full-size,
    1 small): the About badge (narrower while the help overlay shows), the
    "?" help button and the two encoders (at a top-left, in their own size). */
class PanelFrameLayout
{
public:
    static juce::Rectangle<int> AboutButton (int model, bool helpShown) noexcept
    {
        if (model == 1)
            return { 387, 24, 145, 62 };
        return helpShown ? juce::Rectangle<int> (380, 246, 190, 35) : juce::Rectangle<int> (344, 246, 200, 37);
    }
    static juce::Rectangle<int> InfoButton (int model) noexcept
    {
        return model == 1 ? juce::Rectangle<int> (13, 40, 20, 20) : juce::Rectangle<int> (25, 40, 20, 20);
    }
    static juce::Point<int> ShuffleEncoder (int model) noexcept { return model == 1 ? juce::Point<int> (345, 37) : juce::Point<int> (721, 42); }
    static juce::Point<int> MainVolumeEncoder (int model) noexcept { return model == 1 ? juce::Point<int> (543, 37) : juce::Point<int> (776, 42); }
    /** A jog-wheel mode button's top-left (0 project, 1 kit, 2 instrument); the small ones lie on one another. */
    static juce::Point<int> WheelModeButton (int model, int mode) noexcept
    {
        if (model == 1)
            return { 610, 195 };
        return mode == 2 ? juce::Point<int> (671, 150) : juce::Point<int> (686, 172);
    }
    /** The help overlay swaps the controller picture for its captioned one. */
    static int PictureId (bool helpShown) noexcept { return helpShown ? 2 : 1; }

    PanelFrameLayout() = delete;
};

} // namespace NORVELL_VEXEL
