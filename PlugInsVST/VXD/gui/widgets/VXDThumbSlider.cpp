/*
 * Paints a fader as a single thumb picture, placed by the slider's value and swapped for the mouse
 * state.
 */
#include "VXDThumbSlider.h"

#include "KnobLaw.h"

namespace NORVELL_VEXEL
{
VXDThumbSlider::VXDThumbSlider (NJGuiInterface* gui, int parameterId, const juce::Image& down, const juce::Image& normal,
                                const juce::Image& over)
    : VXDKnob (gui, parameterId), thumbDown (down), thumbNormal (normal), thumbOver (over)
{
}

const juce::Image& VXDThumbSlider::GetShownThumb() const noexcept
{
    // Pressed is tested before hovered, since the mouse is usually still over the slider while
    // held.
    if (isMouseButtonDown())
        return thumbDown;
    return isMouseOver() ? thumbOver : thumbNormal;
}

int VXDThumbSlider::GetThumbTop()
{
    return KnobLaw::ThumbTop (getHeight(), valueToProportionOfLength (getValue()), GetShownThumb().getHeight());
}

void VXDThumbSlider::paint (juce::Graphics& g)
{
    // Image drawing uses the context's opacity, so it is set to full first.
    g.setOpacity (1.0f);
    g.drawImageAt (GetShownThumb(), 0, GetThumbTop());
    DrawLearnOutline (g);
}

} // namespace NORVELL_VEXEL
