/*
 * Paints the controller from back to front: the body first, then one function for each group of
 * controls over it. Keys, knobs and pads take their boxes from ControllerLayout by number, while
 * section frames, legends and the screen window are written here as fixed picture coordinates, so
 * moving a control in the layout leaves its legend behind until that is moved too. A Canvas
 * carries the graphics context, the palette and one random generator through every step. The
 * generator has a fixed seed and is drawn from in sequence, so the order of the calls that use it
 * is part of the result.
 */
#include "StudioControllerArt.h"

#include "CaptionFonts.h"
#include "KeyPainter.h"
#include "KnobPainter.h"
#include "PanelPainter.h"
#include "SkinPalette.h"

#include "vexel-studio/catalogue/ControllerLayout.h"

#include <cmath>

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;
namespace Layout = vexel_studio_resources::ControllerLayout;

R Box (const vexel_studio_resources::ControlBox& box)
{
    return { (float) box.x, (float) box.y, (float) box.width, (float) box.height };
}

// Holds references only, so it must not outlive the graphics context and generator in Draw. A
// const Canvas still lets the helpers paint and advance the generator, because const does not
// reach through a reference member.
struct Canvas
{
    juce::Graphics& g;
    const SkinPalette& palette;
    juce::Random& random;
};

void Legend (const Canvas& c, const juce::String& text, R area, float height = 7.0f,
             juce::Justification j = juce::Justification::centred)
{
    PanelPainter::EngravedCaption (c.g, text, area, CaptionFonts::Legend (height), c.palette.caption,
                                   c.palette.panelEdge.withAlpha (0.55f), j);
}

void Section (const Canvas& c, R area, const juce::String& title)
{
    PanelPainter::SectionOutline (c.g, area, title, c.palette, 7.5f);
}

// The gradient starts and ends at the ellipse's own top and bottom, so both shades show in full at
// any radius.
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

// The id is a switch number in ControllerLayout, which alone decides place and size. Callers pass
// an empty legend where an icon or the light is all the key shows, and `lit` chooses between the
// on and normal states.
void Key (const Canvas& c, int id, const juce::String& legend, KeyLook::Shape shape = KeyLook::Shape::rounded,
          KeyLook::Light light = KeyLook::Light::strip, KeyIcon icon = KeyIcon::none, bool lit = false)
{
    KeyLook look;
    look.shape = shape;
    look.light = light;
    look.legend = legend;
    look.icon = icon;
    look.legendHeight = 6.0f;
    KeyPainter::Draw (c.g, Box (Layout::Switch (id)), look, lit ? KeyState::on : KeyState::normal, c.palette);
}

// The well goes down first because the knob is painted over its middle. Its radius is half the box
// plus 2, so a box 20 wide gets a well of radius 12 and a ring of 2 pixels stays visible round the
// knob.
void Knob (const Canvas& c, int id, float proportion, bool encoder = false)
{
    const R box = Box (Layout::Knob (id));
    Well (c, box.getCentre(), box.getWidth() * 0.5f + 2.0f);
    KnobPainter::Look look;
    look.ledRing = encoder;
    look.ticks = false;
    KnobPainter::DrawKnob (c.g, box, proportion, look, c.palette);
}

void Body (const Canvas& c, float w, float h)
{
    const R body (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    const float corner = 14.0f;
    const float cheekWidth = 20.0f;
    juce::Path bodyShape;
    bodyShape.addRoundedRectangle (body, corner);
    c.g.setColour (c.palette.panelEdge);
    c.g.fillPath (bodyShape);
    for (int side = 0; side < 2; ++side)
    {
        // Each cheek is made wider than it shows, by the corner radius, so that its rounded inner
        // corners disappear under the plate. At a width of 600 the left cheek runs from 2 to 34
        // after the reduction and starts to curve at 21, just where the plate begins. Changing
        // cheekWidth or corner in one place only would uncover the curve.
        const R cheek = side == 0 ? body.withWidth (cheekWidth + corner) : body.withLeft (body.getRight() - cheekWidth - corner);
        juce::Path cheekShape;
        cheekShape.addRoundedRectangle (cheek.reduced (1.0f), corner - 1.0f);
        PanelPainter::FillPlate (c.g, cheekShape, c.palette.cheek, c.palette, c.random, 1.0f);
    }
    const R plateArea = body.reduced (cheekWidth, 2.0f);
    juce::Path plate;
    plate.addRoundedRectangle (plateArea, 5.0f);
    PanelPainter::Shadow (c.g, plateArea, 5.0f, 0.0f, 3.0f, 0.5f);
    PanelPainter::FillPlate (c.g, plate, c.palette.panel, c.palette, c.random, 1.4f);
    // The screws sit 8 pixels inside the plate's sides, 28 from the picture's edge. Each takes its
    // own number from the generator, so the four are not all turned alike.
    const float inset = cheekWidth + 8.0f;
    for (const P p : { P (inset, 10.0f), P (w - inset, 10.0f), P (inset, h - 10.0f), P (w - inset, h - 10.0f) })
        PanelPainter::Screw (c.g, p, 3.2f, c.palette, c.random.nextFloat() * 3.0f);
}

void StepRow (const Canvas& c)
{
    const R row (50.0f, 25.0f, 432.0f, 34.0f);
    // The trough has to be painted before the keys and marks that lie in it.
    PanelPainter::Recess (c.g, row, 4.0f, c.palette.recess, c.palette.bevelLight, 2.5f);
    for (int i = 0; i < 16; ++i)
    {
        // Steps 0, 4, 8 and 12 are shown lit. The mark below is left out for step 0, which has no
        // group before it, so three marks appear, each 4 pixels left of its key.
        Key (c, i, {}, KeyLook::Shape::rounded, KeyLook::Light::strip, KeyIcon::none, i % 4 == 0);
        if (i % 4 == 0 && i > 0)
        {
            // A mark between the groups of four steps.
            const R box = Box (Layout::Switch (i));
            c.g.setColour (c.palette.caption.withAlpha (0.35f));
            c.g.drawVerticalLine ((int) box.getX() - 4, row.getY() + 6.0f, row.getBottom() - 6.0f);
        }
    }
    Legend (c, "STEPS", R (26.0f, 14.0f, 60.0f, 9.0f), 7.0f, juce::Justification::centredLeft);
    Legend (c, "SHUFFLE", R (478.0f, 57.0f, 45.0f, 8.0f), 6.0f);
    Legend (c, "VOLUME", R (516.0f, 57.0f, 45.0f, 8.0f), 6.0f);
    Knob (c, 32, 0.35f, true);
    Knob (c, 31, 0.8f, true);
}

// The frame ends at x 232, so of the three knob legends only TEMPO, from 196 to 231, falls inside
// it; SIZE and MOVE start at 298 and 358. Knob 35 is drawn with the LED ring, 34 and 33 without.
void Transport (const Canvas& c)
{
    Section (c, R (50.0f, 63.0f, 182.0f, 41.0f), "TRANSPORT");
    Key (c, 52, {}, KeyLook::Shape::rounded, KeyLook::Light::none, KeyIcon::record);
    Key (c, 51, {}, KeyLook::Shape::rounded, KeyLook::Light::none, KeyIcon::stop);
    Key (c, 50, {}, KeyLook::Shape::rounded, KeyLook::Light::none, KeyIcon::playPause);
    Key (c, 49, "TAP", KeyLook::Shape::rounded, KeyLook::Light::none);
    Knob (c, 35, 0.5f, true);
    Legend (c, "TEMPO", R (196.0f, 94.0f, 35.0f, 8.0f), 6.0f);

    Key (c, 37, {}, KeyLook::Shape::rounded, KeyLook::Light::none, KeyIcon::left);
    Key (c, 36, {}, KeyLook::Shape::rounded, KeyLook::Light::none, KeyIcon::right);
    Key (c, 47, "ACC", KeyLook::Shape::rounded, KeyLook::Light::strip, KeyIcon::none, true);
    Key (c, 48, "ERASE", KeyLook::Shape::rounded, KeyLook::Light::none);
    Knob (c, 34, 0.25f);
    Legend (c, "SIZE", R (298.0f, 94.0f, 35.0f, 8.0f), 6.0f);
    Key (c, 46, "LOOP", KeyLook::Shape::rounded, KeyLook::Light::strip);
    Knob (c, 33, 0.6f);
    Legend (c, "MOVE", R (358.0f, 94.0f, 35.0f, 8.0f), 6.0f);
}

void LivePad (const Canvas& c)
{
    Section (c, R (50.0f, 108.0f, 150.0f, 76.0f), "LIVE PAD");
    const R pad = Box (Layout::TouchPad());
    PanelPainter::Recess (c.g, pad.expanded (3.0f), 4.0f, c.palette.panelEdge, c.palette.bevelLight, 2.5f);
    juce::ColourGradient glass (PanelPainter::Shade (c.palette.glass, 0.12f), pad.getX(), pad.getY(),
                                PanelPainter::Shade (c.palette.glass, -0.15f), pad.getRight(), pad.getBottom(), false);
    c.g.setGradientFill (glass);
    c.g.fillRoundedRectangle (pad, 3.0f);
    c.g.setColour (c.palette.glassText.withAlpha (0.14f));
    // Both loops start at 1 and stop before the divisor, so the pad's own edges get no line: five
    // vertical and three horizontal lines make a grid of 6 by 4 fields. The lines end 2 pixels
    // short of the glass edge.
    for (int i = 1; i < 6; ++i)
        c.g.drawVerticalLine ((int) (pad.getX() + pad.getWidth() * (float) i / 6.0f), pad.getY() + 2.0f, pad.getBottom() - 2.0f);
    for (int i = 1; i < 4; ++i)
        c.g.drawHorizontalLine ((int) (pad.getY() + pad.getHeight() * (float) i / 4.0f), pad.getX() + 2.0f, pad.getRight() - 2.0f);
    Key (c, 41, "FILTER", KeyLook::Shape::rounded, KeyLook::Light::backlit, KeyIcon::none, true);
    Key (c, 42, "SLICER", KeyLook::Shape::rounded, KeyLook::Light::backlit);
    Key (c, 43, "ROLLER", KeyLook::Shape::rounded, KeyLook::Light::backlit);
}

void ScreenAndBrand (const Canvas& c)
{
    const R window (215.0f, 118.0f, 166.0f, 40.0f);
    PanelPainter::Recess (c.g, window.expanded (4.0f), 4.0f, c.palette.panelEdge, c.palette.bevelLight, 2.5f);
    juce::ColourGradient glass (PanelPainter::Shade (c.palette.glass, 0.08f), window.getX(), window.getY(),
                                PanelPainter::Shade (c.palette.glass, -0.2f), window.getX(), window.getBottom(), false);
    c.g.setGradientFill (glass);
    c.g.fillRoundedRectangle (window, 2.0f);
    // Sixteen cells across 166 pixels are 10.375 wide, each painted 8.375 wide to leave a pixel
    // free on either side. The two rows cover y 121 to 136 and 140 to 155. The text boxes below
    // are centred at 129 and 147.5, which puts each line on its row, though the letters do not
    // follow the single cells.
    const float cell = window.getWidth() / 16.0f;
    c.g.setColour (c.palette.glassText.withAlpha (0.07f));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 16; ++i)
            c.g.fillRect (R (window.getX() + cell * (float) i + 1.0f, window.getY() + 3.0f + (float) row * 19.0f, cell - 2.0f, 15.0f));
    c.g.setColour (c.palette.glassText.withAlpha (0.85f));
    c.g.setFont (CaptionFonts::Legend (12.0f));
    c.g.drawText ("MIDI CONTROL", window.withHeight (20.0f).translated (0.0f, 1.0f), juce::Justification::centred);
    c.g.drawText ("TEMPLATE  01", window.withTrimmedTop (19.0f), juce::Justification::centred);
    PanelPainter::BrandMark (c.g, R (224.0f, 166.0f, 148.0f, 22.0f), c.palette.caption, c.palette.ledOn, false);
}

void Pattern (const Canvas& c)
{
    const R wheel = Box (Layout::Knob (30));
    const P centre = wheel.getCentre();
    // The dish has a fixed diameter of 146 round the wheel's centre, so it follows the wheel if
    // the layout moves it but does not grow with it. Dish, well and wheel must stay in this order,
    // as each covers the middle of the one before.
    const R dish = R (146.0f, 146.0f).withCentre (centre);
    juce::Path shape;
    shape.addEllipse (dish);
    juce::ColourGradient floor (PanelPainter::Shade (c.palette.panel, -0.22f), centre.x, dish.getY(),
                                PanelPainter::Shade (c.palette.panel, -0.05f), centre.x, dish.getBottom(), false);
    c.g.setGradientFill (floor);
    c.g.fillPath (shape);
    PanelPainter::Bevel (c.g, shape, juce::Colours::black.withAlpha (0.55f), c.palette.bevelLight.withAlpha (0.6f), 1.2f);
    Well (c, centre, wheel.getWidth() * 0.5f + 3.0f);
    KnobPainter::DrawJogWheel (c.g, wheel, 0.4f, c.palette);
    // Switches 16 to 31 carry the legends 1 to 16, so the lit one, i = 2, reads 3.
    for (int i = 0; i < 16; ++i)
        Key (c, 16 + i, juce::String (i + 1), KeyLook::Shape::round, KeyLook::Light::ring, KeyIcon::none, i == 2);
    // charToString is needed because 'A' + bank is an int, from which a juce::String would be
    // built as the number 65 and not the letter A.
    for (int bank = 0; bank < 4; ++bank)
        Key (c, 32 + bank, juce::String::charToString ((juce::juce_wchar) ('A' + bank)), KeyLook::Shape::round,
             KeyLook::Light::ring, KeyIcon::none, bank == 0);
    Key (c, 45, "SONG", KeyLook::Shape::round, KeyLook::Light::ring);
    Legend (c, "SONG", R (394.0f, 82.0f, 28.0f, 8.0f), 6.0f);
    Legend (c, "BANK", R (390.0f, 96.0f, 34.0f, 8.0f), 6.0f);
    Legend (c, "PATTERN", R (520.0f, 212.0f, 50.0f, 8.0f), 6.0f);
}

void PadModes (const Canvas& c)
{
    Section (c, R (50.0f, 189.0f, 124.0f, 45.0f), "PADS");
    Key (c, 38, "SEL", KeyLook::Shape::rounded, KeyLook::Light::strip);
    Key (c, 44, "1-8", KeyLook::Shape::rounded, KeyLook::Light::strip, KeyIcon::none, true);
    Key (c, 40, "MUTE", KeyLook::Shape::rounded, KeyLook::Light::strip);
    Key (c, 39, "SOLO", KeyLook::Shape::rounded, KeyLook::Light::strip);

    Section (c, R (184.0f, 189.0f, 257.0f, 45.0f), "TRACK");
    const char* const names[] = { "VOL", "PAN", "AUX 1", "AUX 2", "RES", "CUT" };
    // Knobs 24 to 29 follow the 24 instrument knobs in the layout's numbering. Their positions
    // rise from 0.2 to 0.8 in steps of 0.12. Each legend box is the knob's width plus 6 pixels on
    // both sides, which leaves room for the longer names.
    for (int k = 0; k < 6; ++k)
    {
        Knob (c, 24 + k, 0.2f + 0.12f * (float) k);
        const R box = Box (Layout::Knob (24 + k));
        Legend (c, names[k], R (box.getX() - 6.0f, 224.0f, box.getWidth() + 12.0f, 8.0f), 6.0f);
    }
}

void Instruments (const Canvas& c, float w)
{
    const R area (44.0f, 236.0f, w - 88.0f, 172.0f);
    PanelPainter::Recess (c.g, area, 6.0f, PanelPainter::Shade (c.palette.panel, -0.12f), c.palette.bevelLight, 2.0f);
    for (int track = 0; track < 8; ++track)
    {
        // Every track owns three knobs in a row, so track 2 has knobs 6, 7 and 8. The first knob's
        // box also places the dividing line, 12 pixels to its left, and the track number, 2 pixels
        // to its right.
        const R first = Box (Layout::Knob (3 * track));
        if (track > 0)
        {
            c.g.setColour (c.palette.panelEdge.withAlpha (0.5f));
            c.g.drawVerticalLine ((int) (first.getX() - 12.0f), area.getY() + 6.0f, 346.0f);
        }
        for (int k = 0; k < 3; ++k)
            Knob (c, 3 * track + k, 0.15f + 0.3f * (float) k + 0.04f * (float) track);
        Legend (c, juce::String (track + 1), R (first.getRight() + 2.0f, 330.0f, 14.0f, 9.0f), 7.0f);

        const R pad = Box (Layout::Pad (track));
        PanelPainter::Recess (c.g, pad.expanded (3.0f), 6.0f, PanelPainter::Shade (c.palette.recess, -0.2f), c.palette.bevelLight, 2.5f);
        KeyLook look;
        look.shape = KeyLook::Shape::pad;
        look.light = KeyLook::Light::backlit;
        KeyPainter::Draw (c.g, pad, look, track == 1 ? KeyState::on : KeyState::normal, c.palette);
    }
    Legend (c, "INSTRUMENTS", R (50.0f, 412.0f, 120.0f, 9.0f), 7.0f, juce::Justification::centredLeft);
    Legend (c, "FULL-SIZE MIDI CONTROLLER", R (w - 200.0f, 430.0f, 150.0f, 9.0f), 6.5f, juce::Justification::centredRight);
}
} // namespace

juce::Image StudioControllerArt::Draw()
{
    const int width = Layout::pictureWidth;
    const int height = Layout::pictureHeight;
    // The image is cleared to transparent, so the corners outside the rounded body stay
    // see-through.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    juce::Random random (0x5eed);
    const Canvas canvas { g, SkinPalette::ForSkin (0), random };
    // Body fills almost the whole picture and would hide any control painted before it.
    Body (canvas, (float) width, (float) height);
    StepRow (canvas);
    Transport (canvas);
    LivePad (canvas);
    ScreenAndBrand (canvas);
    Pattern (canvas);
    PadModes (canvas);
    Instruments (canvas, (float) width);
    return image;
}

} // namespace vexel_tools
