/*
 * The credits are laid out and drawn into an off-screen picture whenever the size changes, and
 * each paint copies only a moving band of it. Becoming visible starts the scroll from the clock
 * and runs the timer; each tick goes through Advance, which moves the scroll state and asks for a
 * repaint. Painting reads the offset and pulse back from that state, so it never changes them.
 */
#include "CScrollableText.h"

namespace NORVELL_STUDIO
{
namespace
{
constexpr float textAlpha = 0.7f;
constexpr float pulseAlpha = 0.2f;
} // namespace

CScrollableText::CScrollableText (juce::StringArray creditLines, juce::Font textFont)
    : lines (std::move (creditLines)), font (textFont.withHeight (fontHeight))
{
    setInterceptsMouseClicks (true, false);
}

CScrollableText::~CScrollableText()
{
    stopTimer();
}

void CScrollableText::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    if (shouldBeVisible)
    {
        // A second call with true also lands here and begins the scroll again.
        scroll.Start (getHeight(), clock());
        startTimer (CreditScroll::tickMs);
    }
    else
    {
        stopTimer();
    }
}

void CScrollableText::resized()
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.append (lines.joinIntoString ("\n"), font, juce::Colours::white.withAlpha (textAlpha));
    juce::TextLayout layout;
    layout.createLayout (text, (float) juce::jmax (1, getWidth()));
    const int layoutWidth = (int) std::ceil (layout.getWidth());
    const int layoutHeight = (int) std::ceil (layout.getHeight());
    // The picture exceeds the text by the component's own size, which makes room for the empty
    // rows above the text: in a component 180 high, a layout of 100 rows drawn from row 180 ends
    // at 280, the picture's height.
    rendered = juce::Image (juce::Image::ARGB, juce::jmax (1, getWidth() + layoutWidth), juce::jmax (1, getHeight() + layoutHeight), true);
    {
        juce::Graphics g (rendered);
        layout.draw (g, juce::Rectangle<float> ((float) textX, (float) textY, (float) layoutWidth + 1.0f, (float) layoutHeight + 1.0f));
    }
    scroll.SetLayoutHeight (layoutHeight);
}

void CScrollableText::paint (juce::Graphics& g)
{
    const float pulse = scroll.GetPulse();
    if (pulse > 0.0f && pulse <= 1.0f)
    {
        // The light grows as it fades: a pulse of 0.5 gives a circle 69.5 pixels wide at alpha
        // 0.1.
        const float diameter = (1.0f - pulse) * (float) pulseDiameter;
        g.setColour (juce::Colours::white.withAlpha (pulseAlpha * pulse));
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre ({ (float) (getWidth() - pulseRight), (float) pulseY }));
    }
    if (rendered.isValid() && getWidth() > textX)
    {
        // Only the part of the band that lies inside the picture, drawn unscaled.
        const int width = getWidth() - textX;
        const int offset = scroll.GetOffset();
        // Near the picture's end the band gets shorter: of 280 rows at offset 200, only 80 are
        // left to draw.
        const int height = juce::jmin (CreditScroll::bandHeight, rendered.getHeight() - offset);
        if (offset >= 0 && height > 0)
            g.drawImage (rendered, textX, 0, width, height, textX, offset, width, height);
    }
}

void CScrollableText::mouseDown (const juce::MouseEvent& event)
{
    // A click on the credits closes the about box as a click beside them does.
    if (auto* parent = getParentComponent())
        parent->mouseDown (event.getEventRelativeTo (parent));
}

void CScrollableText::Advance (uint32_t nowMs)
{
    scroll.Tick (nowMs);
    repaint();
}

void CScrollableText::timerCallback()
{
    Advance (clock());
}

} // namespace NORVELL_STUDIO
