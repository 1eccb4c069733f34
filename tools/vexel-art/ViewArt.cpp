/*
 * Paints the sequencer's and song page's pictures with vector drawing, one picture per call. Draw
 * turns the picture's enum value into a painter and its state: runs of related pictures are split
 * by arithmetic on their offset, the rest go through a switch. The painters build on shared
 * helpers for plates and wells and on one set of screen colours, while page, select and letter
 * keys are handed to KeyPainter. The rows and the two backgrounds place their details at fixed
 * pixel positions, so their area must start at (0, 0); the small keys and cells work from whatever
 * area they get.
 */
#include "ViewArt.h"

#include "CaptionFonts.h"
#include "KeyPainter.h"
#include "PanelPainter.h"
#include "SkinPalette.h"

#include <cmath>

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;
using vexel_resources::LoosePicture;
using vexel_resources::SequencerLaneTool;
using vexel_resources::SongSelectPicture;

// The palette for the keys that KeyPainter draws; the other painters here use the colours below.
const SkinPalette& Chrome() { return SkinPalette::Chrome(); }

// The screen's own colours: a deep blue glass, its lines and its lit segments.
const juce::Colour screenGlass (10, 21, 32);
// The base face of track rows, lane areas, the toolbar and the song page. Each shades it a little
// up or down, so changing it shifts them all together.
const juce::Colour screenPlate (21, 37, 52);
const juce::Colour screenLine (52, 80, 104);
const juce::Colour gridLine (38, 62, 84);
const juce::Colour paleBlue (191, 223, 255);
// Amber marks what is on or selected, and pale blue what is hovered or playing. The hot amber is
// for accents within something lit: a hot step, the ink of a chosen tool, the top of a lit bar.
const juce::Colour amber (255, 153, 0);
const juce::Colour amberHot (255, 214, 120);


/** A row plate: a raised strip of the screen with a soft top highlight. */
void Plate (juce::Graphics& g, R area, juce::Colour face, float corner)
{
    juce::ColourGradient fill (PanelPainter::Shade (face, 0.08f), 0.0f, area.getY(), PanelPainter::Shade (face, -0.12f), 0.0f,
                               area.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (screenLine.withAlpha (0.9f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // The line stops one corner radius short of each end, so it does not stick out where the
    // plate's corners curve away.
    g.drawHorizontalLine ((int) area.getY() + 1, area.getX() + corner, area.getRight() - corner);
}

/** A sunk glass well. */
void Well (juce::Graphics& g, R area, float corner)
{
    PanelPainter::Recess (g, area, corner, screenGlass, screenLine.withAlpha (0.7f), 2.0f);
}

//==============================================================================
// Step keys: lit amber, hot when accented or under the play position.
void StepKey (juce::Graphics& g, R area, int kind)
{
    // The margin of 1.5 pixels leaves room inside the picture for the shadow and for part of the
    // glow around the cap.
    const R cap = area.reduced (1.5f, 1.5f);
    const float corner = 3.0f;
    // The kind is the picture's offset from seqStepOn, so these numbers depend on the enum's
    // order. Kinds 0 and 1 are lit, 5 returns early as a flat outline, and 2 to 4 share the unlit
    // cap below: 3 adds a pale blue rim and glow, 4 a shaded face and a full-strength rim.
    const bool lit = kind == 0 || kind == 1;
    if (kind == 5) // disabled: a flat, dim outline
    {
        g.setColour (screenPlate.withAlpha (0.6f));
        g.fillRoundedRectangle (cap, corner);
        g.setColour (screenLine.withAlpha (0.35f));
        g.drawRoundedRectangle (cap, corner, 1.0f);
        return;
    }
    PanelPainter::Shadow (g, cap, corner, 1.0f, 1.0f, 0.5f);
    if (lit)
    {
        // One core colour feeds the glow, the gradient and the rim, so the plain and the hot key
        // differ in nothing but this choice.
        const juce::Colour core = kind == 1 ? amberHot : amber;
        PanelPainter::Glow (g, cap, core, 2.5f, 0.35f);
        juce::ColourGradient fill (PanelPainter::Shade (core, 0.25f), 0.0f, cap.getY(), PanelPainter::Shade (core, -0.25f), 0.0f,
                                   cap.getBottom(), false);
        g.setGradientFill (fill);
        g.fillRoundedRectangle (cap, corner);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // A sheen 3 pixels high, starting 1.5 pixels below the cap's top and inset 3 pixels at
        // each side to clear the rounded corners.
        g.fillRoundedRectangle (cap.reduced (3.0f, 0.0f).withHeight (3.0f).translated (0.0f, 1.5f), 1.5f);
        g.setColour (PanelPainter::Shade (core, -0.5f));
        g.drawRoundedRectangle (cap, corner, 1.0f);
        return;
    }
    juce::Colour face = juce::Colour (30, 48, 66);
    if (kind == 4)
        face = PanelPainter::Shade (face, 0.18f);
    juce::ColourGradient fill (PanelPainter::Shade (face, 0.15f), 0.0f, cap.getY(), PanelPainter::Shade (face, -0.2f), 0.0f,
                               cap.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (cap, corner);
    g.setColour (kind == 3 ? paleBlue.withAlpha (0.85f) : screenLine.withAlpha (kind == 4 ? 1.0f : 0.8f));
    g.drawRoundedRectangle (cap, corner, kind == 3 ? 1.5f : 1.0f);
    if (kind == 3)
        PanelPainter::Glow (g, cap, paleBlue, 2.0f, 0.25f);
    // An unlit LED slot across the cap.
    g.setColour (juce::Colour (60, 44, 24).withAlpha (0.8f));
    // withHeight keeps the cap's top, so withY is what moves the slot 3 pixels down from it.
    g.fillRoundedRectangle (cap.reduced (6.0f, 0.0f).withHeight (2.0f).withY (cap.getY() + 3.0f), 1.0f);
}

//==============================================================================
// Track rows. The row draws its picture at (4, 0); its step row starts at x 6
// and its buttons every 40 pixels, so the steps' well starts at x 2 here.
constexpr float stepsLeft = 2.0f;
// RowTop takes 4 off this width, so the steps' well is 638 wide and ends at x 640. That leaves 6
// pixels before the track's side at 646, where the dividing line runs at x 644.
constexpr float stepsWidth = 642.0f;
constexpr float sideLeft = 646.0f;

// Used for collapsed rows and, with look 1, as the top of an expanded one. Hover changes the face
// itself, while selection keeps the normal face and adds amber light at the end, over everything
// else.
void RowTop (juce::Graphics& g, R area, int look) // 0 normal, 1 selected, 2 hovered
{
    juce::Colour face = screenPlate;
    if (look == 2)
        face = PanelPainter::Shade (face, 0.1f);
    // The strip always uses the top 35 pixels, whatever the area's height, so the same code serves
    // the tall expanded picture.
    Plate (g, area.withHeight (35.0f).reduced (0.5f, 1.0f), face, 5.0f);
    // The steps' well, the beats of four shaded in turn.
    const R well (stepsLeft, 6.0f, stepsWidth - 4.0f, 26.0f);
    Well (g, well, 4.0f);
    // A group is four steps of 40 pixels, which is 160. The odd groups get the tint: group 1
    // starts at 2 + 160 = 162 and ends at 322.
    for (int group = 0; group < 4; ++group)
        if (group % 2 == 1)
        {
            g.setColour (juce::Colours::white.withAlpha (0.025f));
            g.fillRect (R (well.getX() + 160.0f * (float) group, well.getY() + 1.0f, 160.0f, well.getHeight() - 2.0f));
        }
    // The track's side: a plate for its number, name, mute and solo.
    const R side (sideLeft, 3.0f, area.getRight() - sideLeft - 3.0f, 29.0f);
    // The side plate takes its width from the picture's right edge less a margin of 3, so the
    // picture must be wider than 649 pixels for it to show.
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRoundedRectangle (side, 3.0f);
    g.setColour (screenLine.withAlpha (0.5f));
    g.drawVerticalLine ((int) sideLeft - 2, 6.0f, 30.0f);
    if (look == 1)
    {
        // The selected drum: an amber edge light down the row's left end and along its rim.
        g.setColour (amber.withAlpha (0.75f));
        g.drawRoundedRectangle (area.withHeight (35.0f).reduced (1.0f, 1.5f), 5.0f, 1.2f);
        // The glow surrounds a bar 2 pixels wide and 20 high at the left end, clear of the row's
        // rounded corners.
        PanelPainter::Glow (g, R (1.0f, 8.0f, 2.0f, 20.0f), amber, 3.0f, 0.6f);
    }
}

/** The lane area of an expanded row: a glass well with the grid of the lane's display. */
void LaneArea (juce::Graphics& g, R area, LoosePicture picture)
{
    // The plate starts at y 33.5, just above the bottom edge of the row's strip at y 34. The
    // caller draws the strip afterwards, so it covers this seam; in the other order the lane's rim
    // would cut across the strip.
    Plate (g, area.withTrimmedTop (33.0f).reduced (0.5f, 0.5f), PanelPainter::Shade (screenPlate, -0.15f), 5.0f);
    // The editor lies at (9, 36) in the row, (5, 36) here; 635 x 114.
    const R lane (5.0f, 36.0f, 635.0f, 114.0f);
    // Expanding by one pixel puts the well's rim outside the editor's own rectangle.
    Well (g, lane.expanded (1.0f), 3.0f);
    // Step columns: one every 40 pixels, the beats of four brighter.
    for (int i = 1; i < 16; ++i)
    {
        g.setColour ((i % 4 == 0 ? screenLine : gridLine).withAlpha (i % 4 == 0 ? 0.8f : 0.45f));
        // The 3 taken off brings the lines onto the step grid of the row above: for i = 4 the x is
        // 5 + 160 - 3 = 162, the left edge of RowTop's first tinted group. The loop runs from 1 to
        // 15, so it marks the borders between steps and not the outer edges.
        g.drawVerticalLine ((int) lane.getX() + 40 * i - 3, lane.getY() + 2.0f, lane.getBottom() - 2.0f);
    }
    // Rounds to a whole pixel row, so a line at a fractional height stays one pixel thick. For
    // example, a quarter of the lane's height gives 36 + 28.5 = 64.5, drawn at 65.
    const auto hLine = [&] (float y, float alpha) {
        g.setColour (gridLine.withAlpha (alpha));
        g.drawHorizontalLine ((int) std::round (y), lane.getX() + 2.0f, lane.getRight() - 2.0f);
    };
    const float h = lane.getHeight();
    if (picture == LoosePicture::seqTrackExpandedPitch)
    {
        // Two octaves of semitones over 96 pixels from y 7: the octaves and fifths marked.
        for (int semitone = 0; semitone <= 24; ++semitone)
        {
            // Higher notes lie further up, 4 pixels per semitone. Semitone 0 is at 36 + 7 + 96 =
            // 139, semitone 12 at 91 and semitone 24 at 43; the fifths, 7 and 19, come out at 111
            // and 63. If the 7 or the 96 changes here but not in the lane's editor, the lines no
            // longer match its notes.
            const float y = lane.getY() + 7.0f + 96.0f * (1.0f - (float) semitone / 24.0f);
            const bool octave = semitone % 12 == 0;
            hLine (y, octave ? 0.9f : (semitone % 12 == 7 ? 0.55f : 0.22f));
        }
    }
    else if (picture == LoosePicture::seqTrackExpandedBipolar || picture == LoosePicture::seqTrackExpandedCentred)
    {
        // Lanes whose values spread from the middle get faint quarter lines and a pale blue line
        // at half height, y 36 + 57 = 93, which stands out as their zero.
        for (const float f : { 0.25f, 0.75f })
            hLine (lane.getY() + h * f, 0.35f);
        g.setColour (paleBlue.withAlpha (0.35f));
        g.drawHorizontalLine ((int) (lane.getY() + h * 0.5f), lane.getX() + 2.0f, lane.getRight() - 2.0f);
    }
    else
    {
        // The remaining lanes have no special centre line, so the half line is just somewhat
        // stronger than the quarters.
        for (const float f : { 0.25f, 0.5f, 0.75f })
            hLine (lane.getY() + h * f, f == 0.5f ? 0.55f : 0.3f);
    }
    // The right column: the tools' plate, the "All" switch and the lane's own switch and menu.
    const R tools (sideLeft - 1.0f, 36.0f, 68.0f, 50.0f);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRoundedRectangle (tools, 4.0f);
    g.setColour (screenLine.withAlpha (0.6f));
    g.drawRoundedRectangle (tools, 4.0f, 1.0f);
    PanelPainter::Caption (g, "LANES", R (sideLeft, 112.0f, 60.0f, 10.0f), CaptionFonts::Legend (7.5f), paleBlue.withAlpha (0.55f),
                           juce::Justification::centredLeft);
    g.setColour (screenLine.withAlpha (0.6f));
    // The rule sits at y 124, between the caption above, which ends at 122, and the well below,
    // which starts at 131.
    g.drawHorizontalLine (124, sideLeft, area.getRight() - 6.0f);
    Well (g, R (sideLeft + 16.0f, 131.0f, 49.0f, 17.0f), 3.0f);
}

//==============================================================================
void SmallKey (juce::Graphics& g, R area, int state, bool plusMinus) // state 0 normal, 1 hover, 2 on
{
    // One painter for two kinds of key: the cap is shared, then plusMinus picks either the sign,
    // which returns early, or the LED with its hover ring.
    const R cap = area.reduced (1.5f);
    juce::Colour face = juce::Colour (38, 58, 78);
    if (state == 1)
        face = PanelPainter::Shade (face, 0.2f);
    juce::ColourGradient fill (PanelPainter::Shade (face, 0.2f), 0.0f, cap.getY(), PanelPainter::Shade (face, -0.25f), 0.0f,
                               cap.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (state == 2 ? amber.withAlpha (0.9f) : screenLine);
    g.drawRoundedRectangle (cap, 3.0f, 1.0f);
    const juce::Colour mark = state == 2 ? amber : (state == 1 ? paleBlue : juce::Colour (122, 172, 222));
    const P c = cap.getCentre();
    if (plusMinus)
    {
        g.setColour (mark);
        // The horizontal bar is drawn in each state and the vertical one is added for the plus,
        // both about the same centre.
        g.fillRect (R (7.0f, 1.8f).withCentre (c));
        if (state != 2) // on shows the minus that closes the row
            g.fillRect (R (1.8f, 7.0f).withCentre (c));
        return;
    }
    PanelPainter::Led (g, R (7.0f, 7.0f).withCentre (c), amber, juce::Colour (70, 52, 30), state == 2);
    if (state == 1)
    {
        // The ring is 9 pixels across against the LED's 7, so it leaves a gap of a pixel all round
        // and the hover shows without lighting the LED.
        g.setColour (paleBlue.withAlpha (0.5f));
        g.drawEllipse (R (9.0f, 9.0f).withCentre (c), 1.0f);
    }
}

//==============================================================================
void ToolIcon (juce::Graphics& g, SequencerLaneTool tool, R box, juce::Colour colour)
{
    // Set once for all tools: the strokes, fills and lines below use this colour, so a case that
    // changes it must do so after its last mark.
    g.setColour (colour);
    const juce::PathStrokeType stroke (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path path;
    switch (tool)
    {
        case SequencerLaneTool::pen:
        {
            // A pencil lying from the lower left to the upper right.
            path.startNewSubPath (box.getX() + 2.0f, box.getBottom() - 2.0f);
            path.lineTo (box.getX() + 4.5f, box.getBottom() - 3.0f);
            path.lineTo (box.getRight() - 2.5f, box.getY() + 5.0f);
            path.lineTo (box.getRight() - 5.0f, box.getY() + 2.5f);
            path.lineTo (box.getX() + 3.0f, box.getBottom() - 4.5f);
            path.closeSubPath();
            g.strokePath (path, stroke);
            g.fillEllipse (R (2.5f, 2.5f).withCentre ({ box.getX() + 2.5f, box.getBottom() - 2.5f }));
            break;
        }
        case SequencerLaneTool::line:
        {
            const P a (box.getX() + 2.0f, box.getBottom() - 2.5f), b (box.getRight() - 2.0f, box.getY() + 2.5f);
            path.startNewSubPath (a);
            path.lineTo (b);
            g.strokePath (path, stroke);
            g.fillEllipse (R (4.0f, 4.0f).withCentre (a));
            g.fillEllipse (R (4.0f, 4.0f).withCentre (b));
            break;
        }
        case SequencerLaneTool::eraser:
        {
            juce::Path block;
            // Block and tip are built upright with the same left edge, height and vertical centre,
            // then turned by the same angle, about 40 degrees, around the box's centre. Any change
            // to one transform must be made to the other, or the filled tip slides off the
            // outline.
            block.addRoundedRectangle (R (box.getWidth() - 2.0f, box.getHeight() * 0.5f).withCentre (box.getCentre()), 1.5f);
            block.applyTransform (juce::AffineTransform::rotation (-0.7f, box.getCentreX(), box.getCentreY()));
            g.strokePath (block, stroke);
            juce::Path tip;
            tip.addRectangle (R (box.getWidth() * 0.35f, box.getHeight() * 0.5f).withPosition (box.getX() + 1.0f, box.getCentreY() - box.getHeight() * 0.25f));
            tip.applyTransform (juce::AffineTransform::rotation (-0.7f, box.getCentreX(), box.getCentreY()));
            g.fillPath (tip);
            g.drawHorizontalLine ((int) box.getBottom(), box.getX() + 2.0f, box.getRight() - 1.0f);
            break;
        }
        case SequencerLaneTool::offset:
        {
            const float cx = box.getCentreX();
            // The shaft ends one pixel short of the box at both ends. Its rounded ends reach 0.8
            // pixels further, so they stay within the arrow tips, which touch the box's edges.
            path.startNewSubPath (cx, box.getY() + 1.0f);
            path.lineTo (cx, box.getBottom() - 1.0f);
            g.strokePath (path, stroke);
            juce::Path up, down;
            up.addTriangle (cx - 3.5f, box.getY() + 4.5f, cx + 3.5f, box.getY() + 4.5f, cx, box.getY());
            down.addTriangle (cx - 3.5f, box.getBottom() - 4.5f, cx + 3.5f, box.getBottom() - 4.5f, cx, box.getBottom());
            g.fillPath (up);
            g.fillPath (down);
            g.drawHorizontalLine ((int) box.getCentreY(), box.getX(), box.getRight());
            break;
        }
        // Shares its drawing with default, so a tool value without a case of its own still gets a
        // visible icon.
        case SequencerLaneTool::smart:
        default:
        {
            // A four-pointed spark.
            const P c = box.getCentre();
            // The inner corners lie at (q, q) from the centre. With q at 0.28 of r their two
            // offsets add up to 0.56 r, less than r, which pulls the sides inwards; at half of r
            // the spark would turn into a plain diamond.
            const float r = box.getWidth() * 0.5f, q = r * 0.28f;
            path.startNewSubPath (c.x, c.y - r);
            path.lineTo (c.x + q, c.y - q);
            path.lineTo (c.x + r, c.y);
            path.lineTo (c.x + q, c.y + q);
            path.lineTo (c.x, c.y + r);
            path.lineTo (c.x - q, c.y + q);
            path.lineTo (c.x - r, c.y);
            path.lineTo (c.x - q, c.y - q);
            path.closeSubPath();
            g.fillPath (path);
            break;
        }
    }
}

// The state comes from the picture's offset, so its order must match the enum's. It is not the
// order of the page keys, where 2 is disabled and 3 is on.
void ToolKey (juce::Graphics& g, R area, SequencerLaneTool tool, int state) // 0 off, 1 hover, 2 on
{
    const R cap = area.reduced (1.0f);
    juce::Colour face = state == 2 ? juce::Colour (70, 52, 26) : juce::Colour (34, 52, 70);
    if (state == 1)
        face = PanelPainter::Shade (face, 0.18f);
    PanelPainter::Shadow (g, cap, 3.0f, 1.0f, 1.0f, 0.45f);
    juce::ColourGradient fill (PanelPainter::Shade (face, 0.2f), 0.0f, cap.getY(), PanelPainter::Shade (face, -0.25f), 0.0f,
                               cap.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (state == 2 ? amber : screenLine);
    g.drawRoundedRectangle (cap.reduced (0.5f), 3.0f, 1.0f);
    if (state == 2)
        PanelPainter::Glow (g, cap.reduced (2.0f), amber, 2.0f, 0.25f);
    const juce::Colour ink = state == 2 ? amberHot : (state == 1 ? paleBlue : juce::Colour (122, 172, 222));
    // The icon box is the cap less 5 pixels a side. ToolIcon scales only partly with it, as stroke
    // widths and some insets are fixed, so a much smaller key would crowd the icon.
    ToolIcon (g, tool, cap.reduced (5.0f), ink);
}

//==============================================================================
/** A screen's value field: a dark LCD well. */
void ValueField (juce::Graphics& g, R area)
{
    // The given area is the field itself; the well's rim goes one pixel outside it.
    Well (g, area.expanded (1.0f), 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.fillRect (area.reduced (2.0f).withHeight (area.getHeight() * 0.4f));
}

void ToolbarBackground (juce::Graphics& g, R area)
{
    Plate (g, area.reduced (0.5f), screenPlate, 6.0f);
    // Fields as the bar lays them out, and what each shows.
    struct Field
    {
        R bounds;
    };
    // Positions in the toolbar's own pixels, so they must move together with the captions below.
    // The paired fields sit one pixel apart: the first ends at 5 + 35 = 40 and the second starts
    // at 41.
    const R fields[] = { { 5, 5, 35, 17 }, { 41, 5, 35, 17 }, { 112, 5, 61, 17 }, { 209, 5, 33, 17 },
                         { 243, 5, 33, 17 }, { 312, 5, 33, 17 }, { 346, 5, 33, 17 } };
    for (const R& f : fields)
        ValueField (g, f);
    const juce::Font legend = CaptionFonts::Legend (7.5f);
    const juce::Colour ink = paleBlue.withAlpha (0.6f);
    // Drawn after the fields, because it straddles the gap between the first two, from x 39 to 43,
    // and their wells would otherwise cover it.
    PanelPainter::Caption (g, "/", R (39.0f, 5.0f, 4.0f, 17.0f), CaptionFonts::Legend (10.0f), ink);
    // One caption spans both fields of the signature: 35 + 1 + 35 = 71 pixels.
    PanelPainter::Caption (g, "SIGNATURE", R (5.0f, 25.0f, 71.0f, 9.0f), legend, ink);
    PanelPainter::Caption (g, "RESOLUTION", R (112.0f, 25.0f, 61.0f, 9.0f), legend, ink);
    PanelPainter::Caption (g, "BARS", R (209.0f, 25.0f, 33.0f, 9.0f), legend, ink);
    PanelPainter::Caption (g, "STEPS", R (243.0f, 25.0f, 33.0f, 9.0f), legend, ink);
    PanelPainter::Caption (g, "BANK", R (312.0f, 25.0f, 33.0f, 9.0f), legend, ink);
    PanelPainter::Caption (g, "PATTERN", R (346.0f, 25.0f, 40.0f, 9.0f), legend, ink);
    // The page keys' tray and a thin rule between the groups.
    Well (g, R (423.0f, 1.5f, 146.0f, 36.0f), 5.0f);
    PanelPainter::Caption (g, "PAGE", R (573.0f, 12.0f, 40.0f, 12.0f), legend, ink, juce::Justification::centredLeft);
    // Each rule falls into a gap between two groups; the one at 92, for instance, stands between
    // the field ending at 76 and the one starting at 112.
    for (const float x : { 92.0f, 190.0f, 294.0f, 404.0f })
    {
        g.setColour (screenLine.withAlpha (0.6f));
        g.drawVerticalLine ((int) x, 6.0f, 36.0f);
    }
}

// Maps the offset within one page's pictures to a key state. Any other value, 0 included, gives
// the normal look.
KeyState KeyStateOfPage (int state)
{
    switch (state)
    {
        case 1: return KeyState::over;
        case 2: return KeyState::disabled;
        case 3: return KeyState::on;
        default: return KeyState::normal;
    }
}

// The page indexes the legend table directly and must be 0 to 3. Page 1 in state 2, for example,
// is the key "17-32" in its disabled look.
void PageKey (juce::Graphics& g, R area, int page, int state)
{
    static constexpr const char* legends[4] = { "1-16", "17-32", "33-48", "49-64" };
    KeyLook look;
    look.shape = KeyLook::Shape::rounded;
    look.light = KeyLook::Light::strip;
    look.legend = legends[page];
    look.legendHeight = 8.0f;
    KeyPainter::Draw (g, area.reduced (1.0f), look, KeyStateOfPage (state), Chrome());
}

//==============================================================================
// The song page. Its plate is drawn at (4, 5) of the page.
const P circleCentre (631.0f, 107.0f); // the pattern circle's centre, page (635, 112)

void SongBackground (juce::Graphics& g, R area)
{
    juce::Path plate;
    plate.addRoundedRectangle (area.reduced (0.5f), 8.0f);
    // The circle's middle stays clear: the playing song's pulse shows through it.
    juce::Path window;
    // The window's radius is 68, one less than the ring's inner radius of 69, so the amber line
    // drawn there frames the hole without reaching into it.
    window.addEllipse (R (136.0f, 136.0f).withCentre (circleCentre));
    // A copy, since the plain plate is needed again for the outline. The even-odd rule leaves the
    // part that both shapes cover unfilled, and that makes the hole; a fill of the whole plate
    // would hide the pulse.
    juce::Path clipped = plate;
    clipped.addPath (window);
    clipped.setUsingNonZeroWinding (false);
    {
        juce::ColourGradient fill (PanelPainter::Shade (screenPlate, 0.06f), 0.0f, 0.0f, PanelPainter::Shade (screenPlate, -0.2f),
                                   0.0f, area.getBottom(), false);
        g.setGradientFill (fill);
        g.fillPath (clipped);
    }
    g.setColour (screenLine);
    g.strokePath (plate, juce::PathStrokeType (1.0f));

    // The author picture's frame.
    const R frame (12.0f, 14.0f, 135.0f, 135.0f);
    // The frame rectangle is the picture's place, 135 pixels square. The well and the line lie 3
    // and 1 pixels outside it, so the picture does not cover them.
    Well (g, frame.expanded (3.0f), 4.0f);
    g.setColour (screenLine.withAlpha (0.8f));
    g.drawRect (frame.expanded (1.0f), 1.0f);
    PanelPainter::Caption (g, "PROJECT", R (12.0f, 153.0f, 135.0f, 10.0f), CaptionFonts::Legend (7.5f), paleBlue.withAlpha (0.55f));

    // The summary's glass and the clipboard's line under it.
    Well (g, R (156.0f, 44.0f, 322.0f, 74.0f), 5.0f);
    PanelPainter::Caption (g, "SONG", R (160.0f, 22.0f, 120.0f, 16.0f), CaptionFonts::Legend (13.0f), paleBlue.withAlpha (0.8f),
                           juce::Justification::centredLeft);
    Well (g, R (194.0f, 162.0f, 306.0f, 40.0f), 4.0f);

    // The letter keys' tray.
    Well (g, R (0.0f, 167.0f, 132.0f, 40.0f).translated (1.0f, -2.0f), 4.0f);

    // The pattern circle: an engraved dial ring with a tick by every key, the window in its middle.
    const float outer = 104.0f, inner = 69.0f;
    // Even-odd again: two circles with one centre leave a band 35 pixels wide, from radius 69 to
    // 104, and the middle stays clear.
    juce::Path ring;
    ring.addEllipse (R (outer * 2.0f, outer * 2.0f).withCentre (circleCentre));
    ring.addEllipse (R (inner * 2.0f, inner * 2.0f).withCentre (circleCentre));
    ring.setUsingNonZeroWinding (false);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillPath (ring);
    g.setColour (screenLine);
    g.drawEllipse (R (outer * 2.0f, outer * 2.0f).withCentre (circleCentre), 1.2f);
    g.setColour (amber.withAlpha (0.5f));
    g.drawEllipse (R (inner * 2.0f, inner * 2.0f).withCentre (circleCentre), 1.5f);
    for (int i = 0; i < 16; ++i)
    {
        const float angle = juce::MathConstants<float>::twoPi * (float) i / 16.0f;
        // Angle 0 points up and the angle grows clockwise, since y runs downwards: i = 0 gives (0,
        // -1), the top, and i = 4 gives (1, 0), the right.
        const P dir (std::sin (angle), -std::cos (angle));
        g.setColour (paleBlue.withAlpha (i % 4 == 0 ? 0.7f : 0.3f));
        // Ticks start at radius 72. Every fourth one reaches 78 and the others 75, so the quarters
        // stand out by length as well as by weight and brightness.
        g.drawLine (juce::Line<float> (circleCentre + dir * (inner + 3.0f), circleCentre + dir * (inner + (i % 4 == 0 ? 9.0f : 6.0f))),
                    i % 4 == 0 ? 1.5f : 1.0f);
    }
    // The caption lies in the ring's lower band, 90 to 100 pixels below the centre, clear of the
    // bottom tick, which ends at 78.
    PanelPainter::Caption (g, "PATTERNS", R (circleCentre.x - 40.0f, 197.0f, 80.0f, 10.0f), CaptionFonts::Legend (7.5f),
                           paleBlue.withAlpha (0.55f));
}

// Blink and on share one key state; SelectKey tells them apart by the colour of the light.
KeyState KeyStateOfSelect (SongSelectPicture picture)
{
    switch (picture)
    {
        case SongSelectPicture::hover: return KeyState::over;
        case SongSelectPicture::pressed: return KeyState::down;
        case SongSelectPicture::on: return KeyState::on;
        case SongSelectPicture::blink: return KeyState::on;
        case SongSelectPicture::blinkHover: return KeyState::onOver;
        case SongSelectPicture::normal:
        default: return KeyState::normal;
    }
}

// The index counts from zero within its own kind: index 2 reads "C" on a bank key and "3" on a
// pattern key. Banks are rounded keys with a light strip, patterns round ones with a light ring.
void SelectKey (juce::Graphics& g, R area, bool bank, int index, SongSelectPicture picture)
{
    KeyLook look;
    const bool blink = picture == SongSelectPicture::blink || picture == SongSelectPicture::blinkHover;
    if (bank)
    {
        look.shape = KeyLook::Shape::rounded;
        look.light = KeyLook::Light::strip;
        look.legend = juce::String::charToString ((juce::juce_wchar) ('A' + index));
        look.legendHeight = 10.0f;
    }
    else
    {
        look.shape = KeyLook::Shape::round;
        look.light = KeyLook::Light::ring;
        look.legend = juce::String (index + 1);
        look.legendHeight = 10.0f;
    }
    // A blinking key is the playing one: lit in the screen's pale blue, not the choice's amber.
    if (blink)
        look.ledColour = paleBlue;
    KeyPainter::Draw (g, area.reduced (1.0f), look, KeyStateOfSelect (picture), Chrome());
}

// The key is left blank, with neither legend nor light, so the two pictures differ only in the key
// state.
void LetterKey (juce::Graphics& g, R area, bool pressed)
{
    KeyLook look;
    look.shape = KeyLook::Shape::rounded;
    look.light = KeyLook::Light::none;
    KeyPainter::Draw (g, area.reduced (0.5f), look, pressed ? KeyState::down : KeyState::normal, Chrome());
}

void ChainCell (juce::Graphics& g, R area, LoosePicture picture)
{
    const R cell = area.reduced (0.5f, 0.5f);
    switch (picture)
    {
        case LoosePicture::songBarLit:
        {
            juce::ColourGradient fill (amberHot, 0.0f, cell.getY(), amber, 0.0f, cell.getBottom(), false);
            g.setGradientFill (fill);
            g.fillRoundedRectangle (cell, 2.5f);
            g.setColour (PanelPainter::Shade (amber, -0.45f));
            g.drawRoundedRectangle (cell, 2.5f, 1.0f);
            break;
        }
        case LoosePicture::songBarPlaceholder:
        {
            g.setColour (screenGlass.withAlpha (0.6f));
            g.fillRoundedRectangle (cell, 2.5f);
            const float dashes[] = { 2.0f, 2.0f };
            juce::Path outline;
            outline.addRoundedRectangle (cell.reduced (0.5f), 2.5f);
            juce::Path dashed;
            // createDashedStroke yields the dashes as closed shapes, 2 pixels on and 2 off, so the
            // result is filled; stroking it would outline each dash instead.
            juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
            g.setColour (screenLine);
            g.fillPath (dashed);
            break;
        }
        // Takes the normal and the hovered cell. Hover shades the whole gradient up and swaps the
        // dark rim for pale blue, but keeps the cell's size.
        default:
        {
            const bool over = picture == LoosePicture::songBarOver;
            const juce::Colour face (150, 178, 204);
            juce::ColourGradient fill (PanelPainter::Shade (face, over ? 0.35f : 0.15f), 0.0f, cell.getY(),
                                       PanelPainter::Shade (face, over ? 0.0f : -0.2f), 0.0f, cell.getBottom(), false);
            g.setGradientFill (fill);
            g.fillRoundedRectangle (cell, 2.5f);
            g.setColour (over ? paleBlue : juce::Colour (60, 86, 110));
            g.drawRoundedRectangle (cell, 2.5f, 1.0f);
            break;
        }
    }
}
} // namespace

void ViewArt::Draw (juce::Graphics& g, R area, LoosePicture picture)
{
    using L = LoosePicture;
    // The tests below compare positions in the enum, so each run must stay contiguous and in
    // order. A picture inserted inside a run shifts the states of those after it.
    const int index = (int) picture;
    if (index >= (int) L::seqStepOn && index <= (int) L::seqStepDisabled)
        return StepKey (g, area, index - (int) L::seqStepOn);
    if (index >= (int) L::seqLaneToolsFirst && index < (int) L::seqToolbarBackground)
    {
        const int offset = index - (int) L::seqLaneToolsFirst;
        // The quotient is the tool and the remainder its state. With three pictures per tool,
        // offset 7 gives tool 2 in state 1, the hovered look; the tool's number must follow the
        // order of SequencerLaneTool.
        return ToolKey (g, area, (SequencerLaneTool) (offset / vexel_resources::laneToolPictureCount),
                        offset % vexel_resources::laneToolPictureCount);
    }
    if (index >= (int) L::seqPageButtonsFirst && index < (int) L::songBackground)
    {
        const int offset = index - (int) L::seqPageButtonsFirst;
        // The same split for pages: with four pictures per page, offset 6 is page 1 in state 2.
        return PageKey (g, area, offset / vexel_resources::pageButtonPictureCount, offset % vexel_resources::pageButtonPictureCount);
    }
    if (index >= (int) L::songBankButtonsFirst && index < (int) L::songBarNormal)
    {
        const int offset = index - (int) L::songBankButtonsFirst;
        const int key = offset / vexel_resources::songSelectPictureCount;
        const auto state = (SongSelectPicture) (offset % vexel_resources::songSelectPictureCount);
        // Bank keys come first in the run and pattern keys follow, so taking songBankCount off
        // makes the pattern index start at zero again.
        const bool bank = key < vexel_resources::songBankCount;
        return SelectKey (g, area, bank, bank ? key : key - vexel_resources::songBankCount, state);
    }
    switch (picture)
    {
        case L::seqTrackCollapsed: RowTop (g, area, 0); break;
        case L::seqTrackCollapsedSelected: RowTop (g, area, 1); break;
        case L::seqTrackCollapsedHovered: RowTop (g, area, 2); break;
        case L::seqTrackExpandedPitch:
        case L::seqTrackExpandedBipolar:
        case L::seqTrackExpandedCentred:
        case L::seqTrackExpandedBars:
            // The lane goes first and the row's strip over its top edge. Expanded rows use look 1,
            // so they show as selected.
            LaneArea (g, area, picture);
            RowTop (g, area, 1);
            break;
        case L::seqPlusMinusNormal: SmallKey (g, area, 0, true); break;
        case L::seqPlusMinusOver: SmallKey (g, area, 1, true); break;
        case L::seqPlusMinusOn: SmallKey (g, area, 2, true); break;
        case L::seqEnableNormal: SmallKey (g, area, 0, false); break;
        case L::seqEnableOver: SmallKey (g, area, 1, false); break;
        case L::seqEnableOn: SmallKey (g, area, 2, false); break;
        case L::seqToolbarBackground: ToolbarBackground (g, area); break;
        case L::songBackground: SongBackground (g, area); break;
        case L::songLetterKey: LetterKey (g, area, false); break;
        case L::songLetterPressed: LetterKey (g, area, true); break;
        case L::songBarNormal:
        case L::songBarLit:
        case L::songBarOver:
        case L::songBarPlaceholder: ChainCell (g, area, picture); break;
        // A picture that belongs to none of these groups draws nothing and raises no error.
        default: break;
    }
}

} // namespace vexel_tools
