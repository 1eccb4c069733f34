/*
 * Draws the credits into an off-screen picture and scrolls them by painting that picture at a
 * growing negative offset, beside a ring that swells and fades. A change of size rebuilds the
 * picture and heightLimit; becoming visible stamps startTime and starts the timer. Each tick
 * derives the offset from the time elapsed, not from a tick count, so late ticks make the motion
 * coarser but not slower.
 */
#include "CScrollableText.h"

#include "AboutText.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
int64_t SystemMilliseconds() { return (int64_t) juce::Time::getMillisecondCounter(); }

juce::Font MainFont (float height)
{
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
        return lookAndFeel->GetMainFont().withHeight (height);
    return juce::Font (height);
}
} // namespace

CScrollableText::CScrollableText() : now (SystemMilliseconds)
{
    setOpaque (false);
    const juce::Colour ringColour = VXDLookAndFeel::GetInstance() != nullptr ? VXDLookAndFeel::GetInstance()->GetHighlightColour()
                                                                             : juce::Colour (122, 172, 222);
    // Drawn at its full diameter, so paint() only ever shrinks it.
    ring = juce::Image (juce::Image::ARGB, (int) ringDiameter, (int) ringDiameter, true);
    juce::Graphics g (ring);
    g.setColour (ringColour);
    g.fillEllipse (ring.getBounds().toFloat());
}

CScrollableText::~CScrollableText() { stopTimer(); }

void CScrollableText::RenderCredits()
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    const juce::Font font = MainFont (fontHeight);
    const juce::StringArray lines = AboutText::CreditLines();
    for (int i = 0; i < lines.size(); ++i)
        text.append (lines[i] + (i + 1 < lines.size() ? "\n" : ""), font, juce::Colours::white.withAlpha (0.7f));
    layout.createLayout (text, (float) juce::jmax (1, getWidth()));

    const int layoutWidth = (int) std::ceil (layout.getWidth());
    const int layoutHeight = (int) std::ceil (layout.getHeight());
    // Leaves room for the text's shift to the right and down: at 500 x 232 the wrapped text is at
    // most 500 wide and starts at (300, 180), inside a picture up to 1000 wide. The minimum of 1
    // keeps the image valid while the component has no size.
    credits = juce::Image (juce::Image::ARGB, juce::jmax (1, getWidth() + layoutWidth), juce::jmax (1, getHeight() + layoutHeight), true);
    {
        juce::Graphics g (credits);
        layout.draw (g, juce::Rectangle<float> ((float) AboutText::creditsLeft, (float) AboutText::creditsTop,
                                                (float) layoutWidth, (float) layoutHeight));
    }
    scrollOffset = AboutText::creditsTop;
    // At this offset the last line has just left the top: a layout 400 high gives 580.
    heightLimit = layoutHeight + AboutText::creditsTop;
}

void CScrollableText::resized() { RenderCredits(); }

void CScrollableText::visibilityChanged()
{
    if (isVisible())
    {
        startTime = now();
        scrollOffset = getHeight();
        startTimer (tickMs);
    }
    else
    {
        stopTimer();
    }
}

void CScrollableText::Tick()
{
    const int64_t time = now();
    // A reading before startTime, as after the 32-bit counter wraps, keeps the last offset instead
    // of passing on a negative time.
    if (startTime <= time)
        scrollOffset = AboutText::ScrollOffset (getHeight(), time - startTime, heightLimit);
    pulse = AboutText::NextPulse (pulse);
    repaint();
}

void CScrollableText::paint (juce::Graphics& g)
{
    // The ring and the band are drawn from pictures made once: a frame makes no path or image.
    if (pulse > 0.0f && pulse <= 1.0f && ring.isValid())
    {
        // The ring grows as the pulse falls: 1 gives diameter 0, 0.5 gives 69.5 at opacity 0.1.
        // Half the diameter is taken off both coordinates, so the centre stays put.
        const float diameter = (1.0f - pulse) * ringDiameter;
        g.setOpacity (pulse * 0.2f);
        g.drawImageTransformed (ring, juce::AffineTransform::scale (diameter / (float) ring.getWidth())
                                          .translated ((float) (getWidth() - 141) - diameter / 2.0f, 132.0f - diameter / 2.0f));
    }
    if (credits.isValid())
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (AboutText::creditsLeft, 0, getWidth(), bandHeight);
        // The ring may have left a low opacity behind, which would dim the credits.
        g.setOpacity (1.0f);
        g.drawImageAt (credits, 0, -scrollOffset);
    }
}

void CScrollableText::mouseDown (const juce::MouseEvent& event)
{
    if (juce::Component* box = getParentComponent())
        box->mouseDown (event.getEventRelativeTo (box));
}

} // namespace NORVELL_VEXEL
