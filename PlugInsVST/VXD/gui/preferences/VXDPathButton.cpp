/*
 * Draws the folder button from its text and a cached triangle, both placed from the current size.
 */
#include "VXDPathButton.h"

#include "VXD/gui/shell/VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
VXDPathButton::VXDPathButton() : juce::Button ("lib_path") {}

void VXDPathButton::buttonStateChanged() { repaint(); }

void VXDPathButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    const juce::Colour dark = juce::Colour (orange).darker (0.5f);
    const float h = (float) getHeight();
    // The arrow's path is made when the height changes, not every frame.
    if (arrow.isEmpty() || arrow.getBounds().getCentreY() != h / 2.0f)
    {
        // At height 27 the corners lie at 10.5 and 16.5; their centre, 13.5, equals h / 2, so the
        // next paint keeps the path.
        arrow.clear();
        arrow.addTriangle (5.0f, h / 2.0f - 3.0f, 12.0f, h / 2.0f, 5.0f, h / 2.0f + 3.0f);
    }
    g.setColour (isMouseOver ? dark.brighter (0.5f) : dark);
    g.fillPath (arrow);
    g.setColour (juce::Colour (orange));
    if (VXDLookAndFeel* lookAndFeel = VXDLookAndFeel::GetInstance())
        g.setFont (lookAndFeel->GetMainFont());
    // Starts clear of the arrow, which ends at 12; long paths are squeezed to 70% before being
    // shortened.
    g.drawFittedText (getButtonText(), 25, 0, getWidth() - 25, getHeight(), juce::Justification::centredLeft, 1, 0.7f);
}

} // namespace NORVELL_VEXEL
