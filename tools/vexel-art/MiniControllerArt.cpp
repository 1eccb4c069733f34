/*
 * Paints the panel in layers: the body plate with its screws and brand mark, then the section
 * frames, then one control for each entry of the button table. The entry's id and kind decide
 * which painter gets it, and its box gives the place, so the controls follow the table while the
 * frames and the brand mark have fixed coordinates. The helpers share a Canvas holding the
 * graphics context, the palette and one random generator, so the order of the random draws is part
 * of the result.
 */
#include "MiniControllerArt.h"

#include "CaptionFonts.h"
#include "KeyPainter.h"
#include "KnobPainter.h"
#include "PanelPainter.h"
#include "SkinPalette.h"

#include "vexelmini-studio/catalogue/MiniLayout.h"

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;
using namespace vexel_mini_resources;

R Box (const MiniButtonBox& box)
{
    return { (float) box.x, (float) box.y, (float) box.width, (float) box.height };
}

// Holds references only, so it must not outlive the objects that Draw creates for it.
struct Canvas
{
    juce::Graphics& g;
    const SkinPalette& palette;
    juce::Random& random;
};

void Legend (const Canvas& c, const juce::String& text, R area, float height = 9.0f,
             juce::Justification j = juce::Justification::centred)
{
    PanelPainter::EngravedCaption (c.g, text, area, CaptionFonts::Legend (height), c.palette.caption,
                                   c.palette.panelEdge.withAlpha (0.55f), j);
}

void Section (const Canvas& c, R area, const juce::String& title)
{
    PanelPainter::SectionOutline (c.g, area, title, c.palette, 9.0f);
}

// An entry has either a legend or an icon; with an icon the legend is a null pointer.
struct KeyLegend
{
    int id;
    const char* legend;
    KeyIcon icon;
};

// The key caps' legends; the names the program shows stay the program's own.
constexpr KeyLegend keyLegends[] = {
    { 16, "BANK", KeyIcon::none },     { 17, "PATTERN", KeyIcon::none }, { 18, "SEQ", KeyIcon::none },
    { 19, "TUNE", KeyIcon::none },     { 20, "SELECT", KeyIcon::none },  { 21, "1-8/9-16", KeyIcon::none },
    { 22, "MUTE", KeyIcon::none },     { 23, "SOLO", KeyIcon::none },    { 24, {}, KeyIcon::record },
    { 25, {}, KeyIcon::stop },         { 26, {}, KeyIcon::play },        { 27, "LOOP", KeyIcon::none },
    { 28, "COPY", KeyIcon::none },     { 29, "ERASE", KeyIcon::none },   { 30, "FILTER", KeyIcon::none },
    { 31, "SLICER", KeyIcon::none },   { 32, "ROLLER", KeyIcon::none },  { 33, "FILTER", KeyIcon::none },
    { 34, "SEND 1/2", KeyIcon::none }, { 35, "PAN LEV", KeyIcon::none }, { 36, {}, KeyIcon::left },
    { 37, {}, KeyIcon::right },        { 38, "INSTR", KeyIcon::none },   { 39, "KIT", KeyIcon::none },
    { 40, "PROJ", KeyIcon::none },
};

// Returns null for an id without an entry, as for the step keys 0 to 15, whose legends Key makes
// from their numbers.
const KeyLegend* LegendOf (int id)
{
    for (const auto& legend : keyLegends)
        if (legend.id == id)
            return &legend;
    return nullptr;
}

void Body (const Canvas& c)
{
    const float w = (float) miniPictureWidth, h = (float) miniPictureHeight;
    const R body (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    juce::Path bodyShape;
    bodyShape.addRoundedRectangle (body, 18.0f);
    c.g.setColour (c.palette.panelEdge);
    c.g.fillPath (bodyShape);
    const R plateArea = body.reduced (14.0f, 8.0f);
    juce::Path plate;
    plate.addRoundedRectangle (plateArea, 10.0f);
    // The shadow also fills the area under the plate, so it has to be painted before the plate
    // covers it.
    PanelPainter::Shadow (c.g, plateArea, 10.0f, 0.0f, 4.0f, 0.5f);
    PanelPainter::FillPlate (c.g, plate, c.palette.panel, c.palette, c.random, 1.4f);
    // The screw angles come from the same generator as the plate's grain. A change to the plate's
    // size or surface therefore turns the screws as well.
    for (const P p : { P (30.0f, 22.0f), P (w - 30.0f, 22.0f), P (30.0f, h - 22.0f), P (w - 30.0f, h - 22.0f) })
        PanelPainter::Screw (c.g, p, 4.0f, c.palette, c.random.nextFloat() * 3.0f);
    PanelPainter::BrandMark (c.g, R (400.0f, 18.0f, 200.0f, 40.0f), c.palette.caption, c.palette.ledOn, true);
}

void Sections (const Canvas& c)
{
    Section (c, R (56.0f, 40.0f, 232.0f, 76.0f), "TRANSPORT");
    Section (c, R (56.0f, 142.0f, 238.0f, 76.0f), "INSTRUMENT");
    Section (c, R (56.0f, 278.0f, 238.0f, 76.0f), "MODE");
    Section (c, R (522.0f, 110.0f, 142.0f, 142.0f), "PERFORMANCE");
    Section (c, R (56.0f, 376.0f, 906.0f, 74.0f), "STEPS");
    // This trough has no title and lies under controls that are painted later, so Sections must
    // run before the loop over the buttons.
    PanelPainter::Recess (c.g, R (52.0f, 458.0f, 914.0f, 100.0f), 8.0f, c.palette.recess, c.palette.bevelLight, 2.5f);
}

void TouchPad (const Canvas& c, R area)
{
    PanelPainter::Recess (c.g, area.expanded (4.0f), 6.0f, c.palette.recess, c.palette.bevelLight, 2.5f);
    juce::ColourGradient glass (c.palette.glass.brighter (0.15f), area.getX(), area.getY(), c.palette.glass.darker (0.3f),
                                area.getRight(), area.getBottom(), false);
    c.g.setGradientFill (glass);
    c.g.fillRoundedRectangle (area, 5.0f);
    c.g.setColour (c.palette.glassText.withAlpha (0.25f));
    // Three lines each way at the quarters divide the pad into 4 by 4 fields; on a pad 100 wide
    // they stand 25, 50 and 75 from its left edge.
    for (int i = 1; i < 4; ++i)
    {
        c.g.drawHorizontalLine ((int) (area.getY() + area.getHeight() * (float) i / 4.0f), area.getX() + 6.0f, area.getRight() - 6.0f);
        c.g.drawVerticalLine ((int) (area.getX() + area.getWidth() * (float) i / 4.0f), area.getY() + 6.0f, area.getBottom() - 6.0f);
    }
    Legend (c, "TOUCH PAD", R (area.getX(), area.getBottom() + 5.0f, area.getWidth(), 10.0f), 8.0f);
}

void Knob (const Canvas& c, const MiniButtonBox& box, int index)
{
    const R area = Box (box);
    // The wheel returns early because it has its own painter and caption; its number in the names
    // table below would be 7, one past the end.
    if (box.id == 54)
    {
        KnobPainter::DrawJogWheel (c.g, area, 0.4f, c.palette);
        Legend (c, "WHEEL", R (area.getX(), area.getBottom() + 2.0f, area.getWidth(), 10.0f), 8.0f);
        return;
    }
    const float radius = area.getWidth() * 0.5f + 3.0f;
    juce::Path well;
    well.addEllipse (R (radius * 2.0f, radius * 2.0f).withCentre (area.getCentre()));
    c.g.setColour (PanelPainter::Shade (c.palette.recess, -0.2f));
    c.g.fillPath (well);
    PanelPainter::Bevel (c.g, well, juce::Colours::black.withAlpha (0.6f), c.palette.bevelLight.withAlpha (0.5f), 1.0f);
    KnobPainter::Look look;
    look.ticks = false;
    look.ledRing = box.id == 48;
    // The setting follows the place in the button table, not the id, and repeats after seven
    // entries: index 0 gives 0.2, index 6 gives 0.8 and index 7 gives 0.2 again.
    KnobPainter::DrawKnob (c.g, area, 0.2f + 0.1f * (float) (index % 7), look, c.palette);
    static const char* const names[] = { "VOLUME", "TEMPO", "PARAM 1", "PARAM 2", "PARAM 3", "DIVIDE", "MOVE" };
    // The names start at id 47, so id 49 gives 2 and "PARAM 1". A knob outside 47 to 53 is drawn
    // without a caption.
    const int name = box.id - 47;
    if (name >= 0 && name < 7)
        Legend (c, names[name], R (area.getX() - 10.0f, area.getBottom() + 3.0f, area.getWidth() + 20.0f, 10.0f), 7.5f);
}

void Key (const Canvas& c, const MiniButtonBox& box)
{
    KeyLook look;
    look.shape = box.kind == MiniButtonKind::round ? KeyLook::Shape::round : KeyLook::Shape::rounded;
    look.light = box.kind == MiniButtonKind::path ? KeyLook::Light::backlit : KeyLook::Light::strip;
    look.legendHeight = 7.0f;
    if (const auto* legend = LegendOf (box.id))
    {
        look.legend = legend->legend;
        look.icon = legend->icon;
    }
    // Step ids count from 0 but their legends from 1, so id 15 reads "16".
    const bool step = box.id >= 0 && box.id < 16;
    if (step)
        look.legend = juce::String (box.id + 1);
    // Shows some keys in use: steps 1, 5, 9 and 13 (ids 0, 4, 8 and 12), play (26) and mute (22).
    const bool lit = (step && box.id % 4 == 0) || box.id == 26 || box.id == 22;
    KeyPainter::Draw (c.g, Box (box), look, lit ? KeyState::on : KeyState::normal, c.palette);
}

void Pad (const Canvas& c, const MiniButtonBox& box)
{
    KeyLook look;
    look.shape = KeyLook::Shape::pad;
    look.light = KeyLook::Light::backlit;
    // Pad ids start at 60, so id 60 reads "PAD 1".
    look.legend = "PAD " + juce::String (box.id - 59);
    look.legendHeight = 8.0f;
    KeyPainter::Draw (c.g, Box (box), look, KeyState::normal, c.palette);
}
} // namespace

juce::Image MiniControllerArt::Draw()
{
    juce::Image image (juce::Image::ARGB, miniPictureWidth, miniPictureHeight, true);
    juce::Graphics g (image);
    // The fixed seed gives the same grain and screw angles on each run, so the picture changes
    // only when the drawing does.
    juce::Random random (45);
    const Canvas c { g, SkinPalette::ForSkin (0), random };
    Body (c);
    Sections (c);
    for (int i = 0; i < miniButtonCount; ++i)
    {
        const auto& box = GetMiniButton (i);
        // The order of the tests matters: the touch pad is picked out by id before its kind is
        // looked at, and knobs by kind before the id test that sends 60 and above to Pad.
        if (box.id == 59)
            TouchPad (c, Box (box));
        else if (box.kind == MiniButtonKind::knob)
            Knob (c, box, i);
        else if (box.id >= 60)
            Pad (c, box);
        else
            Key (c, box);
    }
    return image;
}

} // namespace vexel_tools
