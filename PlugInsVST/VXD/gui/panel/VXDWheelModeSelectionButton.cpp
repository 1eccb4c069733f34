/*
 * Draws one wheel mode button from up to three pictures and leaves the choice of picture and the
 * click area to WheelModeButtonRules. Picture A also sets the size and the clickable shape, so
 * LoadPictures has to run before either is right.
 */
#include "VXDWheelModeSelectionButton.h"

#include "PanelPictures.h"

namespace NORVELL_VEXEL
{
VXDWheelModeSelectionButton::VXDWheelModeSelectionButton (NJGuiInterface* editor, int wheelMode, const juce::String& caption, bool smallModel)
    : juce::Button (caption), gui (editor), mode (wheelMode), small (smallModel)
{
    setClickingTogglesState (true);
    // In a radio group a click on the button already on leaves it on, so clicking cannot clear the
    // mode.
    setRadioGroupId (1);
    LoadPictures();
}

void VXDWheelModeSelectionButton::LoadPictures()
{
    const auto ids = WheelModeButtonRules::PicturesFor (mode);
    a = PanelPictures::Get (gui, ids.a);
    b = PanelPictures::Get (gui, ids.b);
    c = small ? PanelPictures::Get (gui, ids.c) : juce::Image();
    // If A cannot be loaded, the previous size stays.
    if (a.isValid())
        setSize (a.getWidth(), a.getHeight());
    repaint();
}

bool VXDWheelModeSelectionButton::hitTest (int x, int y)
{
    if (a.isValid() && x >= 0 && y >= 0 && x < a.getWidth() && y < a.getHeight()
        && WheelModeButtonRules::OpaqueEnough (a.getPixelAt (x, y).getAlpha(), small))
        return true;
    // With a width of 200 the ring covers points 90 to 100 pixels from the centre, even where A is
    // transparent.
    return ! small && WheelModeButtonRules::InFullSizeRing (x, y, getWidth());
}

void VXDWheelModeSelectionButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    using Shown = WheelModeButtonRules::Shown;
    const Shown shown = WheelModeButtonRules::ShownPicture (small, getToggleState(), over, down);
    // A full-size button neither on nor under the mouse has no picture and draws nothing.
    const juce::Image* picture = shown == Shown::a ? &a : shown == Shown::b ? &b : shown == Shown::c ? &c : nullptr;
    if (picture == nullptr || ! picture->isValid())
        return;
    g.setOpacity (1.0f);
    g.drawImage (*picture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace NORVELL_VEXEL
