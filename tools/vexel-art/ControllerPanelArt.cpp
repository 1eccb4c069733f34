/*
 * Paints the body of a controller in one of two layouts, full size or mini, into a transparent
 * picture. Draw bundles the graphics context, palette, random source and overlay flag into a
 * Canvas and passes it to the layout function, which paints from back to front: the body first,
 * then section outlines, wells, screen, touch surface and legends on top of it. Positions are
 * mostly fixed pixel numbers, so the layouts suit one picture size each. The overlay flag changes
 * the outline colour and lets the help texts appear; the layout itself stays the same.
 */
#include "ControllerPanelArt.h"

#include "CaptionFonts.h"
#include "PanelPainter.h"

#include <cmath>

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;

// Shared by the drawing helpers for one picture. It holds references, so it must not outlive the
// objects Draw creates. The random source is shared as well: adding, removing or reordering a step
// that takes numbers from it changes the texture of the steps after it, even with the same seed.
struct Canvas
{
    juce::Graphics& g;
    const SkinPalette& palette;
    juce::Random& random;
    bool overlay;
};

juce::Colour OutlineColour (const Canvas& c) { return c.overlay ? c.palette.captionAlt : c.palette.sectionLine; }

void Legend (const Canvas& c, const juce::String& text, R area, float height = 8.5f,
             juce::Justification j = juce::Justification::centred)
{
    PanelPainter::EngravedCaption (c.g, text, area, CaptionFonts::Legend (height), c.palette.caption,
                                   c.palette.panelEdge.withAlpha (0.55f), j);
}

// Returns at once without the overlay, so the layouts can call it unconditionally and keep each
// help text beside the section it explains.
void HelpText (const Canvas& c, const juce::String& text, R area)
{
    if (! c.overlay)
        return;
    c.g.setColour (c.palette.panelEdge.withAlpha (0.75f));
    c.g.fillRoundedRectangle (area, 3.0f);
    c.g.setColour (c.palette.captionAlt);
    c.g.drawRoundedRectangle (area.reduced (0.5f), 3.0f, 1.0f);
    c.g.setFont (CaptionFonts::Plain (8.5f));
    // The text may wrap to two lines and be squeezed to 70 percent of its width before it is cut
    // short.
    c.g.drawFittedText (text, area.reduced (3.0f, 1.0f).getSmallestIntegerContainer(), juce::Justification::centred, 2, 0.7f);
}

void Section (const Canvas& c, R area, const juce::String& title)
{
    // The outline colour travels inside the palette, so a copy carries the overlay's colour and
    // the shared palette stays as it was.
    SkinPalette outline = c.palette;
    outline.sectionLine = OutlineColour (c);
    PanelPainter::SectionOutline (c.g, area, title, outline, 9.0f);
}

// Paints a round hollow for a knob or key, given by its centre and radius. Callers pass a radius
// somewhat larger than the control, as PatternDish does with its wheel, so that a ring of the well
// stays visible around it.
void Well (const Canvas& c, P centre, float radius)
{
    const R area = R (radius * 2.0f, radius * 2.0f).withCentre (centre);
    juce::Path shape;
    shape.addEllipse (area);
    juce::ColourGradient floor (PanelPainter::Shade (c.palette.recess, -0.25f), centre.x, area.getY(),
                                PanelPainter::Shade (c.palette.recess, 0.1f), centre.x, area.getBottom(), false);
    c.g.setGradientFill (floor);
    c.g.fillPath (shape);
    PanelPainter::Bevel (c.g, shape, juce::Colours::black.withAlpha (0.6f), c.palette.bevelLight.withAlpha (0.5f), 1.0f);
}

void Body (const Canvas& c, float w, float h, float cheekWidth)
{
    // One pixel is left free on each side so that the smoothed edge of the rounded body is not cut
    // off by the picture's border.
    const R body (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    const float corner = 16.0f;

    // Cheeks: walnut for the enamel skin, dark end caps otherwise.
    juce::Path bodyShape;
    bodyShape.addRoundedRectangle (body, corner);
    c.g.setColour (c.palette.panelEdge);
    // The whole body is filled with the edge colour first. The cheeks are then drawn one pixel
    // smaller, which leaves this colour as a thin rim around them.
    c.g.fillPath (bodyShape);
    for (int side = 0; side < 2; ++side)
    {
        // Each cheek is widened by the corner radius so that its inner rounded corners run in
        // under the top plate, which is painted later. With a cheek width of 22 it is 38 wide,
        // while the plate begins 22 from the body's edge.
        const R cheek = side == 0 ? body.withWidth (cheekWidth + corner) : body.withLeft (body.getRight() - cheekWidth - corner);
        juce::Path cheekShape;
        cheekShape.addRoundedRectangle (cheek.reduced (1.0f), corner - 1.0f);
        if (c.palette.surface == SkinPalette::Surface::enamel)
        {
            // The clip keeps the wavering lines inside the rounded cheek. It ends with this block;
            // otherwise the second cheek and the plate would be cut to the first cheek's shape.
            juce::Graphics::ScopedSaveState state (c.g);
            c.g.reduceClipRegion (cheekShape);
            c.g.setColour (c.palette.cheek);
            c.g.fillPath (cheekShape);
            // Wood grain: long wavy lines down the cheek.
            for (int i = 0; i < 14; ++i)
            {
                // Fourteen lines at even distances: a cheek 38 wide gives (38 - 4) / 14, about 2.4
                // pixels between them. The line number shifts the phase of the sine, so neighbours
                // do not run parallel, and up to 0.6 pixels of random offset roughens each point.
                // Every third line is drawn thicker and in another shade.
                const float x = cheek.getX() + 2.0f + (float) i * (cheek.getWidth() - 4.0f) / 14.0f;
                juce::Path grain;
                grain.startNewSubPath (x, cheek.getY());
                for (float y = cheek.getY(); y <= cheek.getBottom(); y += 24.0f)
                    grain.lineTo (x + std::sin (y * 0.021f + (float) i) * 2.2f + c.random.nextFloat() * 0.6f, y);
                c.g.setColour (PanelPainter::Shade (c.palette.cheek, (i % 3 == 0) ? -0.25f : 0.12f).withAlpha (0.6f));
                c.g.strokePath (grain, juce::PathStrokeType (i % 3 == 0 ? 1.2f : 0.7f));
            }
            // Laid over the finished grain, a tint from white at the left to black at the right
            // rounds the cheek off.
            juce::ColourGradient varnish (juce::Colours::white.withAlpha (0.18f), cheek.getX(), cheek.getY(),
                                          juce::Colours::black.withAlpha (0.2f), cheek.getRight(), cheek.getY(), false);
            c.g.setGradientFill (varnish);
            c.g.fillPath (cheekShape);
        }
        else
        {
            PanelPainter::FillPlate (c.g, cheekShape, c.palette.cheek, c.palette, c.random, 1.0f);
        }
    }

    // The top plate between the cheeks.
    juce::Path plate;
    plate.addRoundedRectangle (body.reduced (cheekWidth, 2.0f), 6.0f);
    // Painted before the plate, so that just the part spilling over its edges onto the cheeks
    // remains visible.
    PanelPainter::Shadow (c.g, body.reduced (cheekWidth, 2.0f), 6.0f, 0.0f, 3.0f, 0.5f);
    PanelPainter::FillPlate (c.g, plate, c.palette.panel, c.palette, c.random, 1.5f);

    // Measured from the picture's edge, not from the plate: a cheek width of 22 puts the screws at
    // x = 32 and w - 32. Each takes its own random number from the shared source.
    const float inset = cheekWidth + 10.0f;
    for (const P p : { P (inset, 11.0f), P (w - inset, 11.0f), P (inset, h - 11.0f), P (w - inset, h - 11.0f) })
        PanelPainter::Screw (c.g, p, 4.0f, c.palette, c.random.nextFloat() * 3.0f);
}

// The window is the glass alone; the frame is added 5 pixels outside it, so a caller has to leave
// that much room around the rectangle.
void Screen (const Canvas& c, R window)
{
    PanelPainter::Recess (c.g, window.expanded (5.0f), 5.0f, c.palette.panelEdge, c.palette.bevelLight, 3.0f);
    juce::ColourGradient glass (PanelPainter::Shade (c.palette.glass, 0.08f), window.getX(), window.getY(),
                                PanelPainter::Shade (c.palette.glass, -0.2f), window.getX(), window.getBottom(), false);
    c.g.setGradientFill (glass);
    c.g.fillRoundedRectangle (window, 2.0f);
    // Unlit segments of the two-line display, and the glass's reflection.
    c.g.setColour (c.palette.glassText.withAlpha (0.06f));
    // Two rows of sixteen cells. A window of 170 by 41 gives cells 10.625 wide and rows 20.5 high,
    // and each block is 2 pixels narrower and 5 lower than that, so the gaps show the glass.
    const float cell = window.getWidth() / 16.0f;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 16; ++i)
            c.g.fillRect (R (window.getX() + cell * (float) i + 1.0f, window.getY() + 3.0f + (float) row * window.getHeight() * 0.5f,
                             cell - 2.0f, window.getHeight() * 0.5f - 5.0f));
    // The reflection has faded to nothing at half height, where the filled area ends too, so no
    // edge shows across the glass.
    juce::ColourGradient shine (juce::Colours::white.withAlpha (0.12f), window.getX(), window.getY(),
                                juce::Colours::white.withAlpha (0.0f), window.getX(), window.getCentreY(), false);
    c.g.setGradientFill (shine);
    c.g.fillRoundedRectangle (window.withHeight (window.getHeight() * 0.5f), 2.0f);
}

void TouchSurface (const Canvas& c, R pad)
{
    PanelPainter::Recess (c.g, pad.expanded (4.0f), 5.0f, c.palette.panelEdge, c.palette.bevelLight, 3.0f);
    juce::ColourGradient glass (PanelPainter::Shade (c.palette.glass, 0.12f), pad.getX(), pad.getY(),
                                PanelPainter::Shade (c.palette.glass, -0.15f), pad.getRight(), pad.getBottom(), false);
    c.g.setGradientFill (glass);
    c.g.fillRoundedRectangle (pad, 3.0f);
    c.g.setColour (c.palette.glassText.withAlpha (0.12f));
    // Both loops start at 1 and stop before the last division, so only the inner lines of an 8 by
    // 4 grid are drawn. The line calls take whole pixels: a pad 129 wide at x = 85 has its first
    // line at 101.125, drawn at 101.
    for (int i = 1; i < 8; ++i)
        c.g.drawVerticalLine ((int) (pad.getX() + pad.getWidth() * (float) i / 8.0f), pad.getY() + 2.0f, pad.getBottom() - 2.0f);
    for (int i = 1; i < 4; ++i)
        c.g.drawHorizontalLine ((int) (pad.getY() + pad.getHeight() * (float) i / 4.0f), pad.getX() + 2.0f, pad.getRight() - 2.0f);
}

void PatternDish (const Canvas& c, P centre, float radius, float wheelRadius)
{
    const R dish = R (radius * 2.0f, radius * 2.0f).withCentre (centre);
    juce::Path shape;
    shape.addEllipse (dish);
    juce::ColourGradient floor (PanelPainter::Shade (c.palette.panel, -0.22f), centre.x, dish.getY(),
                                PanelPainter::Shade (c.palette.panel, -0.05f), centre.x, dish.getBottom(), false);
    c.g.setGradientFill (floor);
    c.g.fillPath (shape);
    PanelPainter::Bevel (c.g, shape, juce::Colours::black.withAlpha (0.55f), c.palette.bevelLight.withAlpha (0.6f), 1.2f);
    c.g.setColour (OutlineColour (c).withAlpha (0.7f));
    c.g.drawEllipse (dish.reduced (4.0f), 0.8f);
    // Sixteen position ticks between the pattern keys and the wheel.
    for (int i = 0; i < 16; ++i)
    {
        // The angle starts at the top and runs clockwise, since x uses the sine and y subtracts
        // the cosine: i = 4 is a quarter turn and lies to the right of the centre. Ticks reach
        // from 17 to 21 pixels outside the wheel, so a wheel radius of 45 puts them between 62 and
        // 66. Every fourth one is stronger.
        const float a = juce::MathConstants<float>::twoPi * (float) i / 16.0f;
        const P inner (centre.x + (wheelRadius + 17.0f) * std::sin (a), centre.y - (wheelRadius + 17.0f) * std::cos (a));
        const P outer (centre.x + (wheelRadius + 21.0f) * std::sin (a), centre.y - (wheelRadius + 21.0f) * std::cos (a));
        c.g.setColour (c.palette.caption.withAlpha (i % 4 == 0 ? 0.8f : 0.4f));
        c.g.drawLine (juce::Line<float> (inner, outer), i % 4 == 0 ? 1.4f : 0.8f);
    }
    Well (c, centre, wheelRadius + 3.0f);
}

/** The full-size controller, laid out where its sections place their keys
    (coordinates are the panel's minus the picture's origin (11, 8)). */
void DrawFullSize (const Canvas& c, float w, float h)
{
    // Has to come first, since the body's plate would cover whatever was painted before it.
    Body (c, w, h, 22.0f);

    // Step row along the top, four groups of four: the strip's keys lie 14 pixels into it.
    const R steps (66.0f, 30.0f, 640.0f, 50.0f);
    PanelPainter::Recess (c.g, steps, 5.0f, c.palette.recess, c.palette.bevelLight);
    for (int group = 1; group < 4; ++group)
    {
        // Each divider follows four steps of 39 pixels: 69 + 8 + 156 - 1 = 232 for the first, then
        // 388 and 544.
        const float x = 69.0f + 8.0f + 39.0f * 4.0f * (float) group - 1.0f;
        c.g.setColour (c.palette.caption.withAlpha (0.35f));
        c.g.drawVerticalLine ((int) x, steps.getY() + 6.0f, steps.getBottom() - 6.0f);
    }
    Legend (c, "STEPS", R (26.0f, 66.0f, 38.0f, 10.0f), 8.0f);
    HelpText (c, "Click a step to enter it, like the unit's step keys", R (250.0f, 2.0f, 260.0f, 13.0f));

    // Info key well, the two encoders top right.
    Well (c, P (24.0f, 42.0f), 12.0f);
    Well (c, P (733.5f, 57.5f), 25.0f);
    Well (c, P (788.5f, 57.5f), 25.0f);
    // The captions are 55 wide and centred under their encoders: 706 + 27.5 = 733.5 and 761 + 27.5
    // = 788.5. Moving a well means moving its caption by the same amount.
    Legend (c, "SWING", R (706.0f, 83.0f, 55.0f, 10.0f));
    Legend (c, "VOLUME", R (761.0f, 83.0f, 55.0f, 10.0f));

    Section (c, R (30.0f, 80.0f, 310.0f, 66.0f), "TRANSPORT");
    Section (c, R (344.0f, 80.0f, 238.0f, 78.0f), "SEQUENCER");
    HelpText (c, "Tap the tempo, start, stop and record", R (60.0f, 128.0f, 200.0f, 13.0f));

    Section (c, R (40.0f, 154.0f, 290.0f, 100.0f), "LIVE PAD");
    TouchSurface (c, R (85.0f, 173.0f, 129.0f, 76.0f));
    HelpText (c, "Play the performance effects with the mouse", R (220.0f, 230.0f, 106.0f, 22.0f));

    Screen (c, R (352.0f, 186.0f, 170.0f, 41.0f));

    // The pattern section: bank keys on the left, the ring of pattern keys
    // around the jog wheel.
    Section (c, R (566.0f, 98.0f, 290.0f, 232.0f), "PATTERN");
    // With a radius of 112 the dish covers 610 to 834 across and 100 to 324 down, which stays
    // inside the section outline drawn just before it.
    PatternDish (c, P (722.0f, 212.0f), 112.0f, 45.0f);
    Legend (c, "BANK", R (571.0f, 126.0f, 56.0f, 9.0f), 7.5f);
    HelpText (c, "Drag a pattern onto another to copy it, Ctrl to swap", R (600.0f, 300.0f, 240.0f, 13.0f));

    // Sound encoders of the selected drum.
    Section (c, R (264.0f, 262.0f, 296.0f, 66.0f), "SOUND");

    // Instrument section: mode keys, knob columns and the eight pads.
    Section (c, R (34.0f, 270.0f, 222.0f, 64.0f), "PADS");
    Legend (c, "SELECT", R (70.0f, 276.0f, 52.0f, 9.0f), 7.5f);
    Legend (c, "BANK", R (122.0f, 276.0f, 52.0f, 9.0f), 7.5f);
    Legend (c, "MUTE", R (161.0f, 276.0f, 52.0f, 9.0f), 7.5f);
    Legend (c, "SOLO", R (200.0f, 276.0f, 52.0f, 9.0f), 7.5f);

    // The recess follows the picture's size and ends 10 pixels above its bottom edge, but the pads
    // below have fixed places and end at 606. It therefore encloses them only in a picture at
    // least 616 high.
    const R instruments (34.0f, 338.0f, w - 68.0f, h - 348.0f);
    PanelPainter::Recess (c.g, instruments, 8.0f, PanelPainter::Shade (c.palette.panel, -0.12f), c.palette.bevelLight, 2.0f);
    for (int i = 0; i < 8; ++i)
    {
        // Eight columns at a pitch of 96. Dividers stand 6 pixels left of a column, the second
        // one's at 61 + 96 - 6 = 151, and stop at 500, just above the pad wells. The first column
        // needs none, as the recess ends beside it.
        const float columnX = 61.0f + 96.0f * (float) i;
        if (i > 0)
        {
            c.g.setColour (c.palette.panelEdge.withAlpha (0.5f));
            c.g.drawVerticalLine ((int) (columnX - 6.0f), instruments.getY() + 8.0f, 500.0f);
        }
        // Three knob wells per drum, with centres at 360.5, 414.5 and 468.5.
        for (int k = 0; k < 3; ++k)
            Well (c, P (96.5f + 96.0f * (float) i, 360.5f + 54.0f * (float) k), 19.0f);
        // Pad well, the pad picture sits in it.
        PanelPainter::Recess (c.g, R (56.0f + 96.0f * (float) i, 506.0f, 94.0f, 100.0f), 9.0f,
                              PanelPainter::Shade (c.palette.recess, -0.2f), c.palette.bevelLight, 3.0f);
        Legend (c, juce::String (i + 1), R (columnX + 70.0f, 482.0f, 16.0f, 10.0f), 8.0f);
    }
    // Comes after the columns because its box lies across their dividers and the lowest knob
    // wells.
    HelpText (c, "Assign up to three sound parameters to the knobs of each drum", R (300.0f, 470.0f, 280.0f, 13.0f));
    Legend (c, "INSTRUMENTS", R (40.0f, h - 34.0f, 120.0f, 10.0f), 8.5f, juce::Justification::centredLeft);
}

void DrawMini (const Canvas& c, float w, float h)
{
    // Width and height are used by the body alone. A different picture size would move the cheeks
    // and screws but leave the sections where they are.
    Body (c, w, h, 18.0f);

    Section (c, R (28.0f, 12.0f, 296.0f, 96.0f), "TRANSPORT");
    Well (c, P (357.5f, 52.5f), 25.0f);
    Well (c, P (555.5f, 52.5f), 25.0f);
    Legend (c, "SWING", R (330.0f, 78.0f, 55.0f, 10.0f));
    Legend (c, "VOLUME", R (528.0f, 78.0f, 55.0f, 10.0f));

    Screen (c, R (594.0f, 22.0f, 165.0f, 65.0f));

    Section (c, R (240.0f, 98.0f, 344.0f, 136.0f), "LIVE PAD");
    TouchSurface (c, R (276.0f, 112.0f, 169.0f, 102.0f));
    HelpText (c, "Play the performance effects with the mouse", R (452.0f, 200.0f, 132.0f, 24.0f));

    // As large as the well in the full-size pattern dish, where the wheel radius of 45 gets 3
    // pixels added.
    Well (c, P (667.0f, 160.0f), 48.0f);
    Legend (c, "JOG", R (640.0f, 100.0f, 54.0f, 10.0f));

    Section (c, R (28.0f, 122.0f, 200.0f, 84.0f), "PADS");
    Section (c, R (28.0f, 250.0f, 730.0f, 146.0f), "SEQUENCER");
    // Wider and lower than the section outline above, ending at 840 by 405 against 758 by 396.
    // Painted second, it covers most of the outline's lower edge.
    PanelPainter::Recess (c.g, R (42.0f, 339.0f, 798.0f, 66.0f), 5.0f, c.palette.recess, c.palette.bevelLight);
    HelpText (c, "Step keys select steps, banks or patterns after the mode keys", R (300.0f, 262.0f, 290.0f, 13.0f));

    // Knob column of the selected drum, right side.
    Section (c, R (766.0f, 44.0f, 90.0f, 246.0f), "KNOBS");
    for (int k = 0; k < 3; ++k)
        Well (c, P (799.5f, 77.5f + 92.0f * (float) k), 19.0f);

    // Pad wells 95 wide at a pitch of 98, which leaves 3 pixels between neighbours; the last one
    // ends at 830.
    for (int i = 0; i < 8; ++i)
        PanelPainter::Recess (c.g, R (49.0f + 98.0f * (float) i, 412.0f, 95.0f, 101.0f), 9.0f,
                              PanelPainter::Shade (c.palette.recess, -0.2f), c.palette.bevelLight, 3.0f);
}
} // namespace

juce::Image ControllerPanelArt::Draw (int width, int height, bool mini, bool overlay, const SkinPalette& palette,
                                      uint32_t seed)
{
    // Starts out cleared, so the area outside the body's rounded corners stays transparent.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // Seeded by the caller: the same seed, size, flags and palette take the same random numbers
    // and repeat the same grain.
    juce::Random random ((juce::int64) seed);
    const Canvas canvas { g, palette, random, overlay };
    if (mini)
        DrawMini (canvas, (float) width, (float) height);
    else
        DrawFullSize (canvas, (float) width, (float) height);
    return image;
}

} // namespace vexel_tools
