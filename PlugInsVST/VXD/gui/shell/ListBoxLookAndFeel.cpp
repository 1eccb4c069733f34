/*
 * Draws list box scrollbars from pictures loaded once at construction. The same pictures also
 * supply the sizes reported to the toolkit, so the layout it computes matches what is painted.
 * Both drawing methods choose the picture for the mouse state through ByState.
 */
#include "ListBoxLookAndFeel.h"

#include "EmbeddedPictures.h"
#include "VXDLookAndFeel.h"

namespace NORVELL_VEXEL
{
namespace
{
using vexel_resources::LoosePicture;

juce::Image Picture (int set, LoosePicture inSet0)
{
    // The distance between the two track ids shifts any set 0 id to its set 1 partner, so both
    // groups must list their pictures in the same order. If the tracks were ids 10 and 20, id 13
    // would become 23. Any set other than 1 uses the set 0 pictures.
    constexpr int setLength = (int) LoosePicture::listSet1Track - (int) LoosePicture::listSet0Track;
    return EmbeddedPictures::Load ((LoosePicture) ((int) inSet0 + (set == 1 ? setLength : 0)));
}

const juce::Image& ByState (bool down, bool over, const juce::Image& pressed, const juce::Image& hovered,
                            const juce::Image& normal)
{
    // Pressed wins over hovered, as a pressed part usually has the mouse over it too.
    return down ? pressed : (over ? hovered : normal);
}
} // namespace

ListBoxLookAndFeel::ListBoxLookAndFeel (int pictureSet)
    : set (pictureSet),
      track (Picture (pictureSet, LoosePicture::listSet0Track)),
      endPressed (Picture (pictureSet, LoosePicture::listSet0EndPressed)),
      endNormal (Picture (pictureSet, LoosePicture::listSet0EndNormal)),
      endHovered (Picture (pictureSet, LoosePicture::listSet0EndHovered)),
      startPressed (Picture (pictureSet, LoosePicture::listSet0StartPressed)),
      startNormal (Picture (pictureSet, LoosePicture::listSet0StartNormal)),
      startHovered (Picture (pictureSet, LoosePicture::listSet0StartHovered)),
      thumbPressed (Picture (pictureSet, LoosePicture::listSet0ThumbPressed)),
      thumbNormal (Picture (pictureSet, LoosePicture::listSet0ThumbNormal)),
      thumbHovered (Picture (pictureSet, LoosePicture::listSet0ThumbHovered))
{
}

void ListBoxLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                              int buttonDirection, bool isScrollbarVertical, bool isMouseOverButton,
                                              bool isButtonDown)
{
    // The toolkit numbers directions 0 up, 1 right, 2 down and 3 left; the sideways ones have no
    // pictures and use the stock drawing.
    if (buttonDirection == 0)
        g.drawImageAt (ByState (isButtonDown, isMouseOverButton, startPressed, startHovered, startNormal), 0, 0);
    else if (buttonDirection == 2)
        g.drawImageAt (ByState (isButtonDown, isMouseOverButton, endPressed, endHovered, endNormal), 0, 0);
    else
        LookAndFeel_V2::drawScrollbarButton (g, bar, width, height, buttonDirection, isScrollbarVertical,
                                             isMouseOverButton, isButtonDown);
}

void ListBoxLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int, int, int, int, bool,
                                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    const int buttonSize = endNormal.getHeight();
    // Images are drawn with the context's current opacity, so it is reset before the track and
    // thumb.
    g.setOpacity (1.0f);
    // The track is stretched between the two buttons: with a bar 200 high and buttons of 15, it
    // starts at 15 and is 170 high.
    g.drawImage (track, 0, buttonSize, bar.getWidth(), bar.getHeight() - 2 * buttonSize, 0, 0, track.getWidth(),
                 track.getHeight());
    if (thumbSize <= 0)
        return; // the toolkit's way of saying there is no room for a thumb
    const juce::Image& thumb = ByState (isMouseDown, isMouseOver, thumbPressed, thumbHovered, thumbNormal);
    // The thumb picture keeps its own height whatever thumbSize is, so its position has to be
    // converted from the toolkit's thumb range.
    g.drawImageAt (thumb, 0,
                   VXDLookAndFeel::ThumbPicturePosition (thumbStartPosition, thumbSize, bar.getHeight(),
                                                         thumb.getHeight(), buttonSize));
}

int ListBoxLookAndFeel::getDefaultScrollbarWidth() { return track.getWidth(); }
int ListBoxLookAndFeel::getScrollbarButtonSize (juce::ScrollBar&) { return endNormal.getHeight(); }
int ListBoxLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar&) { return thumbNormal.getHeight(); }

} // namespace NORVELL_VEXEL
