/*
 * Keeps one text layout that both the measuring and the drawing use, so SetText must run before
 * the size is asked for.
 */
#include "BubbleText.h"

#include "WidgetFonts.h"

#include <cmath>

namespace NORVELL_VEXEL
{
void BubbleText::SetText (const juce::String& newText, juce::Colour colour)
{
    text = newText;
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, WidgetFonts::Plain (fontHeight), colour);
    layout.createLayout (attributed, wrapWidth);
}

juce::Point<int> BubbleText::GetContentSize() const noexcept
{
    // Rounds up before adding the extra, so a layout 100.2 wide gives 101 + 26 = 127 and the box
    // is never narrower than its text.
    return { (int) std::ceil (layout.getWidth()) + extraWidth, (int) std::ceil (layout.getHeight()) + extraHeight };
}

void BubbleText::Draw (juce::Graphics& g, int width, int height) const
{
    const float w = layout.getWidth(), h = layout.getHeight();
    layout.draw (g, { ((float) width - w) * 0.5f, ((float) height - h) * 0.5f, w, h });
}

} // namespace NORVELL_VEXEL
