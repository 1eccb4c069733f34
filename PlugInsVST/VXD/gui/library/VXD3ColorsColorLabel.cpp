/*
 * Paints three texts side by side in one label, moving the left edge on by each text's measured
 * width.
 */
#include "VXD3ColorsColorLabel.h"

namespace NORVELL_VEXEL
{
VXD3ColorsColorLabel::VXD3ColorsColorLabel (const juce::String& name) : juce::Label (name, {})
{
    colours.fill (juce::Colour (122, 172, 222));
    // Clicks pass through to whatever lies beneath the label.
    setInterceptsMouseClicks (false, false);
}

void VXD3ColorsColorLabel::SetColours (juce::Colour first, juce::Colour second, juce::Colour third)
{
    colours = { first, second, third };
    repaint();
}

void VXD3ColorsColorLabel::SetTexts (const juce::String& first, const juce::String& second, const juce::String& third)
{
    // Equal texts return early, so a refresh without news costs no repaint.
    if (texts[0] == first && texts[1] == second && texts[2] == third)
        return;
    texts = { first, second, third };
    repaint();
}

void VXD3ColorsColorLabel::paint (juce::Graphics& g)
{
    const juce::Font font = getFont();
    g.setFont (font);
    const juce::BorderSize<int> border = getBorderSize();
    const int height = getHeight() - 2 * border.getTop();
    // A label 40 high with a font 13 high allows 3 lines; one lower than its font still gets 1.
    const int lines = juce::jmax (1, (int) ((float) getHeight() / font.getHeight()));
    int x = border.getLeft();
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const int width = font.getStringWidth (texts[i]);
        g.setColour (colours[i]);
        // The width stops at zero once earlier texts have used up the label.
        g.drawFittedText (texts[i], x, border.getTop(), juce::jmax (0, getWidth() - x), height, getJustificationType(), lines,
                          getMinimumHorizontalScale());
        x += width;
    }
}

} // namespace NORVELL_VEXEL
