/*
 * Draws a bank key whose blink picture is laid over the normal switch drawing. Clicks count only
 * where the shown picture is opaque enough, so transparent corners do not take them.
 */
#include "VXDBankSelectButton.h"

#include "VXD/gui/views/common/ViewPictures.h"

namespace NORVELL_VEXEL
{
VXDBankSelectButton::VXDBankSelectButton (NJGuiInterface* gui, int b)
    : VXDSwitchButton (gui, noParameter, SelectKeyPictures::ForBank (b).states), bank (b), keyPictures (SelectKeyPictures::ForBank (b))
{
    setName (juce::String::charToString ((juce::juce_wchar) ('A' + b)));
    setRadioGroupId (radioGroup, juce::dontSendNotification);
    setTriggeredOnMouseDown (true);
}

void VXDBankSelectButton::SetBlink (bool on)
{
    // Repeated calls with the same state cause no repaint.
    if (blinking == on)
        return;
    blinking = on;
    repaint();
}

bool VXDBankSelectButton::hitTest (int x, int y)
{
    juce::Point<int> origin;
    // Tests the picture shown at the moment, so the clickable shape follows the key's state.
    return SelectKeyPictures::Hits (GetShownPicture (origin), x, y, getWidth(), getHeight());
}

void VXDBankSelectButton::paintOverChildren (juce::Graphics& g)
{
    if (blinking)
        ViewPictures::Draw (g, isOver() ? keyPictures.blinkHover : keyPictures.blink, getLocalBounds());
}

} // namespace NORVELL_VEXEL
