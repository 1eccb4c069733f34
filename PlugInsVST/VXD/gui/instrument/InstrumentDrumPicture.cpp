/*
 * Draws a drum once into an image and uses it as a button that reacts on press and reports its
 * release. SetIcon redraws the image only when the type or opacity changes, and paintButton adds
 * the pressed or hover tint over it. A press goes first to the sound-designer menu; if the menu
 * takes it, both that press and its release are kept from the button.
 */
#include "InstrumentDrumPicture.h"

#include "InstrumentLook.h"

#include "VXD/commands/NJGuiMessageType.h"
#include "VXD/gui/shell/NJGuiInterface.h"
#include "VXD/gui/views/studio/DrumDesignerMenu.h"
#include "VXD/gui/views/studio/DrumIconLoader.h"
#include "VXD/storage/VXDPresetAttributes.h"

namespace NORVELL_VEXEL
{
InstrumentDrumPicture::InstrumentDrumPicture (NJGuiInterface* gui) : juce::Button ("Synth"), gui (gui)
{
    // The click fires on the press, so the instrument sounds at once instead of on release.
    setTriggeredOnMouseDown (true);
    setSize (pictureSize, pictureSize);
    Redraw();
}

void InstrumentDrumPicture::SetIcon (int type, float opacity)
{
    // The validity test lets a first call through even if type and opacity match the defaults.
    if (type == iconType && opacity == iconOpacity && picture.isValid())
        return;
    iconType = type;
    iconOpacity = opacity;
    Redraw();
}

void InstrumentDrumPicture::Redraw()
{
    picture = juce::Image (juce::Image::ARGB, pictureSize, pictureSize, true);
    juce::Graphics g (picture);
    // The 110 pixel picture leaves a hoop 102 pixels wide, and the head inside it is 88.
    const juce::Rectangle<float> area = picture.getBounds().toFloat().reduced (4.0f);
    // A drum seen from above: a metal hoop round a lit head.
    g.setGradientFill (juce::ColourGradient (juce::Colour (205, 212, 220), area.getX(), area.getY(), juce::Colour (70, 78, 90),
                                             area.getRight(), area.getBottom(), false));
    g.fillEllipse (area);
    const juce::Rectangle<float> head = area.reduced (7.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (250, 246, 236), head.getCentreX(), head.getY() + head.getHeight() * 0.3f,
                                             juce::Colour (196, 186, 168), head.getCentreX(), head.getBottom(), true));
    g.fillEllipse (head);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.drawEllipse (head, 1.0f);
    for (int lug = 0; lug < 8; ++lug)
    {
        const float angle = juce::MathConstants<float>::twoPi * (float) lug / 8.0f;
        // Angle 0 points up, as y grows downwards, and the eight lugs sit 45 degrees apart. Their
        // radius is 51 - 3.5 = 47.5, the middle of the hoop between radius 44 and 51.
        const juce::Point<float> at = area.getCentre() + juce::Point<float> (std::sin (angle), -std::cos (angle)) * (area.getWidth() * 0.5f - 3.5f);
        g.setColour (juce::Colour (40, 44, 50));
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (at));
    }
    g.setColour (InstrumentLook::orange.darker (0.4f));
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawFittedText (VXDPresetAttributes::GetDrumTypeName (iconType).toUpperCase(), head.toNearestInt().reduced (8), juce::Justification::centred,
                      2, 0.8f);
    // Applied after everything is drawn, so hoop, head, lugs and name fade together.
    if (iconOpacity < 1.0f)
        picture.multiplyAllAlphas (juce::jlimit (0.0f, 1.0f, iconOpacity));
    repaint();
}

void InstrumentDrumPicture::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.drawImage (picture, getLocalBounds().toFloat());
    if (down)
    {
        g.setColour (InstrumentLook::orange.withAlpha (0.25f));
        // The inset of 11 is the hoop's 4 plus the head's 7, so the tint covers just the head at
        // the picture's own size.
        g.fillEllipse (getLocalBounds().toFloat().reduced (11.0f));
    }
    else if (highlighted)
    {
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillEllipse (getLocalBounds().toFloat().reduced (4.0f));
    }
}

bool InstrumentDrumPicture::hitTest (int x, int y)
{
    // Only the drum takes clicks, not the corners round it.
    const juce::Point<float> centre = getLocalBounds().toFloat().getCentre();
    // At 110 by 110 the radius is 55, so a corner, about 78 from the centre, is missed.
    return juce::Point<float> ((float) x, (float) y).getDistanceFrom (centre) <= (float) juce::jmin (getWidth(), getHeight()) * 0.5f;
}

void InstrumentDrumPicture::mouseDown (const juce::MouseEvent& event)
{
    menuClick = DrumDesignerMenu::HandleClick (event, *this, gui, preset, drumIndex, DrumIconLoader::IconsFolder());
    if (menuClick)
        return;
    // Stored before the base call, because that call triggers the click and its listeners read the
    // press height.
    pressY = event.y;
    juce::Button::mouseDown (event);
}

void InstrumentDrumPicture::mouseUp (const juce::MouseEvent& event)
{
    if (menuClick)
    {
        // Cleared here so that the next ordinary release is handled again.
        menuClick = false;
        return;
    }
    juce::Button::mouseUp (event);
    auto message = std::make_unique<NJGuiMessage> (1, 0);
    message->SetInt (0, drumIndex);
    gui->SendGuiMessage (NJGuiMessageType::releasePad, std::move (message), true);
}

} // namespace NORVELL_VEXEL
