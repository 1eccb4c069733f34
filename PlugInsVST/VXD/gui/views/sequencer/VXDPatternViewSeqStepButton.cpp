/*
 * Draws one step button by reducing its state to a single picture and adding the beat dot on top.
 * ShownPicture reads the state afresh at each paint, so a state change needs no more than a
 * repaint to show.
 */
#include "VXDPatternViewSeqStepButton.h"

#include "VXD/gui/views/common/ViewPictures.h"

#include "VXD/gui/views/common/ViewColours.h"

namespace NORVELL_VEXEL
{
VXDPatternViewSeqStepButton::VXDPatternViewSeqStepButton (NJGuiInterface* g, int i) : VXDStepSeqButton (g, i) {}

bool VXDPatternViewSeqStepButton::SetAccentMode (bool on)
{
    if (accentMode == on)
        return false;
    accentMode = on;
    repaint();
    return true;
}

vexel_resources::LoosePicture VXDPatternViewSeqStepButton::ShownPicture() const noexcept
{
    using L = vexel_resources::LoosePicture;
    // The order of the tests sets the priority: disabled hides lit, lit hides hover, and the play
    // position hides hover on an unlit step.
    if (! isEnabled())
        return L::seqStepDisabled;
    if (IsLit())
        return accentMode != IsHighlighted() ? L::seqStepOnAlternate : L::seqStepOn;
    if (IsHighlighted())
        return L::seqStepOffHighlighted;
    return IsHovered() ? L::seqStepOffHovered : L::seqStepOff;
}

void VXDPatternViewSeqStepButton::paint (juce::Graphics& g)
{
    g.drawImageAt (ViewPictures::Get (ShownPicture()), 0, pictureY);
    if (! HasBeatMarker())
        return;
    // A 5 x 5 dot, laid as rows so the paint makes no path.
    g.setColour (ViewColours::Find (*this, ViewColours::paleTextColourId));
    // Centres the dot: a width of 40 gives x = 18, so its widest rows cover pixels 18 to 22.
    const int x = (int) ((float) getWidth() * 0.5f - 2.0f), y = 1;
    g.fillRect (x + 1, y, 3, 1);
    g.fillRect (x, y + 1, 5, 3);
    g.fillRect (x + 1, y + 4, 3, 1);
}

} // namespace NORVELL_VEXEL
