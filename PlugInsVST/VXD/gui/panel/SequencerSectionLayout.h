#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where the sequencer section puts its controls on each model (0
    full-size, 1 small), at their pictures' own size; the small model's
    page lamps are 21 x 21. Positions no model has are (-1, -1). */
class SequencerSectionLayout
{
public:
    enum Control
    {
        pageBack,
        pageForward,
        accent,
        erase,
        loopSize,
        loopSwitch,
        loopPosition,
        copy,
        controlCount
    };
    static constexpr int lampCount = 4;
    static constexpr int lampSize = 21;

    static juce::Point<int> At (int model, Control control) noexcept
    {
        static constexpr int full[controlCount][2] = { { 0, 11 }, { 40, 11 }, { 0, 42 }, { 40, 42 }, { 90, 19 }, { 139, 35 }, { 178, 19 }, { -1, -1 } };
        static constexpr int small[controlCount][2] = { { 407, 41 }, { 456, 41 }, { 524, 37 }, { 309, 37 },
                                                        { 591, 6 },  { 652, 41 }, { 706, 6 },  { 309, 4 } };
        const auto& p = (model == 1 ? small : full)[control];
        return { p[0], p[1] };
    }
    static juce::Rectangle<int> Lamp (int lamp) noexcept { return { 398 + 28 * lamp, 21, lampSize, lampSize }; }

    SequencerSectionLayout() = delete;
};

} // namespace NORVELL_VEXEL
