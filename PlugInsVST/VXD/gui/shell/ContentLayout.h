#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the content component puts the controller panel, the two screens
    and their open/close buttons, and how tall it is, for a controller model
    and the screens that are showing. */
class ContentLayout
{
public:
    /** The lower screen overlaps the panel by this much; without it the panel sits this low. */
    static constexpr int lowerScreenOverlap = 8;
    static constexpr int panelTopWithoutLowerScreen = 2;
    static constexpr int upperScreenOverlap = 20;
    static constexpr int screenOverlapInHeight = 10;
    static constexpr int slideMs = 1000;

    struct Input
    {
        int model = 0;
        int panelHeight = 0;
        bool lowerVisible = false;
        int lowerHeight = 0;
        bool upperVisible = false;
        int upperHeight = 0;
    };

    /** The panel's top: under the lower screen when it shows. */
    static int PanelTop (const Input& in) noexcept
    {
        return in.lowerVisible ? in.lowerHeight - lowerScreenOverlap : panelTopWithoutLowerScreen;
    }
    static int LeftButtonX (int model) noexcept { return model == 1 ? 7 : 20; }
    static int RightButtonX (int model) noexcept { return model == 1 ? 860 : 847; }
    static int LowerButtonsY (const Input& in) noexcept { return PanelTop (in) + 10; }
    static int UpperButtonsY (const Input& in) noexcept { return PanelTop (in) + 510 + (in.model == 0 ? 103 : 0); }
    /** The upper screen's place while it shows and is not sliding. */
    static juce::Point<int> UpperScreenPosition (const Input& in) noexcept { return { 0, in.panelHeight + PanelTop (in) - upperScreenOverlap }; }
    /** The height after a rebuild of the panel: the panel and each visible screen less its overlap. */
    static int RebuiltHeight (const Input& in) noexcept
    {
        return in.panelHeight + (in.lowerVisible ? in.lowerHeight - screenOverlapInHeight : 0)
               + (in.upperVisible ? in.upperHeight - screenOverlapInHeight : 0);
    }

    ContentLayout() = delete;
};

} // namespace NORVELL_VEXEL
