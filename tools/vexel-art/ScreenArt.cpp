#include "ScreenArt.h"

#include "CaptionFonts.h"
#include "PanelPainter.h"

#include <cmath>

#ifndef VEXEL_VERSION_STRING
#define VEXEL_VERSION_STRING "1.0.0"
#endif

namespace vexel_tools
{
namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;

/** The separator between legends of one line: a spaced middle dot. */
juce::String Dot() { return juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00B7) + "  "; }

juce::Path RoundedRect (R area, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (area, corner);
    return p;
}

/** A soft pool of light, for the studio backgrounds. */
void Spot (juce::Graphics& g, P centre, float radius, juce::Colour colour, float strength)
{
    juce::ColourGradient light (colour.withAlpha (strength), centre.x, centre.y, colour.withAlpha (0.0f),
                                centre.x + radius, centre.y, true);
    g.setGradientFill (light);
    g.fillEllipse (R (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

/** A drum kit seen from the front, in outline and soft fills. */
void DrumKit (juce::Graphics& g, P base, float scale, juce::Colour shell, juce::Colour metal, juce::Colour rim)
{
    const auto s = [scale] (float v) { return v * scale; };
    // cymbals on stands
    for (const float side : { -1.0f, 1.0f })
    {
        const P top (base.x + side * s (150.0f), base.y - s (170.0f));
        g.setColour (metal.withAlpha (0.5f));
        g.drawLine (top.x, top.y, top.x + side * s (10.0f), base.y, s (2.0f));
        juce::Path cymbal;
        cymbal.addEllipse (R (s (110.0f), s (14.0f)).withCentre (top));
        juce::ColourGradient brass (PanelPainter::Shade (metal, 0.35f), top.x - s (55.0f), top.y,
                                    PanelPainter::Shade (metal, -0.3f), top.x + s (55.0f), top.y, false);
        g.setGradientFill (brass);
        g.fillPath (cymbal);
    }
    // toms, mounted over the bass drum
    for (const float side : { -1.0f, 1.0f })
    {
        const R tom = R (s (62.0f), s (50.0f)).withCentre ({ base.x + side * s (44.0f), base.y - s (196.0f) });
        juce::ColourGradient wrap (PanelPainter::Shade (shell, 0.25f), tom.getX(), tom.getY(), PanelPainter::Shade (shell, -0.35f),
                                   tom.getRight(), tom.getY(), false);
        g.setGradientFill (wrap);
        g.fillRoundedRectangle (tom, s (6.0f));
        g.setColour (rim);
        g.drawRoundedRectangle (tom, s (6.0f), s (1.5f));
        g.fillRect (tom.withHeight (s (4.0f)));
    }
    // bass drum
    const R kick = R (s (170.0f), s (170.0f)).withCentre ({ base.x, base.y - s (85.0f) });
    juce::ColourGradient head (PanelPainter::Shade (shell, 0.1f), kick.getCentreX(), kick.getCentreY() - s (30.0f),
                               PanelPainter::Shade (shell, -0.45f), kick.getRight(), kick.getBottom(), true);
    g.setGradientFill (head);
    g.fillEllipse (kick);
    g.setColour (rim);
    g.drawEllipse (kick, s (4.0f));
    g.setColour (rim.withAlpha (0.5f));
    g.drawEllipse (kick.reduced (s (16.0f)), s (1.0f));
    for (int i = 0; i < 10; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 10.0f;
        g.fillEllipse (R (s (6.0f), s (6.0f)).withCentre ({ kick.getCentreX() + s (84.0f) * std::sin (a),
                                                            kick.getCentreY() - s (84.0f) * std::cos (a) }));
    }
    // snare
    const R snare = R (s (70.0f), s (34.0f)).withCentre ({ base.x + s (110.0f), base.y - s (60.0f) });
    g.setColour (PanelPainter::Shade (metal, 0.2f));
    g.fillRoundedRectangle (snare, s (4.0f));
    g.setColour (rim);
    g.drawRoundedRectangle (snare, s (4.0f), s (1.2f));
}
} // namespace

juce::Image ScreenArt::AboutBadge (int width, int height, int skin, bool mini)
{
    const SkinPalette& palette = SkinPalette::ForSkin (skin);
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const R bounds = image.getBounds().toFloat().reduced (1.0f);
    const float corner = juce::jmin (8.0f, bounds.getHeight() * 0.3f);
    PanelPainter::Shadow (g, bounds.reduced (1.0f), corner, 1.0f, 1.0f, 0.4f);
    // A dark plate on the dark skins, an enamel one on the light skin, so the mark always reads.
    const juce::Colour plateColour = palette.surface == SkinPalette::Surface::enamel ? PanelPainter::Shade (palette.panel, 0.15f)
                                                                                     : palette.panelEdge;
    juce::ColourGradient plate (PanelPainter::Shade (plateColour, 0.12f), 0.0f, bounds.getY(),
                                PanelPainter::Shade (plateColour, -0.1f), 0.0f, bounds.getBottom(), false);
    g.setGradientFill (plate);
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (palette.bevelLight.withAlpha (0.5f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), corner, 1.0f);

    static constexpr const char* editions[4] = { "DRUM MACHINE", "VINTAGE SERIES", "DUBSTEP EDITION", "EDM EDITION" };
    const juce::String edition = mini ? "DRUM MACHINE" : editions[juce::jlimit (0, 3, skin)];
    if (bounds.getHeight() > 50.0f)
    {
        // Tall badges: the mark on top, the edition under it.
        const R mark = bounds.reduced (8.0f, 6.0f).withTrimmedBottom (bounds.getHeight() * 0.3f);
        PanelPainter::BrandMark (g, mark, palette.caption, palette.ledOn, mini);
        PanelPainter::Caption (g, edition, bounds.withTrimmedTop (bounds.getHeight() * 0.68f).reduced (6.0f, 2.0f),
                               CaptionFonts::Legend (juce::jmin (12.0f, bounds.getHeight() * 0.18f)), palette.captionAlt);
    }
    else
    {
        const R mark = bounds.reduced (8.0f, 5.0f).withWidth (bounds.getWidth() * 0.55f);
        PanelPainter::BrandMark (g, mark, palette.caption, palette.ledOn, mini);
        PanelPainter::Caption (g, edition, bounds.withTrimmedLeft (bounds.getWidth() * 0.6f).reduced (4.0f, 6.0f),
                               CaptionFonts::Legend (9.0f), palette.captionAlt, juce::Justification::centredRight);
    }
    return image;
}

juce::Image ScreenArt::Frame (int width, int height, int id, const SkinPalette& palette, uint32_t seed)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    juce::Random random ((juce::int64) seed);
    const R bounds = image.getBounds().toFloat();
    // The child window, in picture coordinates (the screen's child bounds
    // less the picture's origin in the screen).
    const R window = id == 7 ? R (59.0f, 29.0f, 760.0f, 420.0f) : R (59.0f, 50.0f, 760.0f, 420.0f);

    // The screen's dark glass behind the pages: a page that leaves parts of
    // itself unpainted (the Techno Box between its pads, a page still to be
    // built) shows the screen there, not whatever lies behind the editor.
    g.setGradientFill (juce::ColourGradient (juce::Colour (7, 8, 11), 0.0f, window.getY(), juce::Colour (2, 2, 4), 0.0f, window.getBottom(), false));
    g.fillRoundedRectangle (window.expanded (3.0f), 6.0f);

    juce::Path bezel;
    bezel.addRoundedRectangle (bounds.reduced (2.0f), 18.0f);
    bezel.addRoundedRectangle (window.expanded (3.0f), 6.0f);
    bezel.setUsingNonZeroWinding (false);
    {
        // The bezel's shadow, kept out of the window.
        juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion (window.getSmallestIntegerContainer());
        PanelPainter::Shadow (g, bounds.reduced (4.0f), 18.0f, 2.0f, 2.0f, 0.45f);
    }
    PanelPainter::FillPlate (g, bezel, PanelPainter::Shade (palette.panel, -0.08f), palette, random, 1.5f);

    // A dark rim around the glass, sunk into the bezel.
    juce::Path rim;
    rim.addRoundedRectangle (window.expanded (8.0f), 8.0f);
    rim.addRoundedRectangle (window.expanded (1.0f), 4.0f);
    rim.setUsingNonZeroWinding (false);
    juce::ColourGradient rimFill (PanelPainter::Shade (palette.panelEdge, -0.2f), 0.0f, window.getY() - 8.0f,
                                  PanelPainter::Shade (palette.panelEdge, 0.15f), 0.0f, window.getBottom() + 8.0f, false);
    g.setGradientFill (rimFill);
    g.fillPath (rim);
    PanelPainter::Bevel (g, RoundedRect (window.expanded (8.0f), 8.0f), juce::Colours::black.withAlpha (0.6f),
                         palette.bevelLight.withAlpha (0.6f), 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (window.expanded (1.5f), 4.0f, 1.2f);

    for (const P p : { P (22.0f, 22.0f), P (bounds.getRight() - 22.0f, 22.0f), P (22.0f, bounds.getBottom() - 22.0f),
                       P (bounds.getRight() - 22.0f, bounds.getBottom() - 22.0f) })
        PanelPainter::Screw (g, p, 4.5f, palette, random.nextFloat() * 3.0f);

    const juce::Font legend = CaptionFonts::Legend (10.0f);
    if (id == 7)
    {
        PanelPainter::EngravedCaption (g, "SEQUENCER" + Dot() + "SONG" + Dot() + "PREFERENCES", R (window.getX(), window.getBottom() + 10.0f, 360.0f, 14.0f),
                                       legend, palette.caption, palette.panelEdge, juce::Justification::centredLeft);
    }
    else
    {
        PanelPainter::BrandMark (g, R (window.getX(), 12.0f, 120.0f, 26.0f), palette.caption, palette.ledOn, false);
        const juce::String title = id == 8 ? "STUDIO" : "MIXER" + Dot() + "LIBRARY";
        PanelPainter::EngravedCaption (g, title, R (window.getRight() - 300.0f, 16.0f, 300.0f, 16.0f),
                                       CaptionFonts::Legend (12.0f), palette.caption, palette.panelEdge,
                                       juce::Justification::centredRight);
        PanelPainter::Led (g, R (7.0f, 7.0f).withCentre ({ window.getRight() - 310.0f, 24.0f }), palette.ledOn,
                           palette.ledOff, true);
    }
    return image;
}

juce::Image ScreenArt::EditBackground (int width, int height, const SkinPalette& palette, uint32_t seed)
{
    // Drawn over the whole edit view of a sample drum, and its foot under the
    // knobs of the other generators: the sections sit where the view's parts
    // do (level at the left and filter at the right over the drum, the six
    // layers below, the assignable knobs at the foot), so no caption lies under
    // a layer's waveform or a knob. Places are the view's own, in its 365 x 371.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    juce::Random random ((juce::int64) seed);
    const R bounds = image.getBounds().toFloat().reduced (1.0f);
    PanelPainter::Shadow (g, bounds.reduced (2.0f), 8.0f, 1.5f, 1.5f, 0.5f);
    PanelPainter::FillPlate (g, RoundedRect (bounds, 8.0f), PanelPainter::Shade (palette.recess, 0.05f), palette, random, 1.2f);

    const float sx = (float) width / 365.0f, sy = (float) height / 371.0f;
    const auto place = [sx, sy] (float x, float y, float w, float h) { return R (x * sx, y * sy, w * sx, h * sy); };
    struct Section
    {
        float x, y, w, h;
        const char* title;
    };
    static constexpr Section sections[] = {
        { 3.0f, 14.0f, 68.0f, 134.0f, "LEVEL" },     // the volume and pan part
        { 294.0f, 14.0f, 68.0f, 134.0f, "FILTER" },  // the filter part
        { 4.0f, 160.0f, 357.0f, 134.0f, "LAYERS" },  // the layer parts, their buttons in its top line
        { 4.0f, 306.0f, 357.0f, 60.0f, "CONTROLS" }, // the assignable knobs
    };
    for (const Section& section : sections)
        PanelPainter::SectionOutline (g, place (section.x, section.y, section.w, section.h), section.title, palette, 9.0f);
    // The drum's stage, behind its picture.
    g.setColour (palette.ledOn.withAlpha (0.08f));
    g.fillEllipse (place (120.0f, 20.0f, 125.0f, 125.0f));
    return image;
}

juce::Image ScreenArt::StudioBackground (int width, int height, int id, const SkinPalette& palette, uint32_t seed)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    juce::Random random ((juce::int64) seed);
    const float w = (float) width, h = (float) height;
    const int scene = (id - 11) % 3; // 0 classic, 1 electronic, 2 physical
    const bool wide = id >= 14;      // the layout with the edit view on the side

    if (scene == 0)
    {
        // A studio room: foam panels on the wall, a wooden floor, a kit under spots.
        const juce::Colour wall = PanelPainter::Shade (palette.panel, -0.55f);
        g.fillAll (wall);
        const float floorY = h * 0.72f;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 12; ++col)
            {
                const R tile (col * w / 12.0f + 3.0f, row * floorY / 4.0f + 3.0f, w / 12.0f - 6.0f, floorY / 4.0f - 6.0f);
                juce::ColourGradient foam (PanelPainter::Shade (wall, 0.1f), tile.getX(), tile.getY(),
                                           PanelPainter::Shade (wall, -0.25f), tile.getX(), tile.getBottom(), false);
                g.setGradientFill (foam);
                g.fillRoundedRectangle (tile, 4.0f);
            }
        juce::ColourGradient wood (PanelPainter::Shade (palette.cheek, -0.1f), 0.0f, floorY,
                                   PanelPainter::Shade (palette.cheek, -0.6f), 0.0f, h, false);
        g.setGradientFill (wood);
        g.fillRect (R (0.0f, floorY, w, h - floorY));
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        for (int i = 1; i < 10; ++i)
            g.drawLine (w * (float) i / 10.0f, floorY, w * 0.5f + (w * (float) i / 10.0f - w * 0.5f) * 1.8f, h, 1.0f);
        const P kitBase (wide ? w * 0.3f : w * 0.5f, floorY + h * 0.12f);
        Spot (g, { kitBase.x, floorY - h * 0.2f }, h * 0.7f, palette.ledOn, 0.22f);
        DrumKit (g, kitBase, h / 420.0f, PanelPainter::Shade (palette.ledAlt, -0.35f), juce::Colour (196, 160, 80),
                 juce::Colour (200, 200, 205));
    }
    else if (scene == 1)
    {
        // Electronic: a dark room with a neon grid floor and a wall of pads.
        g.fillAll (PanelPainter::Shade (palette.glass, -0.2f));
        const float horizon = h * 0.58f;
        juce::ColourGradient sky (PanelPainter::Shade (palette.ledAlt, -0.7f), 0.0f, 0.0f,
                                  PanelPainter::Shade (palette.ledAlt, -0.9f), 0.0f, horizon, false);
        g.setGradientFill (sky);
        g.fillRect (R (0.0f, 0.0f, w, horizon));
        g.setColour (palette.ledOn.withAlpha (0.35f));
        for (int i = -12; i <= 12; ++i)
            g.drawLine (w * 0.5f + (float) i * w * 0.03f, horizon, w * 0.5f + (float) i * w * 0.16f, h, 1.0f);
        for (int i = 0; i < 9; ++i)
        {
            const float t = (float) i / 9.0f;
            g.drawHorizontalLine ((int) (horizon + (h - horizon) * t * t), 0.0f, w);
        }
        const float pad = h * 0.085f;
        const float startX = (wide ? w * 0.3f : w * 0.5f) - pad * 2.2f;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
            {
                const R cell (startX + (float) col * pad * 1.15f, h * 0.1f + (float) row * pad * 1.15f, pad, pad);
                // A groove on the grid: four on the floor and an off-beat.
                static constexpr bool groove[4][4] = { { true, false, false, false }, { false, false, true, false },
                                                       { true, false, true, false }, { false, true, false, true } };
                const bool lit = groove[row][col];
                g.setColour (lit ? palette.ledOn.withAlpha (0.55f) : palette.ledOn.withAlpha (0.12f));
                g.fillRoundedRectangle (cell, 4.0f);
                g.setColour (palette.ledOn.withAlpha (0.5f));
                g.drawRoundedRectangle (cell, 4.0f, 1.0f);
            }
    }
    else
    {
        // Physical: struck plates and membranes on a steel wall.
        g.fillAll (PanelPainter::Shade (palette.panel, -0.35f));
        const juce::Image steel = PanelPainter::MakeSurface (width, height, PanelPainter::Shade (palette.panel, -0.3f),
                                                             SkinPalette::Surface::brushed, 0.05f, random);
        g.setOpacity (1.0f);
        g.drawImageAt (steel, 0, 0);
        const float unit = h / 6.0f;
        for (int i = 0; i < 5; ++i)
        {
            const P c ((wide ? w * 0.12f : w * 0.2f) + (float) i * unit * 1.3f, h * 0.5f + ((i % 2) == 0 ? -unit : unit) * 0.6f);
            const float r = unit * (0.55f + 0.12f * (float) (i % 3));
            for (int ring = 0; ring < 5; ++ring)
            {
                g.setColour (palette.ledOn.withAlpha (0.08f + 0.05f * (float) (4 - ring)));
                g.drawEllipse (R (r * 2.0f * (1.0f - 0.17f * (float) ring), r * 2.0f * (1.0f - 0.17f * (float) ring)).withCentre (c), 1.2f);
            }
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillEllipse (R (5.0f, 5.0f).withCentre (c));
        }
    }
    // Vignette, so the strips drawn over it read well.
    juce::ColourGradient vignette (juce::Colours::black.withAlpha (0.0f), w * 0.5f, h * 0.45f,
                                   juce::Colours::black.withAlpha (0.55f), 0.0f, 0.0f, true);
    g.setGradientFill (vignette);
    g.fillRect (image.getBounds());
    return image;
}

juce::Image ScreenArt::AboutBackground (int width, int height, const SkinPalette& palette, uint32_t seed, bool opaque)
{
    // The box's texts lie where the about box draws them: the version lines
    // in the glass at the top left (from 10, 75), the credits in the glass
    // column at the right (x 321 to 521, y 80 to 260) over the pulsing ring.
    juce::Image image (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    juce::Random random ((juce::int64) seed);
    const R bounds = image.getBounds().toFloat();
    g.fillAll (palette.panelEdge);
    PanelPainter::FillPlate (g, RoundedRect (bounds.reduced (3.0f), 10.0f), palette.panel, palette, random, 1.5f);
    for (const P p : { P (16.0f, 16.0f), P (bounds.getRight() - 16.0f, 16.0f), P (16.0f, bounds.getBottom() - 16.0f),
                       P (bounds.getRight() - 16.0f, bounds.getBottom() - 16.0f) })
        PanelPainter::Screw (g, p, 4.5f, palette, random.nextFloat() * 3.0f);

    PanelPainter::BrandMark (g, R (30.0f, 10.0f, 280.0f, 56.0f), palette.caption, palette.ledOn, false);
    PanelPainter::Recess (g, R (6.0f, 70.0f, 302.0f, 62.0f), 5.0f, palette.glass, palette.bevelLight, 3.0f);
    PanelPainter::Recess (g, R (314.0f, 74.0f, 214.0f, 192.0f), 6.0f, palette.glass, palette.bevelLight, 3.0f);
    PanelPainter::EngravedCaption (g, "CREDITS", R (314.0f, 54.0f, 214.0f, 14.0f), CaptionFonts::Legend (11.0f), palette.captionAlt,
                                   palette.panelEdge);

    // Under the version: the sixteen pads, four lit in a groove.
    PanelPainter::SectionOutline (g, R (20.0f, 146.0f, 274.0f, 150.0f), "PADS", palette);
    const bool lit[16] = { true, false, false, false, false, false, true, false, true, false, false, false, false, false, true, false };
    for (int i = 0; i < 16; ++i)
    {
        const R pad (36.0f + 62.0f * (float) (i % 4), 162.0f + 32.0f * (float) (i / 4), 54.0f, 26.0f);
        PanelPainter::Shadow (g, pad, 4.0f, 1.5f, 1.5f, 0.5f);
        g.setColour (lit[i] ? palette.ledOn.withAlpha (0.85f) : palette.padFace);
        g.fillRoundedRectangle (pad, 4.0f);
        if (lit[i])
            PanelPainter::Glow (g, pad, palette.ledOn, 5.0f, 0.35f);
        g.setColour (palette.panelEdge);
        g.drawRoundedRectangle (pad, 4.0f, 1.0f);
    }
    PanelPainter::EngravedCaption (g, "DRUM MACHINE" + Dot() + "VERSION " VEXEL_VERSION_STRING, R (314.0f, 274.0f, 214.0f, 16.0f),
                                   CaptionFonts::Legend (11.0f), palette.captionAlt, palette.panelEdge);
    PanelPainter::Caption (g, "Norvell", R (40.0f, bounds.getBottom() - 40.0f, bounds.getWidth() - 80.0f, 14.0f),
                           CaptionFonts::Bold (11.0f), palette.caption.withAlpha (0.8f));
    return image;
}

} // namespace vexel_tools
