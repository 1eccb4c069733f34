/*
 * Draws the studio program's pictures in code: its window background, buttons, tabs, value rows,
 * knob strip and about picture. The two Draw overloads at the end map a picture's enum value to
 * the function that paints it, and the controller picture is passed on to StudioControllerArt.
 * Painters here take the image size from the picture's spec, but many positions inside are fixed
 * pixels, so a changed spec size usually means moving those too. Later strokes cover earlier ones,
 * so each painter works from the back to the front.
 */
#include "StudioArt.h"

#include "CaptionFonts.h"
#include "KeyPainter.h"
#include "KnobPainter.h"
#include "PanelPainter.h"
#include "SkinPalette.h"
#include "StudioControllerArt.h"

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using vexel_studio_resources::CommonPicture;
using vexel_studio_resources::StudioPicture;

// The programs' chrome: a deep blue-grey desk, pale blue rows and orange values.
const juce::Colour deskTop (30, 37, 46);
const juce::Colour deskBottom (13, 16, 21);
const juce::Colour rowBlue (122, 172, 222);
const juce::Colour titleBlue (178, 203, 223);
const juce::Colour valueOrange (201, 135, 54);

// The last argument clears the image to transparent, which the button margins and the cut corners
// of tabs and rows rely on, since nothing paints them afterwards.
juce::Image Blank (const vexel_studio_resources::PictureSpec& spec)
{
    return juce::Image (juce::Image::ARGB, spec.width, spec.height, true);
}

// Paints the shared backdrop: a vertical gradient with a faint brushed texture over it. The
// texture's size and position are cut to whole pixels, so the area should have whole coordinates,
// as both callers' areas do. It advances the caller's random generator.
void Desk (juce::Graphics& g, R area, juce::Random& random)
{
    juce::ColourGradient shade (deskTop, 0.0f, area.getY(), deskBottom, 0.0f, area.getBottom(), false);
    g.setGradientFill (shade);
    g.fillRect (area);
    const juce::Image grain = PanelPainter::MakeSurface ((int) area.getWidth(), (int) area.getHeight(),
                                                         juce::Colour (40, 46, 56), SkinPalette::Surface::brushed, 0.5f, random);
    // An image is drawn at the current opacity, so 0.18 lets the gradient show through the grain.
    // It goes back to 1 afterwards, or images the caller draws next could come out faded.
    g.setOpacity (0.18f);
    g.drawImageAt (grain, (int) area.getX(), (int) area.getY());
    g.setOpacity (1.0f);
}

juce::Image Background()
{
    auto image = Blank (GetStudioPictureSpec (StudioPicture::background));
    juce::Graphics g (image);
    // The fixed seed starts the same number sequence on every run, so the desk's grain does not
    // depend on when the tool is run.
    juce::Random random (0xbac0);
    const float w = (float) image.getWidth();
    const float h = (float) image.getHeight();
    Desk (g, R (0.0f, 0.0f, w, h), random);

    // The title band.
    const R band (0.0f, 0.0f, w, 44.0f);
    juce::ColourGradient bandShade (juce::Colour (44, 54, 67), 0.0f, 0.0f, juce::Colour (26, 32, 40), 0.0f, band.getBottom(), false);
    g.setGradientFill (bandShade);
    g.fillRect (band);
    g.setColour (rowBlue.withAlpha (0.45f));
    // The band is 44 high, so this pale line takes its last row, 43, and the dark line below takes
    // row 44, the first row of the desk. Together they read as a raised edge.
    g.drawHorizontalLine ((int) band.getBottom() - 1, 0.0f, w);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawHorizontalLine ((int) band.getBottom(), 0.0f, w);
    PanelPainter::BrandMark (g, R (22.0f, 9.0f, 120.0f, 26.0f), titleBlue, valueOrange, false);
    g.setFont (CaptionFonts::Legend (13.0f));
    g.setColour (titleBlue.withAlpha (0.9f));
    g.drawText ("CONTROLLER STUDIO", R (148.0f, 12.0f, 220.0f, 20.0f), juce::Justification::centredLeft);
    g.setFont (CaptionFonts::Plain (10.0f));
    g.setColour (titleBlue.withAlpha (0.55f));
    g.drawText ("MIDI control templates  /  pad calibration  /  firmware", R (w - 360.0f, 12.0f, 340.0f, 20.0f),
                juce::Justification::centredRight);

    // The controller lies on the desk at (110, 55), the editors sit in a bay under it.
    PanelPainter::Shadow (g, R (110.0f, 55.0f, 600.0f, 458.0f), 14.0f, 6.0f, 10.0f, 0.7f);
    // The controller's area ends at y = 55 + 458 = 513, which leaves 6 pixels above the bay. The
    // bay spans x = 84 to 736 and ends at y = 636; the hint text and the closing line below use
    // the same left and right edges, so they have to move with it.
    const R bay (84.0f, 519.0f, 652.0f, 117.0f);
    PanelPainter::Recess (g, bay, 6.0f, juce::Colour (17, 24, 33), rowBlue.withAlpha (0.25f), 3.0f);
    g.setColour (rowBlue.withAlpha (0.12f));
    g.drawRoundedRectangle (bay.reduced (2.5f), 5.0f, 1.0f);
    // The screws sit on the desk outside the bay, 24 pixels left of its edge at 84 and 23 right of
    // its edge at 736.
    for (const float x : { 60.0f, 759.0f })
        PanelPainter::Screw (g, { x, bay.getCentreY() }, 4.0f, SkinPalette::ForSkin (0), x * 0.01f);

    g.setFont (CaptionFonts::Plain (10.5f));
    g.setColour (titleBlue.withAlpha (0.6f));
    g.drawText ("Click a control on the picture, or move it on the controller, to edit the MIDI message it sends.",
                R (84.0f, 646.0f, 652.0f, 16.0f), juce::Justification::centred);
    g.setColour (rowBlue.withAlpha (0.2f));
    g.drawHorizontalLine (672, 84.0f, 736.0f);
    return image;
}

/** The text button skin: a cap inside transparent margins, sliced by the look
    and feel into its 10-pixel ends and a 2-pixel middle column. */
juce::Image Button (StudioPicture which)
{
    auto image = Blank (GetStudioPictureSpec (which));
    juce::Graphics g (image);
    const bool over = which == StudioPicture::buttonOver;
    const bool down = which == StudioPicture::buttonDown;
    // Leaves 3 pixels free at the left, top and right and 4 at the bottom, room for the shadow and
    // for the pressed cap to move down by one. The corners end 3 + 4 = 7 pixels in, inside the
    // 10-pixel ends, so the middle column holds no part of a curve.
    R cap (3.0f, 3.0f, (float) image.getWidth() - 6.0f, (float) image.getHeight() - 7.0f);
    // A pressed cap moves down a pixel and casts no shadow, so it looks pushed into the surface.
    if (down)
        cap = cap.translated (0.0f, 1.0f);
    else
        PanelPainter::Shadow (g, cap, 4.0f, 1.5f, 1.5f, 0.45f);
    juce::Colour top (78, 90, 106), bottom (38, 45, 56);
    if (over)
    {
        top = top.brighter (0.25f);
        bottom = bottom.brighter (0.2f);
    }
    // Replaces the colours rather than shading them, because the gradient has to turn round: dark
    // at the top and lighter at the bottom reads as sunk, the opposite of the raised cap.
    if (down)
    {
        top = juce::Colour (30, 36, 45);
        bottom = juce::Colour (48, 57, 70);
    }
    juce::ColourGradient face (top, 0.0f, cap.getY(), bottom, 0.0f, cap.getBottom(), false);
    g.setGradientFill (face);
    g.fillRoundedRectangle (cap, 4.0f);
    g.setColour (down ? valueOrange.withAlpha (0.7f) : rowBlue.withAlpha (over ? 0.75f : 0.4f));
    g.drawRoundedRectangle (cap.reduced (0.5f), 4.0f, 1.0f);
    if (! down)
    {
        g.setColour (juce::Colours::white.withAlpha (over ? 0.28f : 0.18f));
        // Inset by the corner radius so that the highlight stays on the straight part of the upper
        // edge. The pressed cap goes without it, as its upper edge lies in shade.
        g.drawHorizontalLine ((int) cap.getY() + 1, cap.getX() + 4.0f, cap.getRight() - 4.0f);
    }
    return image;
}

juce::Image Tab (bool front)
{
    auto image = Blank (GetStudioPictureSpec (front ? StudioPicture::tabFront : StudioPicture::tabOther));
    juce::Graphics g (image);
    // Both kinds reach the image's bottom edge, since the height gives back what the top offset
    // takes: 1 + (h - 1) and 3 + (h - 3) are both h. The front tab is thus 2 pixels taller while
    // both stand on the same line.
    const R area (1.0f, front ? 1.0f : 3.0f, (float) image.getWidth() - 2.0f, (float) image.getHeight() - (front ? 1.0f : 3.0f));
    juce::Path shape;
    // Just the two upper corners are rounded; the lower ones stay square where the tab meets the
    // bottom edge.
    shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 5.0f, 5.0f, true, true, false, false);
    juce::ColourGradient face (front ? juce::Colour (52, 72, 94) : juce::Colour (30, 37, 47), 0.0f, area.getY(),
                               front ? juce::Colour (27, 38, 52) : juce::Colour (20, 25, 32), 0.0f, area.getBottom(), false);
    g.setGradientFill (face);
    g.fillPath (shape);
    g.setColour (rowBlue.withAlpha (front ? 0.6f : 0.22f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
    if (front)
    {
        g.setColour (valueOrange);
        // Starts 8 pixels in from each side, clear of the 5-pixel corners, so the accent bar never
        // sticks out of the tab's shape.
        g.fillRect (R (area.getX() + 8.0f, area.getY() + 1.0f, area.getWidth() - 16.0f, 2.0f));
    }
    return image;
}

/** A row band: translucent pale blue, twice as opaque under the mouse; the
    bottom row of a column closes it with a line. */
juce::Image Row (StudioPicture which)
{
    auto image = Blank (GetStudioPictureSpec (which));
    juce::Graphics g (image);
    // Hover and bottom are independent, so the four pictures come from two flags, and the rows of
    // a column match except for the closing line.
    const bool hover = which == StudioPicture::rowHoverImage || which == StudioPicture::bottomRowHoverImage;
    const bool bottom = which == StudioPicture::bottomRowImage || which == StudioPicture::bottomRowHoverImage;
    const R band (0.5f, 1.0f, (float) image.getWidth() - 1.0f, (float) image.getHeight() - 2.0f);
    const float alpha = hover ? 0.30f : 0.15f;
    // The band is a little stronger at the top than at the bottom, around the base alpha: 0.18 to
    // 0.12 for a plain row, 0.36 to 0.24 under the mouse.
    juce::ColourGradient fill (rowBlue.withAlpha (alpha * 1.2f), 0.0f, band.getY(), rowBlue.withAlpha (alpha * 0.8f), 0.0f,
                               band.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (band, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (hover ? 0.16f : 0.08f));
    g.drawHorizontalLine (2, band.getX() + 3.0f, band.getRight() - 3.0f);
    // The title ends and the value begins at x = 105.
    g.setColour (rowBlue.withAlpha (hover ? 0.4f : 0.22f));
    // Stands 3 pixels before the value's start, so that the divider does not touch its text.
    g.drawVerticalLine (102, band.getY() + 4.0f, band.getBottom() - 4.0f);
    if (bottom)
    {
        g.setColour (rowBlue.withAlpha (hover ? 0.7f : 0.45f));
        g.drawHorizontalLine ((int) band.getBottom() - 1, band.getX() + 2.0f, band.getRight() - 2.0f);
    }
    return image;
}

juce::Image RangeRow()
{
    auto image = Blank (GetStudioPictureSpec (StudioPicture::rangeRowImage));
    juce::Graphics g (image);
    const R band (0.5f, 0.5f, (float) image.getWidth() - 1.0f, (float) image.getHeight() - 1.0f);
    g.setColour (rowBlue.withAlpha (0.14f));
    g.fillRoundedRectangle (band, 4.0f);
    g.setColour (rowBlue.withAlpha (0.35f));
    g.drawRoundedRectangle (band.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (titleBlue);
    g.setFont (CaptionFonts::Legend (11.0f));
    g.drawText ("RANGE", R (9.0f, 2.0f, 80.0f, 13.0f), juce::Justification::centredLeft);
    g.setFont (CaptionFonts::Plain (10.0f));
    g.setColour (titleBlue.withAlpha (0.8f));
    // Over the two value rows: the minimum's label comes first, the maximum's knob.
    g.drawText ("Min", R (5.0f, 14.0f, 85.0f, 12.0f), juce::Justification::centred);
    // Both labels are 85 wide, Min from 5 to 90 and Max from 94 to 179, and the divider at 91 runs
    // in the gap between them. Shifting one label means checking the other two.
    g.drawText ("Max", R (94.0f, 14.0f, 85.0f, 12.0f), juce::Justification::centred);
    g.setColour (rowBlue.withAlpha (0.25f));
    g.drawVerticalLine (91, 16.0f, band.getBottom() - 6.0f);
    return image;
}

juce::Image ValueKnobStrip()
{
    const auto& spec = GetStudioPictureSpec (StudioPicture::valueKnobStrip);
    // A copy, because Chrome() returns a shared constant palette; the two colours changed below
    // apply to this strip alone.
    SkinPalette palette = SkinPalette::Chrome();
    palette.ledOn = valueOrange;
    palette.knobPointer = juce::Colour (236, 214, 180);
    KnobPainter::Look look;
    look.ticks = false;
    const int frameHeight = spec.height / spec.frames;
    // The knob shows frames 0 to 63; the last frame repeats the full turn. A
    // frame is drawn 2 pixels above the knob's top in a row 32 high, so the
    // knob takes the frame's upper 31 pixels.
    const int shown = vexel_studio_resources::valueKnobStripFrames - 1;
    // Frame i shows the value i / (shown - 1), held at the end. With 64 frames shown, frame 0
    // gives 0, frame 32 about 0.51 and frame 63 exactly 1; frame 64 is limited to 63 and gives 1
    // again.
    return KnobPainter::FilmStrip (spec.width, frameHeight, spec.frames, [&] (juce::Graphics& g, R frame, int i) {
        const R knob (frame.getX() + 2.0f, frame.getY() + 1.0f, 31.0f, 31.0f);
        KnobPainter::DrawKnob (g, knob, (float) juce::jmin (i, shown - 1) / (float) (shown - 1), look, palette);
    });
}

juce::Image AboutPicture()
{
    const auto& spec = GetCommonPictureSpec (CommonPicture::aboutPicture);
    // Without an alpha channel the picture is opaque, and Desk covers all of it before anything
    // else is drawn.
    juce::Image image (juce::Image::RGB, spec.width, spec.height, true);
    juce::Graphics g (image);
    juce::Random random (0xab07);
    const float w = (float) spec.width;
    const float h = (float) spec.height;
    Desk (g, R (0.0f, 0.0f, w, h), random);
    g.setColour (rowBlue.withAlpha (0.35f));
    g.drawRect (R (0.0f, 0.0f, w, h), 1.0f);

    PanelPainter::BrandMark (g, R (14.0f, 16.0f, 200.0f, 44.0f), titleBlue, valueOrange, false);
    g.setColour (rowBlue.withAlpha (0.5f));
    g.drawHorizontalLine (68, 14.0f, 470.0f);

    // The credits scroll over the right half; a soft light sits behind them.
    const juce::Point<float> glow (359.0f, 212.0f);
    // The light fades to nothing 150 pixels from its centre, which is also the radius of the
    // ellipse filled with it, so no rim shows. Change both sizes together.
    juce::ColourGradient light (rowBlue.withAlpha (0.16f), glow.x, glow.y, rowBlue.withAlpha (0.0f), glow.x + 150.0f, glow.y, true);
    g.setGradientFill (light);
    g.fillEllipse (R (300.0f, 300.0f).withCentre (glow));

    // Four pads and a knob of the controller, lit, at the lower left.
    const SkinPalette& palette = SkinPalette::ForSkin (0);
    for (int i = 0; i < 4; ++i)
    {
        KeyLook look;
        look.shape = KeyLook::Shape::pad;
        look.light = KeyLook::Light::backlit;
        // The pads start at x = 18, 80, 142 and 204. Each is 54 wide, leaving 8 pixels between
        // them, and the recesses, 3 wider on each side, still keep 2 pixels apart. The recess goes
        // first, as the pad lies in it.
        const R pad (18.0f + 62.0f * (float) i, 268.0f, 54.0f, 54.0f);
        PanelPainter::Recess (g, pad.expanded (3.0f), 7.0f, PanelPainter::Shade (palette.recess, -0.2f), palette.bevelLight, 2.5f);
        // The second pad alone is drawn as switched on, so the lit and the normal state show side
        // by side.
        KeyPainter::Draw (g, pad, look, i == 1 ? KeyState::on : KeyState::normal, palette);
    }
    KnobPainter::Look knob;
    knob.ledRing = true;
    KnobPainter::DrawKnob (g, R (24.0f, 186.0f, 60.0f, 60.0f), 0.7f, knob, palette);
    KnobPainter::DrawKnob (g, R (100.0f, 186.0f, 60.0f, 60.0f), 0.35f, knob, palette);
    g.setFont (CaptionFonts::Plain (9.0f));
    g.setColour (titleBlue.withAlpha (0.45f));
    g.drawText ("Click to close", R (14.0f, h - 20.0f, 200.0f, 12.0f), juce::Justification::centredLeft);
    return image;
}
} // namespace

// The switch has no default case, so compilers that check enum switches can warn when a picture is
// added without a painter. A value that matches no case gives a null image.
juce::Image StudioArt::Draw (CommonPicture picture)
{
    switch (picture)
    {
        case CommonPicture::aboutPicture: return AboutPicture();
    }
    return {};
}

// The button states and the row kinds share one painter each, which works out the variant from the
// enum value; the tabs pass a flag instead. As above, an unmatched value gives a null image.
juce::Image StudioArt::Draw (StudioPicture picture)
{
    switch (picture)
    {
        case StudioPicture::controllerPicture: return StudioControllerArt::Draw();
        case StudioPicture::background: return Background();
        case StudioPicture::buttonNormal:
        case StudioPicture::buttonOver:
        case StudioPicture::buttonDown: return Button (picture);
        case StudioPicture::tabFront: return Tab (true);
        case StudioPicture::tabOther: return Tab (false);
        case StudioPicture::rowImage:
        case StudioPicture::rowHoverImage:
        case StudioPicture::bottomRowImage:
        case StudioPicture::bottomRowHoverImage: return Row (picture);
        case StudioPicture::rangeRowImage: return RangeRow();
        case StudioPicture::valueKnobStrip: return ValueKnobStrip();
    }
    return {};
}

} // namespace vexel_tools
