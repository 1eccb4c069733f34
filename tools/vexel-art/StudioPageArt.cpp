/*
 * Draws the pictures of the LoosePicture range from drumIconSmallFirst to studioSkin4: drum icons,
 * strip panels, select and fold keys, the pad page and a skin background. The order of that enum
 * steers everything, since Draw turns a picture into a number and subtracts the start of its block
 * to find which drum or fold key is meant. Draw does not test the range itself, so a caller should
 * ask IsStudioPicture first. Each helper paints into a fresh transparent image and returns it.
 * Pictograms scale with the area they are given, whereas most of the panel details sit at fixed
 * pixel positions.
 */
#include "StudioPageArt.h"

#include "CaptionFonts.h"
#include "PanelPainter.h"
#include "SkinPalette.h"

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;
using vexel_resources::LoosePicture;

const juce::Colour screenDeep (18, 28, 52);
const juce::Colour screenBlue (36, 47, 87);
const juce::Colour ink (191, 223, 255);
const juce::Colour highlight (122, 172, 222);
// Strips, select keys and fold keys use this colour for their active or on state, so a change here
// alters how all three signal it. In the icons and pads it is ornament.
const juce::Colour orange (255, 153, 0);

/** A drum shell seen from the side: body, rims and lugs. */
void Shell (juce::Graphics& g, R body, juce::Colour colour)
{
    // The rims and lugs are all measured from this lip. A body 50 high has a lip of 8, rims of 5.6
    // at top and bottom, and lugs from 8 to 42. The darker shape painted first stays visible as an
    // edge round the inset gradient.
    const float lip = body.getHeight() * 0.16f;
    g.setColour (colour.darker (0.5f));
    g.fillRoundedRectangle (body, lip);
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.5f), body.getX(), 0.0f, colour.darker (0.3f), body.getRight(),
                                             0.0f, false));
    g.fillRoundedRectangle (body.reduced (1.0f, lip * 0.6f), lip * 0.5f);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillRect (body.withHeight (lip * 0.7f));
    g.fillRect (body.withTrimmedTop (body.getHeight() - lip * 0.7f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // Four lugs stand at the fifths of the width, none on the edges. Their width has a floor of
    // 0.8 pixels, because 1.5 % of a small icon's shell would be too thin to see.
    for (int i = 1; i < 5; ++i)
    {
        const float x = body.getX() + body.getWidth() * (float) i / 5.0f;
        g.drawLine (x, body.getY() + lip, x, body.getBottom() - lip, juce::jmax (0.8f, body.getWidth() * 0.015f));
    }
}

/** A cymbal seen a little from above: an ellipse with its bell and grooves. */
void Cymbal (juce::Graphics& g, P centre, float radius, float tilt, juce::Colour colour)
{
    // The tilt is the ellipse's height as a share of its width: radius 10 with a tilt of 0.22
    // gives a disc 20 wide and 4.4 high, and 1 would give a full circle.
    const R disc (centre.x - radius, centre.y - radius * tilt, radius * 2.0f, radius * 2.0f * tilt);
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.6f), disc.getX(), disc.getY(), colour.darker (0.4f), disc.getRight(),
                                             disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (colour.darker (0.6f).withAlpha (0.6f));
    // Gives four grooves, at 0.35, 0.55, 0.75 and 0.95 of the disc.
    for (float k = 0.35f; k < 1.0f; k += 0.2f)
        g.drawEllipse (disc.withSizeKeepingCentre (disc.getWidth() * k, disc.getHeight() * k), juce::jmax (0.5f, radius * 0.02f));
    g.setColour (colour.brighter (0.8f));
    g.fillEllipse (disc.withSizeKeepingCentre (disc.getWidth() * 0.22f, disc.getHeight() * 0.3f));
}

// Picks the drawing by the exact stem text and paints its parts from back to front. Sizes are
// fractions of the area so that one drawing serves both icon sizes, and most thin lines have a
// lower limit in pixels to survive the small one. A stem that no branch names gets the star at the
// end, so a new drum still has an icon.
void Pictogram (juce::Graphics& g, const juce::String& stem, R area)
{
    const juce::Colour shell (214, 74, 58), metal (222, 190, 96), skin (236, 232, 220);
    const float w = area.getWidth(), h = area.getHeight();
    const P c = area.getCentre();
    if (stem == "BD")
    {
        // The smaller side sets the radius, which keeps the drum round in the wide area of the
        // large icon. The skin reaches 0.85 of the radius, and the eight lugs, centred at 0.92
        // with a radius of 0.08, fill the hoop left outside it.
        const float r = juce::jmin (w, h) * 0.46f;
        g.setColour (shell.darker (0.4f));
        g.fillEllipse (R (r * 2.0f, r * 2.0f).withCentre (c));
        g.setColour (skin);
        g.fillEllipse (R (r * 1.7f, r * 1.7f).withCentre (c));
        g.setColour (shell);
        g.drawEllipse (R (r * 0.9f, r * 0.9f).withCentre (c), juce::jmax (1.0f, r * 0.12f));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        for (int i = 0; i < 8; ++i)
        {
            const float a = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
            g.fillEllipse (R (r * 0.16f, r * 0.16f).withCentre (c + P (std::sin (a), std::cos (a)) * r * 0.92f));
        }
    }
    else if (stem == "SD" || stem == "HT" || stem == "MT" || stem == "LT")
    {
        // The scale sets the size of the toms: HT, MT and LT become 0.67, 0.73 and 0.79 of the
        // area's width and about 0.49, 0.55 and 0.60 of its height. SD takes its width from the
        // scale too, 0.65, but has its own flat height of 0.38.
        const float scale = stem == "SD" ? 0.5f : stem == "HT" ? 0.55f : stem == "MT" ? 0.7f : 0.85f;
        const float bodyH = h * (stem == "SD" ? 0.38f : 0.3f + 0.35f * scale);
        const R body = R (w * (0.45f + 0.4f * scale), bodyH).withCentre (c);
        Shell (g, body, stem == "SD" ? juce::Colour (200, 200, 210) : shell);
        g.setColour (skin);
        // Moving the ellipse up by half its own height centres it on the shell's top edge, so it
        // reads as the drum head seen from above.
        g.fillEllipse (body.withHeight (body.getHeight() * 0.3f).translated (0.0f, -body.getHeight() * 0.15f));
        if (stem == "SD")
        {
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.drawLine (body.getX(), body.getBottom() + 1.5f, body.getRight(), body.getBottom() + 1.5f, 1.0f);
        }
    }
    else if (stem == "CH" || stem == "OH")
    {
        const float r = w * 0.4f;
        // One cymbal moves up and the other down by the gap, so their centres lie twice as far
        // apart: 8 % of the height for CH and 32 % for OH. The stand is drawn first to pass behind
        // both.
        const float gap = stem == "CH" ? h * 0.04f : h * 0.16f;
        g.setColour (juce::Colours::lightgrey);
        g.drawLine (c.x, c.y - h * 0.3f, c.x, area.getBottom() - 1.0f, juce::jmax (1.0f, w * 0.03f));
        Cymbal (g, c.translated (0.0f, -gap), r, 0.22f, metal);
        Cymbal (g, c.translated (0.0f, gap), r, 0.22f, metal.darker (0.2f));
    }
    else if (stem == "CR" || stem == "RD")
    {
        const float r = w * (stem == "CR" ? 0.4f : 0.46f);
        g.setColour (juce::Colours::lightgrey);
        g.drawLine (c.x, c.y, c.x, area.getBottom() - 1.0f, juce::jmax (1.0f, w * 0.03f));
        Cymbal (g, c.translated (0.0f, stem == "CR" ? -h * 0.08f : 0.0f), r, stem == "CR" ? 0.35f : 0.25f, metal);
    }
    else if (stem == "CP")
    {
        for (int hand = 0; hand < 2; ++hand)
        {
            const float side = hand == 0 ? -1.0f : 1.0f;
            juce::Path palm;
            // Both palms turn about the centre of the area and not their own, in opposite
            // directions, so they stay mirror images. The second is slightly transparent, which
            // lets the first show through where they overlap.
            palm.addRoundedRectangle (R (w * 0.26f, h * 0.52f).withCentre (c + P (side * w * 0.13f, h * 0.05f)), w * 0.1f);
            palm.applyTransform (juce::AffineTransform::rotation (side * 0.35f, c.x, c.y));
            g.setColour (juce::Colour (240, 196, 160).withAlpha (hand == 0 ? 1.0f : 0.85f));
            g.fillPath (palm);
        }
        g.setColour (orange);
        // The three strokes fan out upwards, from 0.12 to 0.2 of the width between neighbours. On
        // the large icon, with an area 101 high, they end about 3 pixels above the area, within
        // the 10 pixels of plate left over it.
        for (int i = -1; i <= 1; ++i)
            g.drawLine (c.x + (float) i * w * 0.12f, area.getY() + h * 0.05f, c.x + (float) i * w * 0.2f, area.getY() - h * 0.05f + 2.0f,
                        juce::jmax (1.0f, w * 0.03f));
    }
    else if (stem == "RS")
    {
        const R body = R (w * 0.8f, h * 0.34f).withCentre (c.translated (0.0f, h * 0.12f));
        Shell (g, body, juce::Colour (200, 200, 210));
        g.setColour (juce::Colour (230, 200, 150));
        g.drawLine (area.getX() + w * 0.12f, body.getY() - h * 0.02f, area.getRight() - w * 0.05f, area.getY() + h * 0.1f,
                    juce::jmax (1.5f, w * 0.06f));
    }
    else if (stem == "PERC")
    {
        juce::Path conga;
        const float top = area.getY() + h * 0.12f, bottom = area.getBottom() - h * 0.05f;
        conga.startNewSubPath (c.x - w * 0.22f, top);
        // The control points lie further out than the curve gets. With ends at 0.22 and 0.16 of
        // the width and the control at 0.34, the side bulges to 0.265 at mid-curve.
        conga.quadraticTo (c.x - w * 0.34f, (top + bottom) * 0.5f, c.x - w * 0.16f, bottom);
        conga.lineTo (c.x + w * 0.16f, bottom);
        conga.quadraticTo (c.x + w * 0.34f, (top + bottom) * 0.5f, c.x + w * 0.22f, top);
        conga.closeSubPath();
        g.setGradientFill (juce::ColourGradient (juce::Colour (196, 122, 60), c.x - w * 0.3f, 0.0f, juce::Colour (110, 60, 30),
                                                 c.x + w * 0.3f, 0.0f, false));
        g.fillPath (conga);
        g.setColour (skin);
        g.fillEllipse (R (c.x - w * 0.22f, top - h * 0.05f, w * 0.44f, h * 0.1f));
    }
    else
    {
        juce::Path star;
        star.addStar (c, 8, juce::jmin (w, h) * 0.16f, juce::jmin (w, h) * 0.46f, 0.2f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (255, 230, 120), c.x, c.y, orange, area.getX(), area.getY(), true));
        g.fillPath (star);
    }
}

// The index is used on the stem table unchecked, so it must come from a picture inside one of the
// two icon blocks. The small icon holds only the pictogram, in 23 by 23 pixels; the large one has
// a pictogram area of 120 by 101 with the stem as text and an orange rule to its right.
juce::Image DrumIcon (int stemIndex, bool small)
{
    const juce::String stem = vexel_resources::drumIconStems[stemIndex];
    const int width = small ? 32 : 224, height = small ? 32 : 125;
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat();
    const float corner = small ? 5.0f : 12.0f;
    const R plate = area.reduced (small ? 0.5f : 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (52, 70, 112), 0.0f, 0.0f, screenDeep, 0.0f, (float) height, false));
    g.fillRoundedRectangle (plate, corner);
    g.setColour (highlight.withAlpha (0.8f));
    g.drawRoundedRectangle (plate.reduced (0.5f), corner, small ? 1.0f : 2.0f);
    if (small)
        Pictogram (g, stem, plate.reduced (4.0f));
    else
    {
        Pictogram (g, stem, R (plate.getX() + 14.0f, plate.getY() + 10.0f, 120.0f, plate.getHeight() - 20.0f));
        PanelPainter::Caption (g, stem, R (plate.getX() + 140.0f, plate.getY() + 20.0f, 76.0f, 50.0f), CaptionFonts::Bold (34.0f), ink);
        g.setColour (orange.withAlpha (0.8f));
        g.fillRect (R (plate.getX() + 148.0f, plate.getY() + 76.0f, 60.0f, 2.0f));
    }
    return image;
}

/** The screen panel behind a drum strip: a dark glass with an upper name band. */
juce::Image StripBackground (int width, int height, bool active, bool compact)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // The half-pixel inset puts the outline on pixel centres and keeps it inside the image.
    const R area = image.getBounds().toFloat().reduced (0.5f);
    g.setGradientFill (juce::ColourGradient (active ? juce::Colour (44, 66, 112) : juce::Colour (30, 42, 74), 0.0f, 0.0f,
                                             active ? juce::Colour (24, 38, 70) : screenDeep, 0.0f, (float) height, false));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (screenBlue.brighter (active ? 0.6f : 0.2f));
    g.fillRoundedRectangle (area.withHeight (compact ? 11.0f : 12.0f), 4.0f);
    g.setColour ((active ? orange : highlight).withAlpha (active ? 0.9f : 0.5f));
    g.drawRoundedRectangle (area, 5.0f, active ? 1.5f : 1.0f);
    if (! compact)
    {
        // These coordinates do not follow the strip's width, and only the divider's lower end
        // follows its height, so a strip of another size needs them checked. The compact strip
        // leaves both out.
        g.setColour (highlight.withAlpha (0.18f));
        g.fillRoundedRectangle (R (5.0f, 37.0f, 38.0f, 38.0f), 4.0f);
        g.drawLine (52.0f, 40.0f, 52.0f, (float) height - 6.0f, 1.0f);
    }
    return image;
}

// State 0 is normal, 1 is the mouse over it and 2 is on. The two bars cross at the centre of the
// 16-pixel image to form a plus; leaving out the upright one when on turns it into a minus.
juce::Image SelectKey (int state)
{
    juce::Image image (juce::Image::ARGB, 16, 16, true);
    juce::Graphics g (image);
    const R key = image.getBounds().toFloat().reduced (1.0f);
    const bool on = state == 2;
    g.setColour (on ? orange : (state == 1 ? highlight : screenBlue.brighter (0.3f)));
    g.fillRoundedRectangle (key, 3.0f);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawRoundedRectangle (key, 3.0f, 1.0f);
    g.setColour (on ? screenDeep : ink);
    g.fillRect (R (4.0f, 7.0f, 8.0f, 2.0f));
    if (! on)
        g.fillRect (R (7.0f, 4.0f, 2.0f, 8.0f));
    return image;
}

juce::Image FoldKey (int key, bool on)
{
    juce::Image image (juce::Image::ARGB, 179, 17, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat().reduced (0.5f);
    g.setColour (on ? screenBlue.brighter (0.4f) : screenBlue);
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour ((on ? orange : highlight).withAlpha (0.8f));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
    // A small arrow tells which way the column moves.
    juce::Path arrow;
    const float x = 12.0f, y = 8.5f;
    // On points up and off points down, as y grows downwards. The triangle is filled with the
    // outline's colour, still set from above, and ends at x 16, clear of the caption, which starts
    // at 20.5.
    if (on)
        arrow.addTriangle (x - 4.0f, y + 2.0f, x + 4.0f, y + 2.0f, x, y - 3.0f);
    else
        arrow.addTriangle (x - 4.0f, y - 2.0f, x + 4.0f, y - 2.0f, x, y + 3.0f);
    g.fillPath (arrow);
    PanelPainter::Caption (g, juce::String ("Instruments ") + vexel_resources::studioFoldKeyLegends[key], area.reduced (20.0f, 0.0f),
                           CaptionFonts::Bold (11.0f), on ? ink : highlight);
    return image;
}

juce::Image TechnoPads (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const float padW = 179.0f, padH = 80.0f;
    juce::Random random (4404);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            // The grid is laid out in fixed pixels: a pitch of 186 by 89 leaves gaps of 7 and 9
            // between pads, and the last pad ends at 738 by 367, so a smaller image would cut it
            // off.
            const R pad ((float) column * 186.0f + 1.0f, 20.0f + (float) row * 89.0f, padW, padH);
            PanelPainter::Shadow (g, pad, 8.0f, 2.0f, 3.0f, 0.5f);
            // Shown at 30 % over the black page: a light rubber face with a
            // lit rim reads there as a pad, a dark one as an empty grey box.
            g.setGradientFill (juce::ColourGradient (juce::Colour (214, 220, 232), pad.getX(), pad.getY(), juce::Colour (128, 136, 152),
                                                     pad.getX(), pad.getBottom(), false));
            g.fillRoundedRectangle (pad, 8.0f);
            // The sheen fades out at the middle of the pad, so the lower half keeps the plain
            // gradient.
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.5f), pad.getCentreX(), pad.getY() + 10.0f,
                                                     juce::Colours::transparentWhite, pad.getCentreX(), pad.getCentreY(), false));
            g.fillRoundedRectangle (pad.reduced (6.0f), 6.0f);
            g.setColour (orange);
            g.drawRoundedRectangle (pad.reduced (1.5f), 8.0f, 3.0f);
            // Numbers run down each column and then go on in the next, so the second column starts
            // at 5.
            PanelPainter::Caption (g, juce::String (column * 4 + row + 1), pad.reduced (8.0f).removeFromTop (16.0f),
                                   CaptionFonts::Bold (12.0f), screenDeep, juce::Justification::topLeft);
        }
    return image;
}

juce::Image Skin4Studio (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (40, 40, 46), 0.0f, 0.0f, juce::Colour (14, 14, 18), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area.reduced (4.0f), 10.0f);
    PanelPainter::Caption (g, "VEXEL", area.reduced (20.0f).removeFromTop (60.0f), CaptionFonts::Brand (40.0f), orange);
    return image;
}
} // namespace

bool StudioPageArt::IsStudioPicture (LoosePicture picture) noexcept
{
    // Relies on the enum keeping every picture drawn here between these two values; one added
    // outside them would not be recognised.
    return (int) picture >= (int) LoosePicture::drumIconSmallFirst && (int) picture <= (int) LoosePicture::studioSkin4;
}

juce::Image StudioPageArt::Draw (LoosePicture picture)
{
    const int index = (int) picture;
    const auto& spec = vexel_resources::GetLoosePictureSpec (picture);
    using L = LoosePicture;
    // The tests go up through the enum, so each may assume the earlier blocks are ruled out. The
    // icons, like the select and fold keys, have their sizes in their helpers, so a changed size
    // in the spec does not reach them.
    if (index < (int) L::drumIconLargeFirst)
        return DrumIcon (index - (int) L::drumIconSmallFirst, true);
    if (index < (int) L::studioStripNormal)
        return DrumIcon (index - (int) L::drumIconLargeFirst, false);
    switch (picture)
    {
        case L::studioStripNormal: return StripBackground (spec.width, spec.height, false, false);
        case L::studioStripActive: return StripBackground (spec.width, spec.height, true, false);
        case L::studioStripCompact: return StripBackground (spec.width, spec.height, false, true);
        case L::studioStripCompactActive: return StripBackground (spec.width, spec.height, true, true);
        case L::studioSelectNormal: return SelectKey (0);
        case L::studioSelectOver: return SelectKey (1);
        case L::studioSelectOn: return SelectKey (2);
        case L::studioTechnoPads: return TechnoPads (spec.width, spec.height);
        case L::studioSkin4: return Skin4Studio (spec.width, spec.height);
        // Whatever is not named above falls through to the fold keys, so a new single picture
        // needs its own case here.
        default: break;
    }
    // Fold pictures come in pairs, off before on: number 5 is key 2 in its on state.
    const int fold = index - (int) L::studioFoldFirst;
    return FoldKey (fold / 2, fold % 2 == 1);
}

} // namespace vexel_tools
