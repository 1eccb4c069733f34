/*
 * Draws text buttons as outlined shapes that join up with connected neighbours.
 * drawButtonBackground reads the connected sides, insets the area to suit, and fills and strokes
 * the one path that CreateRoundedButtonPath builds; drawButtonText draws the caption separately.
 * Apart from the combo-box colours set at construction, the colours are looked up on the button
 * being drawn.
 */
#include "NLookAndFeel.h"

namespace NORVELL_MINI
{
NLookAndFeel::NLookAndFeel()
{
    setColour (juce::ComboBox::outlineColourId, juce::Colour (comboOutline));
    setColour (juce::ComboBox::buttonColourId, juce::Colour (comboButton));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (comboArrow));
}

// Walks clockwise from the top left, adding an arc or a square corner at each turn. With only the
// right side connected, both right corners are square and both left ones curved.
juce::Path NLookAndFeel::CreateRoundedButtonPath (juce::Rectangle<float> area, float corner, bool left, bool right, bool top,
                                                  bool bottom)
{
    const float x = area.getX(), y = area.getY(), r = area.getRight(), b = area.getBottom();
    const bool curveTopLeft = ! (left || top), curveTopRight = ! (right || top);
    const bool curveBottomRight = ! (right || bottom), curveBottomLeft = ! (left || bottom);
    juce::Path path;
    // Starts past the top-left curve, exactly where the last arc ends, so the path closes without
    // an extra edge.
    path.startNewSubPath (x + (curveTopLeft ? corner : 0.0f), y);
    if (curveTopRight)
    {
        path.lineTo (r - corner, y);
        // Arc angles run clockwise from twelve o'clock, so this corner spans 0 to a quarter turn
        // and each later one begins where the previous ended.
        path.addCentredArc (r - corner, y + corner, corner, corner, 0.0f, 0.0f, juce::MathConstants<float>::halfPi);
    }
    else
        path.lineTo (r, y);
    if (curveBottomRight)
    {
        path.lineTo (r, b - corner);
        path.addCentredArc (r - corner, b - corner, corner, corner, 0.0f, juce::MathConstants<float>::halfPi, juce::MathConstants<float>::pi);
    }
    else
        path.lineTo (r, b);
    if (curveBottomLeft)
    {
        path.lineTo (x + corner, b);
        path.addCentredArc (x + corner, b - corner, corner, corner, 0.0f, juce::MathConstants<float>::pi,
                            juce::MathConstants<float>::pi * 1.5f);
    }
    else
        path.lineTo (x, b);
    if (curveTopLeft)
    {
        path.lineTo (x, y + corner);
        path.addCentredArc (x + corner, y + corner, corner, corner, 0.0f, juce::MathConstants<float>::pi * 1.5f,
                            juce::MathConstants<float>::twoPi);
    }
    else
        path.lineTo (x, y);
    path.closeSubPath();
    return path;
}

juce::Colour NLookAndFeel::FillColour (juce::Colour colour, bool isMouseOverButton)
{
    if (! isMouseOverButton)
        return colour;
    colour = colour.getBrightness() > 0.5f ? colour.darker (0.1f) : colour.brighter (0.3f);
    const float alpha = colour.getFloatAlpha();
    // Moving alpha towards the middle keeps it within 0.2 to 0.8: opaque drops to 0.8, and a fully
    // transparent fill rises to 0.2 and so becomes visible under the mouse.
    return colour.withAlpha (alpha > 0.5f ? alpha - 0.2f : alpha + 0.2f);
}

void NLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isMouseOverButton, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The smaller side sets the radius, so a 100 by 20 button gets corners of 6.
    const float corner = juce::jmin (0.3f * w, 0.3f * h);
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    // Half a pixel centres the one-pixel stroke on the pixel grid at free sides. Joined sides use
    // 0.1 so that neighbours nearly touch: 100 wide and joined on the right leaves 99.4.
    const float indentLeft = left ? 0.1f : 0.5f, indentRight = right ? 0.1f : 0.5f;
    const float indentTop = top ? 0.1f : 0.5f, indentBottom = bottom ? 0.1f : 0.5f;
    const juce::Rectangle<float> area (indentLeft, indentTop, w - indentLeft - indentRight, h - indentTop - indentBottom);
    const juce::Path outline = CreateRoundedButtonPath (area, corner, left, right, top, bottom);
    // The "on" colour is used whatever the toggle state; only the mouse being over the button
    // alters the fill.
    g.setColour (FillColour (button.findColour (juce::TextButton::buttonOnColourId), isMouseOverButton));
    g.fillPath (outline);
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void NLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    juce::Font font = getTextButtonFont (button, button.getHeight());
    font.setBold (true);
    g.setFont (font);
    juce::Colour colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);
    // The vertical indent is 30% of the height but at most 4: a height of 10 gives 3, a height of
    // 40 gives 4.
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int sideIndent = juce::roundToInt (font.getHeight() * 0.6f) / 2;
    // Long captions may wrap to two lines and be squeezed to 70% of their width.
    g.drawFittedText (button.getButtonText(), sideIndent, yIndent, button.getWidth() - sideIndent * 2, button.getHeight() - yIndent * 2,
                      juce::Justification::centred, 2, 0.7f);
}

} // namespace NORVELL_MINI
