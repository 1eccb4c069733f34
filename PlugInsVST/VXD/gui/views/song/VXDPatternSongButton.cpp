/*
 * Draws one bar of the chain from a few state flags and hands its mouse events on. An event over
 * the label goes to the button, and from there presses, drags, releases and double-clicks go to
 * the listener, converted to the receiver's coordinates at each step. Enter and exit stop at the
 * button, which uses them for its hover picture. The setters change a flag, then the label where
 * the flag affects it, and ask for a repaint.
 */
#include "VXDPatternSongButton.h"

#include "SongChainTexts.h"

#include "VXD/gui/views/common/ViewColours.h"
#include "VXD/gui/views/common/ViewPictures.h"
#include "VXD/gui/widgets/WidgetFonts.h"

namespace NORVELL_VEXEL
{
VXDPatternSongLabel::VXDPatternSongLabel (VXDPatternSongButton& button, int bar)
    : juce::Label ("PatternSong" + juce::String (bar)), owner (button)
{
    setFont (WidgetFonts::Plain (12.0f));
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, ViewColours::ForSkin (0, ViewColours::inkColourId));
    setBorderSize ({});
}

// The label lies over the button and would otherwise keep these events. Moving from the button
// onto its label makes the button get an exit, and the enter passed on here restores the hover
// state.
void VXDPatternSongLabel::mouseEnter (const juce::MouseEvent& e) { owner.mouseEnter (e.getEventRelativeTo (&owner)); }
void VXDPatternSongLabel::mouseExit (const juce::MouseEvent& e) { owner.mouseExit (e.getEventRelativeTo (&owner)); }
void VXDPatternSongLabel::mouseDown (const juce::MouseEvent& e) { owner.mouseDown (e.getEventRelativeTo (&owner)); }
void VXDPatternSongLabel::mouseDrag (const juce::MouseEvent& e) { owner.mouseDrag (e.getEventRelativeTo (&owner)); }
void VXDPatternSongLabel::mouseUp (const juce::MouseEvent& e) { owner.mouseUp (e.getEventRelativeTo (&owner)); }
void VXDPatternSongLabel::mouseDoubleClick (const juce::MouseEvent& e) { owner.mouseDoubleClick (e.getEventRelativeTo (&owner)); }

VXDPatternSongButton::VXDPatternSongButton (int b, VXDPatternSongButtonListener* l) : bar (b), listener (l), label (*this, b)
{
    using L = vexel_resources::LoosePicture;
    normalPicture = ViewPictures::Get (L::songBarNormal);
    litPicture = ViewPictures::Get (L::songBarLit);
    overPicture = ViewPictures::Get (L::songBarOver);
    placeholderPicture = ViewPictures::Get (L::songBarPlaceholder);
    addAndMakeVisible (label);
    // The picture fixes the button's size, and the chain view lays out its grid from that size.
    setSize (normalPicture.getWidth(), normalPicture.getHeight());
}

void VXDPatternSongButton::UpdateLabel()
{
    const juce::String text = (bank < 0 || placeholder) ? juce::String() : SongChainTexts::PatternName (bank * 16 + pattern);
    label.setText (text, juce::dontSendNotification);
}

void VXDPatternSongButton::SetPattern (int entry)
{
    // Entry 27 gives bank 1, pattern 11. Anything outside 0 to 63 makes the bar empty and leaves
    // pattern at its old value, so GetPatternIndex means something only while GetBank is not
    // negative.
    if (entry < 0 || entry >= 64)
        bank = -1;
    else
    {
        bank = entry / 16;
        pattern = entry % 16;
    }
    UpdateLabel();
    repaint();
}

void VXDPatternSongButton::SetLit (bool on)
{
    // The chain view sets this on all its bars whenever the playing bar changes; the check spares
    // the unchanged ones a repaint.
    if (lit == on)
        return;
    lit = on;
    UpdateLabel();
    repaint();
}

void VXDPatternSongButton::SetPlaceholder (bool on)
{
    if (placeholder == on)
        return;
    placeholder = on;
    UpdateLabel();
    repaint();
}

void VXDPatternSongButton::SetSelected (bool on)
{
    if (selected == on)
        return;
    selected = on;
    repaint();
}

void VXDPatternSongButton::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    repaint();
}

void VXDPatternSongButton::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    repaint();
}

void VXDPatternSongButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || listener == nullptr)
        return;
    pressed = true;
    listener->BarMouseDown (e.getEventRelativeTo (&listener->GetBarListenerComponent()));
}

void VXDPatternSongButton::mouseDrag (const juce::MouseEvent& e)
{
    if (listener != nullptr)
        listener->BarMouseDrag (e.getEventRelativeTo (&listener->GetBarListenerComponent()));
}

void VXDPatternSongButton::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    if (listener != nullptr)
        listener->BarMouseUp (e.getEventRelativeTo (&listener->GetBarListenerComponent()));
}

void VXDPatternSongButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (listener != nullptr)
        listener->BarMouseDoubleClick (e.getEventRelativeTo (&listener->GetBarListenerComponent()));
}

void VXDPatternSongButton::paint (juce::Graphics& g)
{
    // The order is the precedence: a placeholder hides every other state, and a playing bar looks
    // the same whether or not it is selected.
    const juce::Image& picture = placeholder ? placeholderPicture
                                 : lit       ? litPicture
                                 : selected  ? litPicture
                                 : mouseOver ? overPicture
                                             : normalPicture;
    // Selection has no picture of its own: it is the lit picture at half strength, which keeps it
    // apart from the playing bar.
    g.setOpacity (selected && ! lit ? 0.5f : 1.0f);
    ViewPictures::Draw (g, picture, getLocalBounds());
}

void VXDPatternSongButton::resized() { label.setBounds (0, -1, getWidth(), getHeight() - 2); }

} // namespace NORVELL_VEXEL
