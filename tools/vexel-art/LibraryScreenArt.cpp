/*
 * Paints the library screen's pictures in memory, from the two background halves to the kit icon.
 * The public test tells whether a picture falls in this file's range of the enumeration, and the
 * draw call turns a picture's place in that range into a drawing function, a state and, for keys,
 * a button or drum number. Each function makes its own image at the catalogue's size and returns
 * it, so nothing is shared between calls except the constant colours. The enumeration's order is
 * part of the contract: rows, keys and drum keys are found by arithmetic on it, not by name.
 */
#include "LibraryScreenArt.h"

#include "CaptionFonts.h"
#include "PanelPainter.h"

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using vexel_resources::LoosePicture;

const juce::Colour screenDeep (14, 22, 40);
const juce::Colour screenBlue (30, 44, 78);
const juce::Colour ink (191, 223, 255);
const juce::Colour highlight (122, 172, 222);
const juce::Colour orange (255, 153, 0);

/** A sunk well of the screen glass: darker floor, lit lower rim. */
void Well (juce::Graphics& g, R area, float corner = 4.0f)
{
    // The black base stays visible as a one-pixel rim, because the gradient floor drawn over it is
    // inset by one pixel with a corner radius one smaller to run parallel to it.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (area, corner);
    // Dark at the top and lighter at the bottom is what makes the area read as sunk; swapping the
    // two colours would make it look raised.
    g.setGradientFill (juce::ColourGradient (screenDeep.darker (0.4f), 0.0f, area.getY(), screenDeep.brighter (0.1f), 0.0f,
                                             area.getBottom(), false));
    g.fillRoundedRectangle (area.reduced (1.0f), corner - 1.0f);
    g.setColour (highlight.withAlpha (0.25f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

/** The screen glass of one half: a blue gradient with fine scan lines and a frame. */
juce::Image Half (int width, int height, bool upper)
{
    // No alpha channel is needed here, since the gradient fill covers every pixel.
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (screenBlue, 0.0f, 0.0f, screenDeep, 0.0f, area.getBottom(), false));
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.025f));
    // Every second row gets a very faint white line. The step of two leaves the gradient untouched
    // on odd rows.
    for (int y = 0; y < height; y += 2)
        g.drawHorizontalLine (y, 0.0f, area.getRight());
    g.setColour (highlight.withAlpha (0.35f));
    g.drawRoundedRectangle (area.reduced (1.5f), 6.0f, 1.0f);
    // The integer division comes before the cast, so the result is a whole pixel: a width of 740
    // gives 246, not 246.67, and the list well then starts at x 320.
    const float third = (float) (width / 3);
    if (upper)
    {
        // Only the middle well follows the width. The others stand at fixed coordinates, so a
        // change of the picture's size has to be checked against these numbers.
        Well (g, R (126.0f, 2.0f, 150.0f, 172.0f));          // author picture and project lines
        Well (g, R (third + 74.0f, 17.0f, 120.0f, 162.0f)); // bank and pattern edit lists
        Well (g, R (442.0f, 20.0f, 292.0f, 156.0f));         // the current kit
        PanelPainter::Caption (g, "CURRENT PROJECT", R (446.0f, 4.0f, 200.0f, 14.0f), CaptionFonts::Bold (9.0f),
                               highlight.withAlpha (0.8f), juce::Justification::centredLeft);
    }
    else
    {
        Well (g, R (118.0f, 23.0f, 210.0f, 160.0f));         // project list
        Well (g, R (third + 74.0f, 23.0f, 120.0f, 160.0f)); // bank and pattern lists
        Well (g, R (442.0f, 28.0f, 292.0f, 152.0f));         // the library kit
        Well (g, R (20.0f, 4.0f, 96.0f, 44.0f));             // source switches
        PanelPainter::Caption (g, "LIBRARY", R (446.0f, 10.0f, 200.0f, 14.0f), CaptionFonts::Bold (9.0f),
                               highlight.withAlpha (0.8f), juce::Justification::centredLeft);
    }
    return image;
}

/** A list row: glass strip, lit when current or selected. */
juce::Image Row (int width, int height, int state)
{
    // The alpha channel keeps the corners outside the rounded strip transparent.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // Half a pixel is left free above and below, so two rows stacked directly on each other show a
    // gap of one pixel.
    const R area = image.getBounds().toFloat().reduced (1.0f, 0.5f);
    // State 2 is the bright strip and state 1 the brown one; any other value falls through to the
    // plain blue. The same order of tests is used for the bottom colour, so both ends of the
    // gradient belong to one state.
    const juce::Colour top = state == 2 ? juce::Colour (172, 205, 238) : state == 1 ? juce::Colour (58, 52, 40) : juce::Colour (34, 48, 80);
    const juce::Colour bottom = state == 2 ? juce::Colour (110, 152, 196) : state == 1 ? juce::Colour (30, 26, 20) : juce::Colour (20, 30, 54);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, 3.0f);
    // State 1 is told apart by its orange border, state 2 by a nearly opaque blue one; the plain
    // row keeps only a trace of a border.
    g.setColour (state == 1 ? orange.withAlpha (0.7f) : highlight.withAlpha (state == 2 ? 0.9f : 0.18f));
    g.drawRoundedRectangle (area.reduced (0.5f), 3.0f, 1.0f);
    return image;
}

// A line that fades out towards both sides: the gradient runs along the width and is the same at
// every height.
juce::Image Separator (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    juce::ColourGradient fade (juce::Colours::white.withAlpha (0.0f), 0.0f, 0.0f, juce::Colours::white.withAlpha (0.0f), (float) width,
                               0.0f, false);
    // The middle stop carries the whole picture. Both ends are fully transparent, so without it
    // nothing would show.
    fade.addColour (0.5, juce::Colours::white);
    g.setGradientFill (fade);
    g.fillAll();
    return image;
}

/** A small lit dot: this pattern has been rendered to audio. */
juce::Image Mark (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    // The lamp is inset by one pixel on each side, which takes two off the size: a picture of 10
    // pixels holds a lamp of 8.
    PanelPainter::Led (g, R (1.0f, 1.0f, (float) size - 2.0f, (float) size - 2.0f), orange, orange.darker (0.7f), true);
    return image;
}

/** A rounded screen key with its caption; EXIT is orange. */
juce::Image Key (int width, int height, vexel_resources::LibraryButton button, int state)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    R area = image.getBounds().toFloat().reduced (1.0f);
    // A pressed key sits one pixel lower. The inset of one pixel made above is just enough room,
    // so the moved face ends exactly at the image's lower edge.
    if (state == 2)
        area.translate (0.0f, 1.0f);
    const bool exit = button == vexel_resources::LibraryButton::exit;
    const juce::Colour face = exit ? juce::Colour (196, 112, 20) : juce::Colour (44, 64, 104);
    // Hovering lightens the face and pressing darkens it; the gradient below is built from this
    // colour, so both of its ends move together.
    const juce::Colour lit = state == 1 ? face.brighter (0.35f) : state == 2 ? face.darker (0.25f) : face;
    // The shadow has to come before the face, which covers all of it except the part that sticks
    // out.
    PanelPainter::Shadow (g, area, 4.0f, 1.0f, 2.0f, 0.5f);
    g.setGradientFill (juce::ColourGradient (lit.brighter (0.25f), 0.0f, area.getY(), lit.darker (0.3f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (exit ? orange.brighter (0.3f) : highlight.withAlpha (state == 1 ? 0.95f : 0.6f));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    // The captions are looked up by the button's number, so the table must keep the order of the
    // LibraryButton enumeration.
    const juce::String caption = vexel_resources::libraryButtonCaptions[(int) button];
    // The width alone chooses the two-line form. A key narrower than 60 pixels gets the fixed
    // words below, whatever its caption in the table says.
    const bool small = width < 60;
    const juce::Colour text = exit ? juce::Colours::white : ink;
    if (small)
    {
        // CHANGE IMAGE on two lines.
        PanelPainter::Caption (g, "CHANGE", area.withTrimmedBottom (area.getHeight() * 0.5f).translated (0.0f, 2.0f),
                               CaptionFonts::Bold (7.5f), text);
        // Each word has one half of the key, and the two halves are moved two pixels towards each
        // other to close up the lines.
        PanelPainter::Caption (g, "IMAGE", area.withTrimmedTop (area.getHeight() * 0.5f).translated (0.0f, -2.0f),
                               CaptionFonts::Bold (7.5f), text);
    }
    else
        PanelPainter::Caption (g, caption, area.reduced (3.0f, 0.0f), CaptionFonts::Bold (9.0f), text, juce::Justification::centred, 0.7f);
    return image;
}

/** A round power switch: ring, and a lit arc with its stem when on. */
juce::Image Power (int size, bool on)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat().reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (60, 74, 104), 0.0f, 0.0f, juce::Colour (18, 24, 40), 0.0f, area.getBottom(), false));
    g.fillEllipse (area);
    g.setColour (highlight.withAlpha (0.6f));
    g.drawEllipse (area.reduced (0.5f), 1.0f);
    const juce::Colour sign = on ? orange : ink.withAlpha (0.45f);
    juce::Path arc;
    const auto c = area.getCentre();
    // Angles run clockwise from the top, so the arc leaves a gap of 0.6 radians on either side of
    // twelve o'clock, where the stem goes.
    arc.addCentredArc (c.x, c.y, 4.5f, 4.5f, 0.0f, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
    g.setColour (sign);
    g.strokePath (arc, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The stem runs from 6 pixels above the centre to 1 above it, so it passes through the gap and
    // rises 1.5 pixels beyond the arc's radius of 4.5.
    g.drawLine (c.x, c.y - 6.0f, c.x, c.y - 1.0f, 1.6f);
    if (on)
        PanelPainter::Glow (g, area, orange, 3.0f, 0.35f);
    return image;
}

/** A numbered drum key: a tab with the drum's number, lit orange when on. */
juce::Image DrumKey (int width, int height, int drum, int state)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat().reduced (1.0f, 0.5f);
    // State 2 is the switched-on key with an orange border and white number; state 1 only lightens
    // the blue face.
    const juce::Colour face = state == 2 ? juce::Colour (120, 72, 10) : state == 1 ? juce::Colour (56, 78, 122) : juce::Colour (32, 46, 78);
    g.setGradientFill (juce::ColourGradient (face.brighter (0.2f), 0.0f, area.getY(), face.darker (0.3f), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, 2.5f);
    g.setColour (state == 2 ? orange : highlight.withAlpha (0.5f));
    g.drawRoundedRectangle (area.reduced (0.5f), 2.5f, 1.0f);
    // Drums are counted from zero in the code and from one on the screen: drum 0 is captioned 1.
    PanelPainter::Caption (g, juce::String (drum + 1), area, CaptionFonts::Bold (9.0f), state == 2 ? juce::Colours::white : ink);
    return image;
}

/** The kit icon: a small drum kit (bass drum, two toms, a cymbal) on a lit plate. */
juce::Image KitIcon (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const R plate = image.getBounds().toFloat().reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (52, 76, 120), 0.0f, 0.0f, juce::Colour (20, 28, 50), 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (highlight.withAlpha (0.7f));
    g.drawRoundedRectangle (plate.reduced (0.5f), 4.0f, 1.0f);
    const juce::Colour shell (214, 74, 58), metal (222, 190, 96), skin (236, 232, 220);
    g.setColour (metal);
    // From here the icon is placed in absolute pixels and reaches x 28 and y 28. It does not scale
    // with the size: a smaller picture would cut it off, a larger one would leave it in the upper
    // left.
    g.fillEllipse (R (3.0f, 6.0f, 12.0f, 3.5f));
    g.drawLine (9.0f, 8.0f, 9.0f, 26.0f, 1.0f);
    g.setColour (shell);
    g.fillEllipse (R (10.0f, 14.0f, 14.0f, 14.0f));
    g.setColour (skin);
    g.fillEllipse (R (12.5f, 16.5f, 9.0f, 9.0f));
    g.setColour (shell.darker (0.2f));
    g.fillRoundedRectangle (R (11.0f, 8.0f, 8.0f, 5.0f), 1.5f);
    g.fillRoundedRectangle (R (20.0f, 9.0f, 8.0f, 5.0f), 1.5f);
    g.setColour (skin.withAlpha (0.8f));
    // These two lines lie on the upper edges of the toms, at the same x ranges as the shells drawn
    // above, and must move with them.
    g.drawHorizontalLine (8, 11.0f, 19.0f);
    g.drawHorizontalLine (9, 20.0f, 28.0f);
    return image;
}
} // namespace

// True for the whole run between the two named ends, both included. A picture added to the
// enumeration inside this run is claimed here and must then be handled by the draw call.
bool LibraryScreenArt::IsLibraryPicture (LoosePicture picture) noexcept
{
    return (int) picture >= (int) LoosePicture::libraryUpperBackground && (int) picture <= (int) LoosePicture::libraryKitIcon;
}

// Expects a picture that passes the range test above. Any other value that matches no case would
// still be drawn as a row, key or drum key.
juce::Image LibraryScreenArt::Draw (LoosePicture picture)
{
    using L = LoosePicture;
    const auto& spec = vexel_resources::GetLoosePictureSpec (picture);
    const int index = (int) picture;
    const int states = vexel_resources::libraryPictureStates;
    // The pictures with a name of their own have to leave first, because the range tests after the
    // switch check only an upper bound and would take some of them for rows or keys.
    switch (picture)
    {
        case L::libraryUpperBackground: return Half (spec.width, spec.height, true);
        case L::libraryLowerBackground: return Half (spec.width, spec.height, false);
        case L::librarySeparator: return Separator (spec.width, spec.height);
        case L::libraryPatternMark: return Mark (spec.width);
        case L::libraryPowerOff: return Power (spec.width, false);
        case L::libraryPowerOn: return Power (spec.width, true);
        case L::libraryKitIcon: return KitIcon (spec.width);
        default: break;
    }
    // Each row kind occupies one run of consecutive states, and only the state changes the
    // drawing. With three states, the fifth row picture has offset 4 and so state 1.
    if (index < (int) L::librarySeparator)
        return Row (spec.width, spec.height, (index - (int) L::libraryRowsFirst) % states);
    if (index < (int) L::libraryPowerOff)
    {
        // The quotient is the button and the remainder its state: with three states, offset 7 is
        // button 2 in state 1.
        const int i = index - (int) L::libraryButtonsFirst;
        return Key (spec.width, spec.height, (vexel_resources::LibraryButton) (i / states), i % states);
    }
    // What is left belongs to the drum keys, split the same way: with three states, offset 10 is
    // drum 3, captioned 4, in state 1.
    const int i = index - (int) L::libraryDrumKeysFirst;
    return DrumKey (spec.width, spec.height, i / states, i % states);
}

} // namespace vexel_tools
