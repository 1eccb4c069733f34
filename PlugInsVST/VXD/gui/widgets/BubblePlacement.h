#pragma once

#include <juce_graphics/juce_graphics.h>

namespace NORVELL_VEXEL
{
/** Where a balloon goes beside its target: on the allowed side with the most
    room (above and below win ties over the sides, above over below and right
    over left), its arrow pointing at the target's middle. The bubble is the
    content plus 30 pixels each way, the arrow min (10, a third of either
    side) long; the body is the bubble without the arrow. */
class BubblePlacement
{
public:
    /** Allowed sides, as bits. */
    enum Side
    {
        above = 1,
        below = 2,
        left = 4,
        right = 8,
        anySide = 15,
        sides = left | right
    };

    /** Where the arrow is, and so on which side of the target the bubble sits. */
    enum ArrowSide
    {
        arrowOnTop = 0,    // below the target
        arrowOnLeft = 1,   // right of the target
        arrowAtBottom = 2, // above the target
        arrowOnRight = 3   // left of the target
    };

    static constexpr int margin = 30;
    static constexpr int maxArrow = 10;
    /** A target this much longer one way than the other is pointed at from that way. */
    static constexpr int roomToSpare = 20;

    struct Result
    {
        juce::Rectangle<int> bounds;  // the bubble, in the area's coordinates
        juce::Rectangle<int> body;    // the balloon body, in the bubble's
        int arrowSide = arrowOnTop;
        juce::Point<float> arrowTip;  // in the bubble's coordinates
    };

    /** The bubble for `target` inside `area`, for content of `contentSize`. */
    static Result Place (juce::Rectangle<int> target, juce::Rectangle<int> area, juce::Point<int> contentSize,
                         int allowedSides) noexcept;

    /** Where the content box of `contentSize` sits in the body: against the
        arrow's side, centred the other way. */
    static juce::Rectangle<int> ContentBox (const Result& placement, juce::Point<int> contentSize) noexcept;
};

} // namespace NORVELL_VEXEL
