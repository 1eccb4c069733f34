/*
 * Draws a knob by copying one frame out of a vertical strip. The slider's value picks the frame,
 * and the strip's height divided by the frame count gives the frame's height.
 */
#include "NJBKnob.h"

#include "KnobLaw.h"
#include "WidgetColours.h"

namespace NORVELL_VEXEL
{
// A count below 1 becomes 1, so the frame height can be divided out.
NJBKnob::NJBKnob (NJGuiInterface* gui, int parameterId, const juce::Image& strip, int frames)
    : NJKnob (gui, parameterId), filmstrip (strip), frameCount (juce::jmax (1, frames))
{
    setSize (filmstrip.getWidth(), GetFrameHeight());
}

void NJBKnob::SetFilmstrip (const juce::Image& strip)
{
    // The frame count and the component's size stay as they were.
    filmstrip = strip;
    repaint();
}

int NJBKnob::GetShownFrame() const noexcept { return KnobLaw::FrameForValue (getValue(), getMaximum(), frameCount); }

void NJBKnob::paint (juce::Graphics& g)
{
    if (filmstrip.isValid())
    {
        const int frameHeight = GetFrameHeight();
        // With frames 40 pixels high, frame 3 starts at row 120.
        const int sourceY = GetShownFrame() * frameHeight;
        const int w = filmstrip.getWidth();
        const int x = (int) ((float) (getWidth() - w) * 0.5f);
        const int y = (int) ((float) (getHeight() - frameHeight) * 0.5f);
        g.setOpacity (1.0f);
        g.drawImage (filmstrip, x, y, w, frameHeight, 0, sourceY, w, frameHeight);
        if (isMouseOverOrDragging())
        {
            g.setColour (WidgetColours::Find (*this, WidgetColours::knobSheenColourId));
            // The last argument fills the frame's alpha shape with the current colour, so the
            // sheen keeps to the picture's outline.
            g.drawImage (filmstrip, x, y, w, frameHeight, 0, sourceY, w, frameHeight, true);
        }
    }
    DrawLearnOutline (g);
}

bool NJBKnob::hitTest (int x, int y)
{
    if (! filmstrip.isValid() || x < 0 || y < 0 || x >= filmstrip.getWidth() || y >= GetFrameHeight())
        return false;
    // Frame 0 is the mask at every position, so the clickable shape stays the same as the knob
    // turns.
    return filmstrip.getPixelAt (x, y).getAlpha() > hitAlpha;
}

} // namespace NORVELL_VEXEL
