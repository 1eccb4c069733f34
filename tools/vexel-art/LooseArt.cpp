/*
 * Draws the single pictures of the skin that stand outside the control registry, and is the entry
 * point that hands others on to the specialised painters. The draw call first offers the picture
 * to those painters, then treats multi-frame pictures as knob strips, then resolves runs of
 * related pictures by arithmetic on the enumeration, and last picks single ones by name. The
 * helpers all work alike: they get a graphics context and an area and paint from back to front, so
 * the order of their calls is the layering. Most take their colours from the shared chrome
 * palette, and a few from lightened or neutral copies of it. Random grain is seeded with
 * constants, which keeps it repeatable from run to run.
 */
#include "LooseArt.h"

#include "InstrumentArt.h"

#include "CaptionFonts.h"
#include "KeyPainter.h"
#include "KnobPainter.h"
#include "PanelPainter.h"
#include "SkinPalette.h"
#include "CoverFlowArt.h"
#include "LibraryScreenArt.h"
#include "StudioPageArt.h"
#include "ViewArt.h"

#include "resources/EffectPanelCatalogue.h"

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;
using vexel_resources::LoosePicture;
using vexel_resources::SwitchPictureState;
using vexel_resources::ToolbarButton;

const SkinPalette& Chrome() { return SkinPalette::Chrome(); }

// The order is used as well as the names: list pictures are turned into a value by a cast from
// their offset, so pressed must stay 0, normal 1 and hovered 2.
enum class Hover
{
    pressed,
    normal,
    hovered,
};

juce::Colour ThumbColour (Hover hover)
{
    switch (hover)
    {
        case Hover::pressed: return juce::Colour (255, 153, 0);
        case Hover::hovered: return juce::Colour (150, 196, 240);
        case Hover::normal:
        default: return juce::Colour (96, 134, 170);
    }
}

/** A vertical groove the thumb runs in. */
void Track (juce::Graphics& g, R area)
{
    const SkinPalette& c = Chrome();
    // The recess leaves four pixels free on either side, so the whole area is filled with the
    // panel colour first.
    g.setColour (c.panel);
    g.fillRect (area);
    PanelPainter::Recess (g, area.reduced (4.0f, 1.0f), 4.0f, c.recess, c.bevelLight, 3.0f);
    // A faint guide line along the middle, stopping four pixels short of both ends.
    g.setColour (c.sectionLine.withAlpha (0.35f));
    g.drawVerticalLine ((int) area.getCentreX(), area.getY() + 4.0f, area.getBottom() - 4.0f);
}

/** A scroll button with an arrow pointing up (the look and feel turns it for the other directions). */
void ScrollButton (juce::Graphics& g, R area, Hover hover, bool pointsDown)
{
    const SkinPalette& c = Chrome();
    // Half a pixel down is the whole travel of a pressed button; the arrow is centred on the cap
    // and moves with it.
    const R cap = area.reduced (2.0f, 1.0f).translated (0.0f, hover == Hover::pressed ? 0.5f : 0.0f);
    juce::Colour face = hover == Hover::hovered ? PanelPainter::Shade (c.keyFace, 0.15f) : c.keyFace;
    if (hover == Hover::pressed)
        face = PanelPainter::Shade (c.keyFace, -0.2f);
    // The upper end is lighter than the face in every state, so the cap looks raised even while
    // pressed.
    juce::ColourGradient fill (PanelPainter::Shade (face, 0.2f), 0.0f, cap.getY(), face, 0.0f, cap.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (c.panelEdge);
    g.drawRoundedRectangle (cap, 3.0f, 0.8f);
    const R arrow = R (7.0f, 5.0f).withCentre (cap.getCentre());
    KeyPainter::DrawIcon (g, pointsDown ? KeyIcon::down : KeyIcon::up, arrow,
                          hover == Hover::pressed ? c.ledOn : (hover == Hover::hovered ? c.caption : c.ledAlt));
}

/** A vertical scroll thumb with grip ridges in its middle. */
void Thumb (juce::Graphics& g, R area, Hover hover)
{
    const SkinPalette& c = Chrome();
    const R bar = area.reduced (3.0f, 1.0f);
    const juce::Colour tint = ThumbColour (hover);
    PanelPainter::Shadow (g, bar, 4.0f, 1.0f, 1.0f, 0.4f);
    // The shading runs from left to right, across the bar, which makes it look round along its
    // length.
    juce::ColourGradient fill (PanelPainter::Shade (tint, 0.2f), bar.getX(), 0.0f, PanelPainter::Shade (tint, -0.35f),
                               bar.getRight(), 0.0f, false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (bar, 5.0f);
    g.setColour (c.panelEdge.withAlpha (0.8f));
    g.drawRoundedRectangle (bar, 5.0f, 0.8f);
    // Five ridges, three pixels apart, from 6 above the centre to 6 below it. Each is a dark line
    // with a light one directly under it, which the eye reads as a cut.
    for (int i = -2; i <= 2; ++i)
    {
        const float y = bar.getCentreY() + (float) i * 3.0f;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawHorizontalLine ((int) y, bar.getX() + 3.0f, bar.getRight() - 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawHorizontalLine ((int) y + 1, bar.getX() + 3.0f, bar.getRight() - 3.0f);
    }
}

void PropertyRow (juce::Graphics& g, R area, bool header, bool tall)
{
    const SkinPalette& c = Chrome();
    // The section header is a different picture altogether and returns early: it has no column
    // line, and the tall flag has no effect on it.
    if (header)
    {
        juce::ColourGradient band (juce::Colour (44, 74, 100), 0.0f, 0.0f, juce::Colour (24, 38, 51), 0.0f, area.getBottom(), false);
        g.setGradientFill (band);
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (c.bevelLight.withAlpha (0.6f));
        g.drawHorizontalLine (0, 3.0f, area.getRight() - 3.0f);
        g.setColour (c.ledOn.withAlpha (0.7f));
        // An accent one pixel high that leaves the lowest pixel row of the band free beneath it.
        g.fillRect (R (area.getX(), area.getBottom() - 2.0f, area.getWidth(), 1.0f));
        return;
    }
    const juce::Colour base = tall ? juce::Colour (22, 40, 56) : juce::Colour (18, 33, 47);
    juce::ColourGradient band (PanelPainter::Shade (base, 0.05f), 0.0f, 0.0f, PanelPainter::Shade (base, -0.1f), 0.0f,
                               area.getBottom(), false);
    g.setGradientFill (band);
    g.fillRect (area);
    // The name column and the value column meet where the values start (x 256).
    g.setColour (c.panelEdge);
    // The split between the columns is at a fixed x and does not follow the row's width. The dark
    // line here and the light one beside it form a groove that stops three pixels from the top and
    // bottom.
    g.fillRect (R (252.0f, 3.0f, 1.0f, area.getHeight() - 6.0f));
    g.setColour (c.sectionLine.withAlpha (0.5f));
    g.fillRect (R (253.0f, 3.0f, 1.0f, area.getHeight() - 6.0f));
    g.setColour (c.panelEdge);
    g.drawHorizontalLine ((int) area.getBottom() - 1, 0.0f, area.getRight());
}

/** A small box with a sign: plus (closed section) or minus (open section). */
void SignBox (juce::Graphics& g, R area, bool plus, bool hovered)
{
    const SkinPalette& c = Chrome();
    const R box = area.reduced (2.0f);
    juce::ColourGradient fill (hovered ? juce::Colour (70, 104, 136) : c.keyFaceLight, 0.0f, box.getY(),
                               hovered ? juce::Colour (44, 70, 96) : c.keyFace, 0.0f, box.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (c.panelEdge);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    g.setColour (hovered ? c.ledOn : c.caption);
    const P centre = box.getCentre();
    // The horizontal bar belongs to both signs; a plus only adds the upright one, so the two
    // pictures match exactly in the shared part.
    g.fillRect (R (7.0f, 1.6f).withCentre (centre));
    if (plus)
        g.fillRect (R (1.6f, 7.0f).withCentre (centre));
}

void TickBox (juce::Graphics& g, R area, bool hovered, bool ticked)
{
    const SkinPalette& c = Chrome();
    const R box = area.reduced (1.5f);
    PanelPainter::Recess (g, box, 3.0f, c.recess, c.bevelLight, 2.5f);
    g.setColour (hovered ? c.captionAlt.withAlpha (0.8f) : c.sectionLine);
    // The border is set half a pixel inwards, so that a line one pixel wide lies inside the box.
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 1.0f);
    if (ticked)
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 3.0f, box.getCentreY());
        // The corner of the tick. In a picture of 16 by 16 the box spans 1.5 to 14.5, so the
        // stroke goes from (4.5, 8) down to about (7, 11) and up to (12, 4.5).
        tick.lineTo (box.getX() + box.getWidth() * 0.42f, box.getBottom() - 3.5f);
        tick.lineTo (box.getRight() - 2.5f, box.getY() + 3.0f);
        // The glow goes under the stroke; drawn after it, it would soften the tick's edges.
        PanelPainter::Glow (g, box, c.ledOn, 2.0f, 0.25f);
        g.setColour (c.ledOn);
        g.strokePath (tick, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

/** The mixer's fader cap: ribbed, with the centre line in orange. */
void FaderThumb (juce::Graphics& g, R area, Hover hover)
{
    const SkinPalette& c = Chrome();
    const R cap = area.reduced (1.0f, 2.0f).translated (0.0f, hover == Hover::pressed ? 0.5f : 0.0f);
    PanelPainter::Shadow (g, cap, 3.0f, 1.5f, 1.5f, 0.5f);
    juce::Colour face = juce::Colour (150, 156, 166);
    if (hover == Hover::hovered)
        face = PanelPainter::Shade (face, 0.2f);
    if (hover == Hover::pressed)
        face = PanelPainter::Shade (face, -0.2f);
    juce::ColourGradient fill (PanelPainter::Shade (face, 0.3f), 0.0f, cap.getY(), PanelPainter::Shade (face, -0.4f), 0.0f,
                               cap.getBottom(), false);
    // Two stops only 0.02 apart turn the smooth shading into a sharp crease across the middle,
    // darker above and lighter below.
    fill.addColour (0.5, PanelPainter::Shade (face, -0.2f));
    fill.addColour (0.52, PanelPainter::Shade (face, 0.15f));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (c.panelEdge);
    g.drawRoundedRectangle (cap, 3.0f, 0.8f);
    // The ribs sit at sevenths of the cap's height. The third and fourth are left out because they
    // would crowd the orange line at the centre, so two remain above it and two below.
    for (int i = 1; i < 7; ++i)
    {
        if (i == 3 || i == 4)
            continue;
        const float y = cap.getY() + cap.getHeight() * (float) i / 7.0f;
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        g.drawHorizontalLine ((int) y, cap.getX() + 2.0f, cap.getRight() - 2.0f);
    }
    // Two pixels high around the exact centre, and drawn after the ribs so that nothing crosses
    // it.
    g.setColour (hover == Hover::pressed ? c.ledOn : PanelPainter::Shade (c.ledOn, -0.1f));
    g.fillRect (R (cap.getX() + 1.0f, cap.getCentreY() - 1.0f, cap.getWidth() - 2.0f, 2.0f));
}

/** A dialog button skin: 10-pixel end caps around a 2-pixel middle column of
    the same face, so it stretches to any width. The face is the upper part;
    the lowest rows are its lip. */
void DialogButton (juce::Graphics& g, R area, Hover hover)
{
    const SkinPalette& c = Chrome();
    const bool pressed = hover == Hover::pressed;
    // The face keeps its height and moves down by one pixel when pressed. In a picture 30 high it
    // spans 1.5 to 25.5, or 2.5 to 26.5 when pressed; the rows beneath are for the lip.
    const R face = R (area.getX() + 1.0f, area.getY() + (pressed ? 2.5f : 1.5f), area.getWidth() - 2.0f, area.getHeight() - 6.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The lip is the same shape in black, pushed down behind the face. It shows 2.5 pixels
    // normally and only 1 when pressed, which gives the impression of travel.
    g.fillRoundedRectangle (face.translated (0.0f, pressed ? 1.0f : 2.5f), 5.0f);
    juce::Colour top = hover == Hover::hovered ? juce::Colour (76, 112, 146) : juce::Colour (58, 86, 112);
    juce::Colour bottom = hover == Hover::hovered ? juce::Colour (40, 64, 88) : juce::Colour (30, 48, 66);
    if (pressed)
    {
        // Pressing reverses the shading, with the dark end now at the top, so the face looks
        // pushed in.
        top = juce::Colour (36, 56, 76);
        bottom = juce::Colour (52, 78, 102);
    }
    juce::ColourGradient fill (top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (face, 5.0f);
    g.setColour (pressed ? c.ledOn.withAlpha (0.8f) : c.bevelLight.withAlpha (0.7f));
    g.drawHorizontalLine ((int) face.getY() + 1, face.getX() + 4.0f, face.getRight() - 4.0f);
    g.setColour (c.panelEdge);
    g.drawRoundedRectangle (face, 5.0f, 1.0f);
    // The extra ring is drawn inside the border and only for the hovered state.
    if (hover == Hover::hovered)
    {
        g.setColour (c.ledAlt.withAlpha (0.5f));
        g.drawRoundedRectangle (face.reduced (1.0f), 4.0f, 1.0f);
    }
}

void FolderIcon (juce::Graphics& g, R area)
{
    const R body = area.reduced (2.0f, 5.0f).translated (0.0f, 1.5f);
    juce::Path tab;
    // The tab reaches two pixels into the body and is painted first, so only its upper three
    // pixels stay visible.
    tab.addRoundedRectangle (body.getX(), body.getY() - 3.0f, body.getWidth() * 0.45f, 5.0f, 1.5f);
    g.setColour (juce::Colour (200, 130, 30));
    g.fillPath (tab);
    juce::ColourGradient fill (juce::Colour (255, 184, 70), 0.0f, body.getY(), juce::Colour (214, 128, 20), 0.0f,
                               body.getBottom(), false);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (body, 2.0f);
    g.setColour (juce::Colour (120, 70, 10));
    g.drawRoundedRectangle (body, 2.0f, 0.8f);
}

void DocumentIcon (juce::Graphics& g, R area)
{
    const R page = area.reduced (5.0f, 2.0f);
    const float fold = 6.0f;
    juce::Path sheet;
    // The outline leaves out the upper right corner along a diagonal of 6 by 6 pixels; the darker
    // triangle below lies inside that diagonal as the folded paper.
    sheet.startNewSubPath (page.getX(), page.getY());
    sheet.lineTo (page.getRight() - fold, page.getY());
    sheet.lineTo (page.getRight(), page.getY() + fold);
    sheet.lineTo (page.getRight(), page.getBottom());
    sheet.lineTo (page.getX(), page.getBottom());
    sheet.closeSubPath();
    g.setColour (juce::Colour (226, 234, 244));
    g.fillPath (sheet);
    g.setColour (juce::Colour (70, 90, 110));
    g.strokePath (sheet, juce::PathStrokeType (0.8f));
    juce::Path corner;
    // Its long side is exactly the diagonal of the page's outline, so both have to use the same
    // fold size.
    corner.addTriangle (page.getRight() - fold, page.getY(), page.getRight() - fold, page.getY() + fold, page.getRight(),
                        page.getY() + fold);
    g.setColour (juce::Colour (170, 186, 204));
    g.fillPath (corner);
    // A waveform printed on the page: these are sound files.
    juce::Path wave;
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven points spread evenly over the page's width less two pixels on each side.
        const float x = page.getX() + 2.0f + (page.getWidth() - 4.0f) * (float) i / 10.0f;
        // Even points go up and odd ones down, by heights that repeat as 1, 4, 3, 2. The remainder
        // only looks irregular, so the icon comes out the same each time.
        const float y = page.getCentreY() + 3.0f + ((i % 2) == 0 ? -1.0f : 1.0f) * (float) (1 + (i * 7) % 4);
        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }
    g.setColour (juce::Colour (122, 172, 222));
    g.strokePath (wave, juce::PathStrokeType (1.0f));
}

void GoUpButton (juce::Graphics& g, R area, Hover hover)
{
    KeyLook look;
    // This key has no lamp; its state shows only through what the key painter does with the cap
    // and the icon.
    look.light = KeyLook::Light::none;
    look.icon = KeyIcon::up;
    KeyPainter::Draw (g, area, look,
                      hover == Hover::pressed ? KeyState::down : (hover == Hover::hovered ? KeyState::over : KeyState::normal),
                      Chrome());
}

void WindowClose (juce::Graphics& g, R area, int look)
{
    const SkinPalette& c = Chrome();
    const R disc = area.reduced (1.0f);
    // Look 2 is the red disc, look 1 the blue one, and 0 the plain key colour. Only the plain one
    // has its cross in the caption colour, the other two in white.
    const juce::Colour base = look == 2 ? juce::Colour (210, 60, 40) : (look == 1 ? juce::Colour (80, 116, 150) : c.keyFace);
    juce::ColourGradient fill (PanelPainter::Shade (base, 0.25f), 0.0f, disc.getY(), PanelPainter::Shade (base, -0.25f), 0.0f,
                               disc.getBottom(), false);
    g.setGradientFill (fill);
    g.fillEllipse (disc);
    g.setColour (c.panelEdge);
    g.drawEllipse (disc, 0.8f);
    g.setColour (look == 0 ? c.caption : juce::Colours::white);
    // The inset counts from the disc, not from the picture, so the cross stays centred if the
    // disc's margin changes.
    const R cross = disc.reduced (4.5f);
    g.drawLine (cross.getX(), cross.getY(), cross.getRight(), cross.getBottom(), 1.6f);
    g.drawLine (cross.getRight(), cross.getY(), cross.getX(), cross.getBottom(), 1.6f);
}

void CloseCross (juce::Graphics& g, R area)
{
    // White: the close button overlays it with its own colour.
    g.setColour (juce::Colours::white);
    const R cross = area.reduced (1.5f);
    g.drawLine (cross.getX(), cross.getY(), cross.getRight(), cross.getBottom(), 1.8f);
    g.drawLine (cross.getRight(), cross.getY(), cross.getX(), cross.getBottom(), 1.8f);
}

void Meter (juce::Graphics& g, R area)
{
    // LED segments, green to yellow to red; the meter shows the left part.
    const int segments = 36;
    // The pitch is fractional and need not fall on whole pixels. Each segment is one pixel
    // narrower than the pitch, and that pixel is the gap.
    const float step = area.getWidth() / (float) segments;
    for (int i = 0; i < segments; ++i)
    {
        const float t = (float) i / (float) (segments - 1);
        // With 36 segments the limits fall after the 25th and the 31st: 25 are green, the next 6
        // yellow and the last 5 red.
        const juce::Colour colour = t < 0.7f ? juce::Colour (80, 220, 90)
                                             : (t < 0.88f ? juce::Colour (240, 210, 40) : juce::Colour (255, 60, 40));
        g.setColour (colour);
        g.fillRect (R (area.getX() + step * (float) i, area.getY(), step - 1.0f, area.getHeight()));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (R (area.getX() + step * (float) i, area.getY(), step - 1.0f, 1.0f));
    }
}

void CpuGauge (juce::Graphics& g, R area)
{
    // Segments from the bottom (low load, green) to the top (red).
    const int segments = 5;
    const float step = area.getHeight() / (float) segments;
    for (int i = 0; i < segments; ++i)
    {
        const float t = (float) i / (float) (segments - 1);
        const juce::Colour colour = juce::Colour (80, 220, 90).interpolatedWith (juce::Colour (255, 70, 40), t);
        // The colour is blended evenly: the lowest segment is pure green, the third halfway and
        // the fifth pure red.
        g.setColour (colour);
        // Segment 0 stands on the bottom edge and each further one a pitch higher. The added pixel
        // at the top of each is the gap, so an area 15 high gives segments of 2 pixels at a pitch
        // of 3.
        g.fillRect (R (area.getX(), area.getBottom() - step * (float) (i + 1) + 1.0f, area.getWidth(), step - 1.0f));
    }
}

void ClipLamp (juce::Graphics& g, R area)
{
    // The bright end lies one pixel below the top, so the first row has the full light colour
    // before the lamp darkens downwards.
    juce::ColourGradient lamp (juce::Colour (255, 150, 120), area.getCentreX(), area.getY() + 1.0f, juce::Colour (200, 20, 10),
                               area.getCentreX(), area.getBottom(), false);
    g.setGradientFill (lamp);
    g.fillRoundedRectangle (area, 1.0f);
}

void ToolbarBackground (juce::Graphics& g, R area, bool ownTransport)
{
    const SkinPalette& c = Chrome();
    // Constant seeds give the plate the same random numbers on every run; the two variants have
    // different seeds and so different grain.
    juce::Random random (ownTransport ? 9001 : 9000);
    // Only the first 30 rows are the toolbar itself. The plate and its edge lines keep to them,
    // and the rest of the picture is for the shadow.
    const R strip = area.withHeight (30.0f);
    juce::Path plate;
    plate.addRectangle (strip);
    PanelPainter::FillPlate (g, plate, c.panel, c, random, 0.0f);
    g.setColour (c.bevelLight.withAlpha (0.7f));
    g.drawHorizontalLine (0, 0.0f, area.getRight());
    g.setColour (c.panelEdge);
    g.drawHorizontalLine (29, 0.0f, area.getRight());
    // Below the visible strip: the lip's shadow fading out.
    juce::ColourGradient lip (juce::Colours::black.withAlpha (0.55f), 0.0f, 30.0f, juce::Colours::black.withAlpha (0.0f), 0.0f,
                              area.getBottom(), false);
    // The gradient starts at row 30 in absolute terms, the same row as the rectangle filled with
    // it, so the shadow is darkest directly under the plate.
    g.setGradientFill (lip);
    g.fillRect (R (0.0f, 30.0f, area.getWidth(), area.getHeight() - 30.0f));

    // The project name display.
    PanelPainter::Recess (g, R (105.0f, 1.0f, 172.0f, 24.0f), 4.0f, c.glass, c.bevelLight, 3.0f);
    // The click volume knob's well and its legend.
    PanelPainter::Recess (g, R (300.0f, 0.5f, 31.0f, 28.5f), 13.0f, c.recess, c.bevelLight, 2.0f);
    PanelPainter::Caption (g, "CLICK", R (281.0f, 9.0f, 19.0f, 10.0f), CaptionFonts::Legend (6.5f), c.caption.withAlpha (0.8f));
    // The two variants differ here: one has a further display well, the other the SYNC legend. The
    // rest of the layout is common to both.
    if (ownTransport)
    {
        PanelPainter::Recess (g, R (369.0f, 1.0f, 45.0f, 24.0f), 4.0f, c.glass, c.bevelLight, 3.0f);
    }
    else
    {
        PanelPainter::Caption (g, "SYNC", R (592.0f, 24.0f, 18.0f, 6.0f), CaptionFonts::Legend (5.5f), c.caption.withAlpha (0.6f));
    }
    // CPU gauge, clock lamps and their legends.
    PanelPainter::Recess (g, R (648.0f, 6.0f, 10.0f, 17.0f), 2.0f, juce::Colours::black, c.bevelLight, 1.5f);
    PanelPainter::Caption (g, "CPU", R (658.0f, 10.0f, 16.0f, 9.0f), CaptionFonts::Legend (6.5f), c.caption.withAlpha (0.8f));
    // Two lamps of 5 pixels each, one above the other. The dark disc is a pixel larger all round,
    // so a rim remains when a lamp of that size is laid over it.
    for (const float y : { 7.0f, 18.0f })
    {
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillEllipse (R (675.0f, y, 5.0f, 5.0f).expanded (1.0f));
    }
    PanelPainter::Caption (g, "IN", R (682.0f, 4.5f, 20.0f, 9.0f), CaptionFonts::Legend (6.5f), c.caption.withAlpha (0.8f),
                           juce::Justification::centredLeft);
    PanelPainter::Caption (g, "OUT", R (682.0f, 15.5f, 20.0f, 9.0f), CaptionFonts::Legend (6.5f), c.caption.withAlpha (0.8f),
                           juce::Justification::centredLeft);
    // Meter slots: unlit segments show through where the level does not reach.
    for (const float y : { 7.0f, 16.0f })
    {
        // The well extends two pixels beyond the six-pixel segments above and below, and likewise
        // to the left and right.
        PanelPainter::Recess (g, R (704.0f, y - 2.0f, 151.0f, 10.0f), 2.0f, juce::Colours::black, c.bevelLight, 1.5f);
        g.setColour (juce::Colour (60, 80, 60).withAlpha (0.5f));
        // Each unlit segment uses a 36th of 147 pixels, the same division the meter picture makes
        // of its own width. The count here and the one in the meter must be changed together, or
        // lit and unlit segments no longer line up.
        for (int i = 0; i < 36; ++i)
            g.fillRect (R (706.0f + 147.0f / 36.0f * (float) i, y, 147.0f / 36.0f - 1.0f, 6.0f));
    }
    // Clip lamp sockets.
    for (const float y : { 7.0f, 15.0f })
    {
        // The sockets are a dull red and 0.8 pixels larger than the lamp's place on every side.
        g.setColour (juce::Colour (60, 16, 12));
        g.fillRoundedRectangle (R (861.0f, y, 5.0f, 6.0f).expanded (0.8f), 1.5f);
    }
}

// What sets one toolbar key apart from another. The area is measured inside the key's own picture,
// and the joined flags mark the sides on which it meets a neighbour.
struct ToolbarKey
{
    const char* legend;
    KeyIcon icon;
    R area;
    bool joinedLeft;
    bool joinedRight;
};

ToolbarKey ToolbarKeyFor (ToolbarButton button)
{
    // The usual cap, from x 2 to x 48. Keys in a group stretch or move it to the picture's edge on
    // each side where they are joined.
    const R text (2.0f, 4.0f, 46.0f, 24.0f);
    switch (button)
    {
        case ToolbarButton::load: return { "LOAD", KeyIcon::none, text, false, false };
        case ToolbarButton::save: return { "SAVE", KeyIcon::none, text, false, false };
        // The three position keys form one block: this one keeps its left margin and runs to x 50,
        // the middle one fills 0 to 50, and the last starts at 0 and ends at 48. Placed side by
        // side, pictures 50 wide show no gap.
        case ToolbarButton::top: return { "TOP", KeyIcon::none, text.withRight (50.0f), false, true };
        case ToolbarButton::center: return { "CENTER", KeyIcon::none, R (0.0f, 4.0f, 50.0f, 24.0f), true, true };
        case ToolbarButton::bottom: return { "BOTTOM", KeyIcon::none, R (0.0f, 4.0f, 48.0f, 24.0f), true, false };
        case ToolbarButton::host: return { "HOST", KeyIcon::none, text, false, false };
        case ToolbarButton::tempo: return { "TEMPO", KeyIcon::none, text, false, false };
        // The limiter shows only the first 30 columns of its button.
        case ToolbarButton::softClip: return { "SOFT\nCLIP", KeyIcon::none, R (1.0f, 4.0f, 28.0f, 24.0f), false, false };
        case ToolbarButton::metronome: return { "", KeyIcon::metronome, R (3.0f, 4.0f, 27.0f, 24.0f), false, false };
        case ToolbarButton::connect:
        default: return { "", KeyIcon::connect, R (3.0f, 4.0f, 27.0f, 24.0f), false, false };
    }
}

// The states are matched by name, so the two enumerations need not have the same order. A value
// not listed gets the look of a key that is on and disabled.
KeyState StateOf (SwitchPictureState state)
{
    switch (state)
    {
        case SwitchPictureState::normal: return KeyState::normal;
        case SwitchPictureState::hover: return KeyState::over;
        case SwitchPictureState::pressed: return KeyState::down;
        case SwitchPictureState::disabled: return KeyState::disabled;
        case SwitchPictureState::onNormal: return KeyState::on;
        case SwitchPictureState::onHover: return KeyState::onOver;
        case SwitchPictureState::onPressed: return KeyState::onDown;
        case SwitchPictureState::onDisabled:
        default: return KeyState::onDisabled;
    }
}

void ToolbarSwitch (juce::Graphics& g, int index)
{
    // The pictures are grouped by button, with all states of one together. With eight states,
    // index 10 is the second button in its third state, which is pressed.
    const auto button = (ToolbarButton) (index / vexel_resources::switchPictureStateCount);
    const auto state = (SwitchPictureState) (index % vexel_resources::switchPictureStateCount);
    const ToolbarKey key = ToolbarKeyFor (button);
    KeyLook look;
    look.light = KeyLook::Light::strip;
    look.legend = key.legend;
    look.icon = key.icon;
    // The one legend with two lines needs smaller letters to fit the same cap height.
    look.legendHeight = button == ToolbarButton::softClip ? 6.5f : 8.5f;
    look.area = key.area;
    look.joinedLeft = key.joinedLeft;
    look.joinedRight = key.joinedRight;
    // The cap's place is passed in the look, which is why the area argument stays empty.
    KeyPainter::Draw (g, {}, look, StateOf (state), Chrome());
}

/** The knobs outside the registry serve every skin (the mixer, the instrument
    view, the panel's knob columns): graphite caps with a silver arc and
    pointer, neutral beside any skin's LED colour. */
const SkinPalette& NeutralKnob()
{
    // Built once, on the first call, from a copy, so the chrome palette itself stays as it is. The
    // reference returned remains valid for the rest of the program.
    static const SkinPalette palette = [] {
        SkinPalette p = Chrome();
        p.ledOn = juce::Colour (214, 222, 232);
        p.knobPointer = juce::Colour (240, 244, 248);
        p.knobCap = juce::Colour (62, 66, 72);
        p.knobSkirt = juce::Colour (28, 30, 34);
        p.recess = juce::Colour (20, 22, 26);
        return p;
    }();
    return palette;
}

/** A track strip's mute or solo key: a small light cap without a legend,
    since the strip paints its black letter over it; lit amber when on. */
void MuteSoloKey (juce::Graphics& g, R area, bool on)
{
    // A copy of the chrome palette with light caps and an amber lamp, made on the first call and
    // kept. The caps must stay light, as the strip's letter over them is black.
    static const SkinPalette light = [] {
        SkinPalette p = Chrome();
        p.keyFace = juce::Colour (196, 200, 206);
        p.keyFaceLight = juce::Colour (226, 230, 236);
        p.ledOn = juce::Colour (255, 170, 40);
        return p;
    }();
    KeyLook look;
    // The whole cap lights up instead of a separate lamp, so the on state can be seen around the
    // letter.
    look.light = KeyLook::Light::backlit;
    KeyPainter::Draw (g, area, look, on ? KeyState::on : KeyState::normal, light);
}

/** The connection popup's plate: a raised, screwed panel with a dark glass
    window between the two text lines. */
void ConnectPopupPlate (juce::Graphics& g, R area)
{
    const SkinPalette& c = Chrome();
    // The fixed seed keeps the plate's grain the same on every run.
    juce::Random random (9100);
    const R plate = area.reduced (4.0f);
    // The shadow comes first; the plate then covers all but its outer edge.
    PanelPainter::Shadow (g, plate, 10.0f, 2.0f, 3.0f, 0.6f);
    juce::Path shape;
    shape.addRoundedRectangle (plate, 10.0f);
    PanelPainter::FillPlate (g, shape, c.panel, c, random, 0.0f);
    PanelPainter::Bevel (g, shape, c.bevelLight, c.panelEdge, 1.5f);
    // The window is inset by 46 pixels at the top and bottom, and those bands are the room for the
    // two text lines.
    PanelPainter::Recess (g, plate.reduced (18.0f, 46.0f), 6.0f, c.glass, c.bevelLight, 3.0f);
    // The angle is raised before each use, so the four screws stand at 1.0, 1.7, 2.4 and 3.1
    // radians and do not look like copies of one another.
    float angle = 0.3f;
    for (const P corner : { plate.getTopLeft() + P (10.0f, 10.0f), plate.getTopRight() + P (-10.0f, 10.0f),
                            plate.getBottomLeft() + P (10.0f, -10.0f), plate.getBottomRight() + P (-10.0f, -10.0f) })
        PanelPainter::Screw (g, corner, 3.5f, c, angle += 0.7f);
    // The accent line is 24 pixels short of the plate on both sides, which keeps it clear of the
    // screws.
    g.setColour (c.ledOn.withAlpha (0.8f));
    g.fillRect (R (plate.getX() + 24.0f, plate.getY() + 6.0f, plate.getWidth() - 48.0f, 1.5f));
}

/** The spinner: twelve LED dots on a ring, fading round from the brightest. */
void ConnectSpinner (juce::Graphics& g, R area)
{
    const SkinPalette& c = Chrome();
    const P centre = area.getCentre();
    const float radius = area.getWidth() * 0.36f;
    for (int i = 0; i < 12; ++i)
    {
        const float angle = juce::MathConstants<float>::twoPi * (float) i / 12.0f;
        // Angle 0 is at the top and grows clockwise; the cosine is negated because y grows
        // downwards. Dot 3 therefore lands at the right and dot 6 at the bottom.
        const P dot = centre + P (std::sin (angle), -std::cos (angle)) * radius;
        // The opacity falls clockwise: the top dot has 1.0, the one opposite 0.575 and the last
        // about 0.22, so none disappears completely.
        const float alpha = 0.15f + 0.85f * (float) (12 - i) / 12.0f;
        PanelPainter::Glow (g, R (7.0f, 7.0f).withCentre (dot), c.ledOn, 3.0f, alpha * 0.6f);
        g.setColour (c.ledOn.withAlpha (alpha));
        g.fillEllipse (R (5.0f, 5.0f).withCentre (dot));
    }
}

/** A mixer channel strip's plate, drawn 14 pixels below the strip's top: a
    dark brushed panel with a bevel, engraved wells for the meters and the
    fader's slot; a selected strip glows amber at its edges, the returns and
    the master are tinted so the eye finds them. Collapsed plates end below
    the effect buttons. */
void MixerStrip (juce::Graphics& g, R area, int role, bool selected, bool collapsed)
{
    // Role 1 is a return and role 2 the master; any other value gets the plain channel colour.
    const juce::Colour tint = role == 1 ? juce::Colour (34, 42, 56) : (role == 2 ? juce::Colour (50, 40, 30) : juce::Colour (38, 40, 44));
    g.setGradientFill (juce::ColourGradient (tint.brighter (0.25f), 0.0f, 0.0f, tint.darker (0.35f), area.getWidth(), 0.0f, false));
    g.fillRect (area);
    // Fine horizontal brushing.
    for (int y = 0; y < (int) area.getHeight(); y += 2)
    {
        // Only even rows are brushed, and every third of them more strongly: rows 0, 6, 12 and so
        // on. The uneven weight keeps it from looking like a plain grid.
        g.setColour (juce::Colours::white.withAlpha ((y % 6 == 0) ? 0.035f : 0.015f));
        g.fillRect (R (0.0f, (float) y, area.getWidth(), 1.0f));
    }
    // A light line at the left edge and a dark one at the right, so strips placed side by side are
    // set apart without a gap.
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.fillRect (R (0.0f, 0.0f, 1.0f, area.getHeight()));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (R (area.getWidth() - 1.0f, 0.0f, 1.0f, area.getHeight()));
    // Separator grooves between the sections (knobs, effect buttons).
    const auto groove = [&] (float y) {
        // A dark line with a light one directly below it looks engraved, as if lit from above.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (R (3.0f, y, area.getWidth() - 6.0f, 1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRect (R (3.0f, y + 1.0f, area.getWidth() - 6.0f, 1.0f));
    };
    // The upper three grooves are for channel strips only; returns and the master have a plain
    // face there. The groove at 158 is common to all.
    if (role == 0)
        for (float y : { 22.0f, 67.0f, 112.0f })
            groove (y);
    groove (158.0f);
    // Everything further down is left out for a collapsed strip, so its picture may end below the
    // last groove.
    if (! collapsed)
    {
        groove (198.0f);
        // Meter wells and the fader slot, in strip coordinates less 14.
        g.setColour (juce::Colours::black);
        // Two wells of 6 by 117 pixels with one pixel between them. The light line under them at
        // 343 is their common lower lip and depends on this height.
        g.fillRect (R (1.0f, 226.0f, 6.0f, 117.0f));
        g.fillRect (R (8.0f, 226.0f, 6.0f, 117.0f));
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillRect (R (1.0f, 343.0f, 13.0f, 1.0f));
        // Rounding down puts the slot on a whole pixel for odd widths too: a width of 65 gives 32
        // - 2 + 10, so x 40.
        const float slotX = std::floor (area.getWidth() / 2.0f) - 2.0f + 10.0f;
        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.fillRoundedRectangle (R (slotX, 226.0f, 4.0f, 118.0f), 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        // Eleven marks from 228 to 342, inside the slot's length. The first, the sixth and the
        // last are twice as long.
        for (int i = 0; i <= 10; ++i)
            g.fillRect (R (slotX + 6.0f, 228.0f + (float) i * 11.4f, i % 5 == 0 ? 4.0f : 2.0f, 1.0f));
    }
    // The selection is laid over the finished strip, frame first and then a thin wash over the
    // inside. It has to stay last, or the wells and the slot would cover it.
    if (selected)
    {
        g.setColour (juce::Colour (255, 153, 0).withAlpha (0.8f));
        g.drawRect (area, 1.0f);
        g.setColour (juce::Colour (255, 153, 0).withAlpha (0.18f));
        g.fillRect (area.reduced (1.0f));
    }
}

/** The mixer's vertical meter bar: LED segments, green at the bottom to red at the top. */
void MixerMeter (juce::Graphics& g, R area)
{
    const int segments = 38;
    const float step = area.getHeight() / (float) segments;
    for (int i = 0; i < segments; ++i)
    {
        const float t = (float) i / (float) (segments - 1); // 0 at the bottom
        // The same limits as in the toolbar's meter, but over 38 segments: 26 green, 7 yellow and
        // 5 red, counted from the bottom.
        const juce::Colour colour = t < 0.7f ? juce::Colour (80, 220, 90)
                                             : (t < 0.88f ? juce::Colour (240, 210, 40) : juce::Colour (255, 60, 40));
        const float y = area.getBottom() - step * (float) (i + 1);
        g.setColour (colour);
        // The pixel added at the top is the gap to the next segment above, so the lowest segment
        // stands directly on the bottom edge.
        g.fillRect (R (area.getX(), y + 1.0f, area.getWidth(), step - 1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        // A light line along each segment's left side; it is drawn over the segment and has to
        // follow it.
        g.fillRect (R (area.getX(), y + 1.0f, 1.0f, step - 1.0f));
    }
}

/** An effect or routing button of a strip: a light key cap that carries a
    black legend, with an amber lamp line along its top when lit. */
void MixerStripButton (juce::Graphics& g, R area, bool on)
{
    // Its own copy of the palette, built on the first call. The caps are a little cooler than
    // those of the mute and solo keys, so the two cannot share one.
    static const SkinPalette light = [] {
        SkinPalette p = Chrome();
        p.keyFace = juce::Colour (190, 196, 204);
        p.keyFaceLight = juce::Colour (228, 232, 238);
        p.ledOn = juce::Colour (255, 170, 40);
        return p;
    }();
    KeyLook look;
    look.light = KeyLook::Light::backlit;
    KeyPainter::Draw (g, area, look, on ? KeyState::on : KeyState::normal, light);
}

/** An effect panel's plate: a dark anodised face with a bevel, its title
    engraved at the top left, each control's printed words under it (a
    switch's positions beside it, top first, and its name below), and the
    WET / MIX / DRY scale beside the dry/wet fader on the right. */
void EffectPanel (juce::Graphics& g, R area, const vexel_resources::FxPanelSpec& panel)
{
    using vexel_resources::FxControlKind;
    const juce::Colour face (40, 43, 48);
    g.setGradientFill (juce::ColourGradient (face.brighter (0.18f), 0.0f, 0.0f, face.darker (0.4f), 0.0f, area.getHeight(), false));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (R (4.0f, 25.0f, area.getWidth() - 8.0f, 1.0f));
    const juce::Colour ink (191, 223, 255);
    // A bare panel gets only the plate and its sign. It returns before the controls and the
    // dry/wet scale, so neither appears on it.
    if (panel.bare)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRoundedRectangle (R (22.0f, 3.0f, 120.0f, 20.0f), 3.0f);
        PanelPainter::Caption (g, "NO EFFECT", R (25.0f, 6.0f, 114.0f, 14.0f), CaptionFonts::Bold (10.0f), ink.withAlpha (0.7f));
        return;
    }
    PanelPainter::Caption (g, panel.title, R (25.0f, 6.0f, 130.0f, 14.0f), CaptionFonts::Bold (11.0f), ink, juce::Justification::centredLeft);
    if (panel.vowelPad)
    {
        // The black field behind the vowel pad, with a faint grid.
        g.setColour (juce::Colours::black);
        g.fillRect (R (183.0f, 24.0f, 135.0f, 99.0f));
        g.setColour (ink.withAlpha (0.12f));
        // Three lines each way divide the field into four by four cells of 33.75 by 24.75 pixels.
        for (int i = 1; i < 4; ++i)
        {
            g.fillRect (R (183.0f + 135.0f * (float) i / 4.0f, 24.0f, 1.0f, 99.0f));
            g.fillRect (R (183.0f, 24.0f + 99.0f * (float) i / 4.0f, 135.0f, 1.0f));
        }
    }
    for (const auto& c : panel.controls)
    {
        const juce::String printed (c.printed);
        // A size of zero in the catalogue means the default of 35 pixels, so the positions of
        // words and wells can be calculated in any case.
        const float w = (float) (c.width > 0 ? c.width : 35), h = (float) (c.height > 0 ? c.height : 35);
        const float x = (float) c.x, y = (float) c.y;
        switch (c.kind)
        {
            case FxControlKind::knob:
            {
                // A dark well behind the knob and its words below.
                g.setColour (juce::Colours::black.withAlpha (0.35f));
                // The well is centred on the control and not on its left edge: a knob at x 20 with
                // the default width has its centre at 37.5, and the well runs from 20.5 to 54.5.
                g.fillEllipse (R (x + w / 2.0f - 17.0f, y + 1.0f, 34.0f, 34.0f));
                PanelPainter::Caption (g, printed, R (x + w / 2.0f - 30.0f, y + h - 1.0f, 60.0f, 8.0f), CaptionFonts::Legend (6.5f), ink);
                break;
            }
            case FxControlKind::slider:
                g.setColour (juce::Colours::black.withAlpha (0.7f));
                // The slot ends 14 pixels above the control's lower edge, leaving that part for
                // the printed word.
                g.fillRoundedRectangle (R (x + 5.5f, y + 4.0f, 4.0f, h - 18.0f), 2.0f);
                g.setColour (ink.withAlpha (0.3f));
                // Nine marks from 2 pixels below the slot's upper end to 2 above its lower end. A
                // slider 102 high has them 10 pixels apart.
                for (int i = 0; i <= 8; ++i)
                    g.fillRect (R (x + 11.0f, y + 6.0f + (float) i * (h - 22.0f) / 8.0f, 3.0f, 1.0f));
                PanelPainter::Caption (g, printed, R (x - 8.0f, y + h - 12.0f, 31.0f, 8.0f), CaptionFonts::Legend (6.0f), ink);
                break;
            case FxControlKind::toggle:
                // A toggle has its word to the right, starting 19 pixels from its left edge,
                // instead of underneath.
                PanelPainter::Caption (g, printed, R (x + 19.0f, y + 4.0f, 60.0f, 9.0f), CaptionFonts::Legend (6.5f), ink,
                                       juce::Justification::centredLeft);
                break;
            default:
            {
                // Position words beside the switch, top (or left) first, then the switch's name under it.
                juce::StringArray words;
                words.addTokens (printed, "|", "");
                const bool horizontal = c.kind == FxControlKind::switch2Horizontal;
                // With three or more words the last is the switch's name, so three words on a
                // two-way switch are two positions and a name. On switch3 and switch4 every word
                // is a position, and with fewer than three words there is no name at all.
                const int positions = words.size() >= 3 ? words.size() - (c.kind == FxControlKind::switch4 || c.kind == FxControlKind::switch3 ? 0 : 1) : words.size();
                // Switches have defaults of their own, since 35 by 35 would put the words in the
                // wrong places: 18 wide and 32 high, 42 high for three positions, or 32 by 18
                // lying down.
                const float sw = (float) (c.width > 0 ? c.width : (horizontal ? 32 : 18));
                const float sh = (float) (c.height > 0 ? c.height : (horizontal ? 18 : (c.kind == FxControlKind::switch3 ? 42 : 32)));
                for (int i = 0; i < positions && i < words.size(); ++i)
                {
                    // The first word of a horizontal switch is right-aligned and ends two pixels
                    // before it; the other starts two pixels after it. Beside a vertical one, each
                    // word has an equal share of the height: 14 pixels for each of three words at
                    // 42.
                    if (horizontal)
                        PanelPainter::Caption (g, words[i], R (i == 0 ? x - 26.0f : x + sw + 2.0f, y + 4.0f, 24.0f, 9.0f), CaptionFonts::Legend (6.0f),
                                               ink, i == 0 ? juce::Justification::centredRight : juce::Justification::centredLeft);
                    else
                        PanelPainter::Caption (g, words[i], R (x + sw + 3.0f, y + (float) i * sh / (float) positions, 60.0f, sh / (float) positions),
                                               CaptionFonts::Legend (6.0f), ink, juce::Justification::centredLeft);
                }
                // True only when a word was held back as the name. It is printed below the switch,
                // in a box ten pixels wider on both sides.
                if (words.size() > positions)
                    PanelPainter::Caption (g, words[positions], R (x - 10.0f, y + sh + 1.0f, sw + 20.0f, 8.0f), CaptionFonts::Legend (6.5f), ink);
                break;
            }
        }
    }
    // The dry/wet scale at the right edge.
    const float right = area.getWidth() - 21.0f;
    // The three words are right-aligned and end two pixels before the fader's column, which is
    // measured from the right edge so that it follows the panel's width.
    PanelPainter::Caption (g, "WET", R (right - 24.0f, 18.0f, 22.0f, 8.0f), CaptionFonts::Legend (5.5f), ink, juce::Justification::centredRight);
    PanelPainter::Caption (g, "MIX", R (right - 24.0f, 70.0f, 22.0f, 8.0f), CaptionFonts::Legend (5.5f), ink, juce::Justification::centredRight);
    PanelPainter::Caption (g, "DRY", R (right - 24.0f, 122.0f - 10.0f, 22.0f, 8.0f), CaptionFonts::Legend (5.5f), ink, juce::Justification::centredRight);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // The slot runs from 22 to 120, so the first and last words stand beside its ends.
    g.fillRoundedRectangle (R (right + 5.5f, 22.0f, 4.0f, 98.0f), 2.0f);
}

/** A lever switch in one of its positions: a slotted plate with a bright
    lever at that position (top or left first). */
void LeverSwitch (juce::Graphics& g, R area, int positions, int position, bool horizontal)
{
    g.setColour (juce::Colour (22, 24, 27));
    g.fillRoundedRectangle (area.reduced (1.0f), 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.15f));
    g.drawRoundedRectangle (area.reduced (1.5f), 3.0f, 1.0f);
    // One calculation serves both directions: the length is the width for a horizontal switch and
    // the height for a vertical one.
    const float along = horizontal ? area.getWidth() : area.getHeight();
    const float cell = (along - 6.0f) / (float) positions;
    // The position counts from zero, and the lever stands in the middle of its cell. With a height
    // of 42 and three positions the cells are 12 long, and the centres lie at 9, 21 and 33.
    const float centre = 3.0f + cell * ((float) position + 0.5f);
    // The lever is always 12 pixels long whatever the cell's size, and fills the plate across its
    // travel less three pixels on each side.
    R lever = horizontal ? R (centre - 6.0f, 3.0f, 12.0f, area.getHeight() - 6.0f) : R (3.0f, centre - 6.0f, area.getWidth() - 6.0f, 12.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (236, 238, 242), lever.getX(), lever.getY(), juce::Colour (150, 154, 160),
                                             lever.getRight(), lever.getBottom(), false));
    g.fillRoundedRectangle (lever, 2.5f);
    g.setColour (juce::Colour (255, 153, 0));
    // The orange mark lies across the direction of travel, so it shows the lever's exact centre.
    if (horizontal)
        g.fillRect (R (lever.getCentreX() - 0.5f, lever.getY() + 2.0f, 1.0f, lever.getHeight() - 4.0f));
    else
        g.fillRect (R (lever.getX() + 2.0f, lever.getCentreY() - 0.5f, lever.getWidth() - 4.0f, 1.0f));
}

/** The effect edit window's plate, title bar and close button. */
void FxWindowPlate (juce::Graphics& g, R area)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (30, 33, 38), 0.0f, 0.0f, juce::Colour (16, 17, 20), 0.0f, area.getHeight(), false));
    g.fillRect (area);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRect (area, 1.0f);
    g.setColour (juce::Colour (191, 223, 255).withAlpha (0.25f));
    // A line down the middle that starts at y 30 and stops four pixels above the lower edge,
    // dividing the plate into two halves.
    g.fillRect (R (area.getCentreX() - 0.5f, 30.0f, 1.0f, area.getHeight() - 34.0f));
}

void FxWindowTitleBar (juce::Graphics& g, R area)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (58, 62, 70), 0.0f, 0.0f, juce::Colour (30, 32, 37), 0.0f, area.getHeight(), false));
    g.fillRect (area);
    // A light first row and a dark last row give the bar its raised edge.
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.fillRect (R (0.0f, 0.0f, area.getWidth(), 1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (R (0.0f, area.getHeight() - 1.0f, area.getWidth(), 1.0f));
}

void FxWindowClose (juce::Graphics& g, R area, bool hovered)
{
    const R disc = area.reduced (4.0f);
    g.setColour (hovered ? juce::Colour (255, 153, 0) : juce::Colour (90, 96, 106));
    g.fillEllipse (disc);
    g.setColour (juce::Colours::white.withAlpha (hovered ? 0.95f : 0.75f));
    // The inset is a share of the disc, so the cross grows with the picture: in one of 24 pixels
    // the disc is 16 wide and the cross 6.4.
    const R cross = disc.reduced (disc.getWidth() * 0.3f);
    g.drawLine (cross.getX(), cross.getY(), cross.getRight(), cross.getBottom(), 2.2f);
    g.drawLine (cross.getRight(), cross.getY(), cross.getX(), cross.getBottom(), 2.2f);
}

// Divides by the number of frames less one, so there must be at least two; the caller only comes
// here with more than one.
juce::Image KnobStrip (int width, int frameHeight, int frames, bool bipolar)
{
    KnobPainter::Look look;
    look.bipolar = bipolar;
    // The strips carry no scale ticks, so only the knob itself changes from frame to frame.
    look.ticks = false;
    return KnobPainter::FilmStrip (width, frameHeight, frames, [&] (juce::Graphics& g, R frame, int i) {
        // The first frame is 0 and the last exactly 1: of 101 frames, frame 50 stands at 0.5.
        KnobPainter::DrawKnob (g, frame, (float) i / (float) (frames - 1), look, NeutralKnob());
    });
}
} // namespace

// Returns a new image for any picture. The order of the tests matters, as each stage relies on the
// earlier ones having taken their pictures out.
juce::Image LooseArt::Draw (LoosePicture picture)
{
    // These three painters make their own images, so they are asked before one is created here.
    // The view and instrument painters further down draw into the image made in this function.
    if (StudioPageArt::IsStudioPicture (picture))
        return StudioPageArt::Draw (picture);
    if (CoverFlowArt::IsCoverFlowPicture (picture))
        return CoverFlowArt::Draw (picture);
    if (LibraryScreenArt::IsLibraryPicture (picture))
        return LibraryScreenArt::Draw (picture);
    const auto& spec = vexel_resources::GetLoosePictureSpec (picture);
    // For a strip the catalogue gives the height of all frames together, so one frame is that
    // height divided by their number: 3200 over 100 frames gives 32. Only the pan strip has its
    // arc growing from the top.
    if (spec.frames > 1)
        return KnobStrip (spec.width, spec.height / spec.frames, spec.frames, picture == LoosePicture::panKnobStrip);

    // The image starts out fully transparent, and whatever a helper does not paint stays so.
    juce::Image image (juce::Image::ARGB, spec.width, spec.height, true);
    juce::Graphics g (image);
    const R area = image.getBounds().toFloat();
    using L = LoosePicture;
    const int index = (int) picture;
    if (ViewArt::IsViewPicture (picture))
    {
        ViewArt::Draw (g, area, picture);
        return image;
    }
    if (InstrumentArt::Draws (picture))
    {
        InstrumentArt::Draw (picture, g, area);
        return image;
    }
    // The toolbar's run ends where the knob strip begins, so nothing may be put between the last
    // button state and that entry in the enumeration.
    if (index >= (int) L::toolbarButtonsFirst && index < (int) L::knobStrip)
    {
        ToolbarSwitch (g, index - (int) L::toolbarButtonsFirst);
        return image;
    }
    // The two list sets differ only in their tint: set 1 is for the warmer lists.
    const auto listPart = [&] (int first, int offset) {
        // Restores the context when the part is done, so that no state set by a helper outlives
        // it.
        juce::Graphics::ScopedSaveState state (g);
        // Each set holds ten pictures in a fixed order: the track, three states of the downward
        // button, three of the upward one and three of the thumb. Offset 5 is thus the upward
        // button with value 1, which is normal.
        if (offset == 0)
            Track (g, area);
        else if (offset <= 3)
            ScrollButton (g, area, (Hover) (offset - 1), true);
        else if (offset <= 6)
            ScrollButton (g, area, (Hover) (offset - 4), false);
        else
            Thumb (g, area, (Hover) (offset - 7));
        // The tint is laid over the finished part, so both sets share all of the drawing above.
        if (first == (int) L::listSet1Track)
        {
            g.setColour (juce::Colour (255, 153, 0).withAlpha (0.12f));
            g.fillRect (area);
        }
    };
    if (index >= (int) L::listSet0Track && index <= (int) L::listSet1ThumbHovered)
    {
        // Both sets lie in one run, and the start of the second decides which one it is.
        // Subtracting the set's own start gives the same offsets in both.
        const int first = index >= (int) L::listSet1Track ? (int) L::listSet1Track : (int) L::listSet0Track;
        listPart (first, index - first);
        return image;
    }

    if (index >= (int) L::fxPanelFirst && index < (int) L::fxSwitch2VerticalUp)
    {
        // The offset is used directly as an index, so the pictures of the panels must stand in the
        // same order as the panel catalogue and be no more than its entries.
        EffectPanel (g, area, vexel_resources::EffectPanels()[(size_t) (index - (int) L::fxPanelFirst)]);
        return image;
    }
    if (index >= (int) L::fxSwitch3First && index < (int) L::fxSwitch4First)
    {
        // The offset within the run is the lever's position, counted from the top. The switches
        // with four positions below work the same way.
        LeverSwitch (g, area, 3, index - (int) L::fxSwitch3First, false);
        return image;
    }
    if (index >= (int) L::fxSwitch4First && index < (int) L::fxWindowBackground)
    {
        LeverSwitch (g, area, 4, index - (int) L::fxSwitch4First, false);
        return image;
    }

    // What remains has no regular order to calculate with and is chosen by name. The numbers and
    // flags in the calls are the look, role, position or state each helper expects.
    switch (picture)
    {
        case L::scrollbarTrack: Track (g, area); break;
        case L::scrollButtonPressed: ScrollButton (g, area, Hover::pressed, false); break;
        case L::scrollButtonNormal: ScrollButton (g, area, Hover::normal, false); break;
        case L::scrollButtonHovered: ScrollButton (g, area, Hover::hovered, false); break;
        case L::scrollThumbPressed: Thumb (g, area, Hover::pressed); break;
        case L::scrollThumbNormal: Thumb (g, area, Hover::normal); break;
        case L::scrollThumbHovered: Thumb (g, area, Hover::hovered); break;
        case L::propertySectionHeader: PropertyRow (g, area, true, false); break;
        case L::propertyRowNormal: PropertyRow (g, area, false, false); break;
        case L::propertyRowTall: PropertyRow (g, area, false, true); break;
        case L::plusBox: SignBox (g, area, true, false); break;
        case L::minusBoxHovered: SignBox (g, area, false, true); break;
        case L::minusBox: SignBox (g, area, false, false); break;
        case L::tickBoxOff: TickBox (g, area, false, false); break;
        case L::tickBoxHovered: TickBox (g, area, true, false); break;
        case L::tickBoxTicked: TickBox (g, area, false, true); break;
        case L::mixerThumbPressed: FaderThumb (g, area, Hover::pressed); break;
        case L::mixerThumbNormal: FaderThumb (g, area, Hover::normal); break;
        case L::mixerThumbHovered: FaderThumb (g, area, Hover::hovered); break;
        // The effect faders share the mixer's cap; only the size of the picture can make them
        // differ.
        case L::effectThumbPressed: FaderThumb (g, area, Hover::pressed); break;
        case L::effectThumbNormal: FaderThumb (g, area, Hover::normal); break;
        case L::effectThumbHovered: FaderThumb (g, area, Hover::hovered); break;
        case L::muteSoloNormal: MuteSoloKey (g, area, false); break;
        case L::muteSoloOn: MuteSoloKey (g, area, true); break;
        case L::dialogButtonNormal: DialogButton (g, area, Hover::normal); break;
        case L::dialogButtonHover: DialogButton (g, area, Hover::hovered); break;
        case L::dialogButtonPressed: DialogButton (g, area, Hover::pressed); break;
        case L::dialogFolder: FolderIcon (g, area); break;
        case L::dialogDocument: DocumentIcon (g, area); break;
        case L::goUpNormal: GoUpButton (g, area, Hover::normal); break;
        case L::goUpHover: GoUpButton (g, area, Hover::hovered); break;
        case L::goUpPressed: GoUpButton (g, area, Hover::pressed); break;
        case L::windowCloseNormal: WindowClose (g, area, 0); break;
        case L::windowCloseHover: WindowClose (g, area, 1); break;
        case L::windowCloseOn: WindowClose (g, area, 2); break;
        case L::closeCross: CloseCross (g, area); break;
        // The flag says whether the toolbar has its own transport, so the host variant passes
        // false.
        case L::toolbarBackgroundHost: ToolbarBackground (g, area, false); break;
        case L::toolbarBackgroundOwnTransport: ToolbarBackground (g, area, true); break;
        case L::toolbarMeter: Meter (g, area); break;
        case L::toolbarCpuGauge: CpuGauge (g, area); break;
        case L::toolbarClipLamp: ClipLamp (g, area); break;
        case L::connectPopupBackground: ConnectPopupPlate (g, area); break;
        case L::connectPopupSpinner: ConnectSpinner (g, area); break;
        // The role comes first, 0 for a channel, 1 for a return and 2 for the master, followed by
        // selected and collapsed. Only channel strips have selected pictures.
        case L::mixerStripNormal: MixerStrip (g, area, 0, false, false); break;
        case L::mixerStripSelected: MixerStrip (g, area, 0, true, false); break;
        case L::mixerStripCollapsed: MixerStrip (g, area, 0, false, true); break;
        case L::mixerStripCollapsedSelected: MixerStrip (g, area, 0, true, true); break;
        case L::mixerReturnStrip: MixerStrip (g, area, 1, false, false); break;
        case L::mixerReturnStripCollapsed: MixerStrip (g, area, 1, false, true); break;
        case L::mixerMasterStrip: MixerStrip (g, area, 2, false, false); break;
        case L::mixerMasterStripCollapsed: MixerStrip (g, area, 2, false, true); break;
        case L::mixerMeter: MixerMeter (g, area); break;
        case L::mixerStripButtonNormal: MixerStripButton (g, area, false); break;
        case L::mixerStripButtonOn: MixerStripButton (g, area, true); break;
        // The switches with two positions are named one by one: position 0 is up or left, position
        // 1 down or right, and the last flag lays the lever's travel sideways.
        case L::fxSwitch2VerticalUp: LeverSwitch (g, area, 2, 0, false); break;
        case L::fxSwitch2VerticalDown: LeverSwitch (g, area, 2, 1, false); break;
        case L::fxSwitch2HorizontalLeft: LeverSwitch (g, area, 2, 0, true); break;
        case L::fxSwitch2HorizontalRight: LeverSwitch (g, area, 2, 1, true); break;
        case L::fxWindowBackground: FxWindowPlate (g, area); break;
        case L::fxWindowTitleBar: FxWindowTitleBar (g, area); break;
        case L::fxWindowClose: FxWindowClose (g, area, false); break;
        case L::fxWindowCloseHovered: FxWindowClose (g, area, true); break;
        // A picture that no stage knows is returned as an empty, transparent image of the
        // catalogue's size, without an error.
        default: break;
    }
    return image;
}

} // namespace vexel_tools
