/*
 * Picks the side of a target for a bubble and works out its geometry, keeping no state between
 * calls. Place measures the room on the four sides, lets the target's shape rule out one axis,
 * then fills a Result. ContentBox needs that Result and the same content size, and answers in the
 * bubble's own coordinates, as the body is.
 */
#include "BubblePlacement.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
BubblePlacement::Result BubblePlacement::Place (juce::Rectangle<int> target, juce::Rectangle<int> area,
                                                juce::Point<int> contentSize, int allowedSides) noexcept
{
    const int x = target.getX(), y = target.getY(), w = target.getWidth(), h = target.getHeight();
    const int W = contentSize.x + margin, H = contentSize.y + margin;
    // With a margin of 30 both thirds are at least 10 for any content size that is not negative,
    // so the arrow is then 10 long.
    const int arrow = std::min ({ maxArrow, W / 3, H / 3 });

    int spaceAbove = std::max (0, y - area.getY());
    int spaceBelow = std::max (0, area.getBottom() - (y + h));
    int spaceLeft = std::max (0, x - area.getX());
    int spaceRight = std::max (0, area.getRight() - (x + w));
    // Room was clamped to 0 or more above, so -1 ranks a side that is not allowed below an allowed
    // one with no room.
    if ((allowedSides & above) == 0) spaceAbove = -1;
    if ((allowedSides & below) == 0) spaceBelow = -1;
    if ((allowedSides & left) == 0) spaceLeft = -1;
    if ((allowedSides & right) == 0) spaceRight = -1;

    // A wide target is pointed at from above or below, a tall one from a side, when there is room.
    if (w > 2 * h && (spaceAbove > H + roomToSpare || spaceBelow > H + roomToSpare))
        spaceLeft = spaceRight = 0;
    else if (w < h / 2 && (spaceLeft > W + roomToSpare || spaceRight > W + roomToSpare))
        spaceAbove = spaceBelow = 0;

    Result r;
    int bubbleX, bubbleY;
    // For example, a 100 by 20 target at (50, 100) in a 400 by 300 area at the origin, with 60 by
    // 20 content and all sides allowed, gives W 90 and H 50. Room is 100 above, 180 below, 50 left
    // and 250 right. The target is wide and 100 exceeds 70, so the sides drop to 0 and below wins,
    // with bounds (55, 120, 90, 50).
    if (std::max (spaceAbove, spaceBelow) >= std::max (spaceLeft, spaceRight))
    {
        bubbleX = x + (w - W) / 2;
        r.arrowTip.x = (float) W / 2.0f;
        if (spaceAbove >= spaceBelow)
        {
            r.body = { 0, 0, W, H - arrow };
            r.arrowSide = arrowAtBottom;
            r.arrowTip.y = (float) (H - 2);
            bubbleY = y - H;
        }
        else
        {
            r.body = { 0, arrow, W, H - arrow };
            r.arrowSide = arrowOnTop;
            r.arrowTip.y = 2.0f;
            bubbleY = y + h;
        }
    }
    else
    {
        bubbleY = y + (h - H) / 2;
        r.arrowTip.y = (float) H / 2.0f;
        if (spaceLeft > spaceRight)
        {
            r.body = { 0, 0, W - arrow, H };
            r.arrowSide = arrowOnRight;
            r.arrowTip.x = (float) (W - 2);
            bubbleX = x - W;
        }
        else
        {
            r.body = { arrow, 0, W - arrow, H };
            r.arrowSide = arrowOnLeft;
            r.arrowTip.x = 2.0f;
            bubbleX = x + w;
        }
    }
    r.bounds = { bubbleX, bubbleY, W, H };
    return r;
}

// The body has 20 pixels to spare along the arrow's axis when the arrow is 10 long, all left on
// the side away from the target; the other axis has 30, split 15 and 15.
juce::Rectangle<int> BubblePlacement::ContentBox (const Result& p, juce::Point<int> contentSize) noexcept
{
    const int cw = contentSize.x, ch = contentSize.y;
    const auto& b = p.body;
    const int boxX = p.arrowSide == arrowOnRight  ? b.getX() + (b.getWidth() - cw)
                     : p.arrowSide == arrowOnLeft ? b.getX()
                                                  : b.getX() + (b.getWidth() - cw) / 2;
    const int boxY = p.arrowSide == arrowAtBottom ? b.getY() + (b.getHeight() - ch)
                     : p.arrowSide == arrowOnTop  ? b.getY()
                                                  : b.getY() + (b.getHeight() - ch) / 2;
    return { boxX, boxY, cw, ch };
}

} // namespace NORVELL_VEXEL
