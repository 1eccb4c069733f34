/*
 * Chooses and paints a picture button's veil and corner brackets. For turns the three states into
 * a fill and a bracket flag, and Draw applies them. The bracket paths depend only on the size, so
 * a caller can make them once with MakeBrackets and pass them to Draw on each repaint.
 */
#include "PickerButtonLook.h"

#include <cmath>

namespace NORVELL_STUDIO
{
PickerButtonLook::Paint PickerButtonLook::For (bool on, bool over, bool down) noexcept
{
    // Pressed is tested before hover, so the brackets go away while the button is held, even with
    // the mouse still over it.
    if (down)
        return { juce::Colour (on ? onTouchedFill : downFill), false };
    if (over)
        return { juce::Colour (on ? onTouchedFill : overFill), true };
    return { on ? juce::Colour (onFill) : juce::Colours::transparentBlack, false };
}

std::array<juce::Path, 4> PickerButtonLook::MakeBrackets (int width, int height)
{
    const float w = (float) width, h = (float) height;
    const auto at = [] (float value) { return std::round (value); };
    // A 40 x 20 button gives nearX 12, farX 28, nearY 6 and farY 14.
    const float nearX = at (bracketReach * w), farX = at ((1.0f - bracketReach) * w);
    const float nearY = at (bracketReach * h), farY = at ((1.0f - bracketReach) * h);
    // The middle point of each row is the button's corner, so the two lines meet there.
    const juce::Point<float> points[4][3] = {
        { { nearX, 0.0f }, { 0.0f, 0.0f }, { 0.0f, nearY } },
        { { 0.0f, farY }, { 0.0f, h }, { nearX, h } },
        { { farX, 0.0f }, { w, 0.0f }, { w, nearY } },
        { { w, farY }, { w, h }, { farX, h } },
    };
    std::array<juce::Path, 4> brackets;
    for (size_t i = 0; i < brackets.size(); ++i)
    {
        brackets[i].startNewSubPath (points[i][0]);
        brackets[i].lineTo (points[i][1]);
        brackets[i].lineTo (points[i][2]);
    }
    return brackets;
}

void PickerButtonLook::Draw (juce::Graphics& g, int width, int height, const std::array<juce::Path, 4>& brackets, bool on,
                             bool over, bool down)
{
    const Paint paint = For (on, over, down);
    if (! paint.fill.isTransparent())
    {
        g.setColour (paint.fill);
        g.fillRect (0, 0, width, height);
    }
    if (! paint.brackets)
        return;
    // The mitred joint keeps the corner sharp. The stroke is centred on the path, so half its 3
    // pixels fall outside the area along the edges.
    const juce::PathStrokeType stroke (bracketWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (const auto& bracket : brackets)
    {
        // Filling the open path fills the triangle it spans.
        g.setColour (juce::Colour (bracketFill));
        g.fillPath (bracket);
        g.setColour (juce::Colour (bracketStroke));
        g.strokePath (bracket, stroke);
    }
}

} // namespace NORVELL_STUDIO
