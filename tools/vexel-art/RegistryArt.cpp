/*
 * Draws one registry picture from its spec, whose key holds model, id and skin. The id picks the
 * painter: badge, panels, screen frames and backgrounds go to other classes, the encoder and jog
 * wheel become film strips, and the rest are drawn as keys. A key picture is looked up in the key
 * table first, and an id without an entry there goes by its range to a small painter in this code.
 * Colours come from the skin's palette, except for parts that look the same in every skin.
 */
#include "RegistryArt.h"

#include "CaptionFonts.h"
#include "ControllerPanelArt.h"
#include "KeyPainter.h"
#include "KnobPainter.h"
#include "PanelPainter.h"
#include "RegistryKeyTable.h"
#include "ScreenArt.h"
#include "SkinPalette.h"

#include <cmath>

namespace vexel_tools
{
namespace
{
using vexel_resources::PictureFormat;
using vexel_resources::RegistryPictureSpec;

/** The record key is red on every skin. */
const juce::Colour recordRed (236, 44, 30);

// Takes the tighter of 30% of the height and 24% of the width, then clamps it to 6.5 to 11. A 38 x
// 30 key gives min(9, 9.12) = 9; a 60 x 20 key gives 6, which is raised to 6.5.
float LegendHeightFor (float width, float height)
{
    return juce::jlimit (6.5f, 11.0f, juce::jmin (height * 0.3f, width * 0.24f));
}

/** Step keys: 18 lit and highlighted, 19 unlit highlighted, 20 lit, 21 unlit,
    22 pressed lit, 23 pressed unlit, 24 disabled, 25 hovered. The highlight
    is the running light of the play position. */
void DrawStepKey (juce::Graphics& g, juce::Rectangle<float> bounds, int id, const SkinPalette& palette)
{
    // Indexed by id - 18, so the order must follow the ids. Ids 18 and 20 share one state, as do
    // 19 and 21; the highlight below is what tells them apart.
    static constexpr KeyState states[8] = { KeyState::on,     KeyState::normal, KeyState::on,       KeyState::normal,
                                            KeyState::onDown, KeyState::down,   KeyState::disabled, KeyState::over };
    const bool highlighted = id == 18 || id == 19;
    KeyLook look;
    look.light = KeyLook::Light::lensAbove;
    KeyPainter::Draw (g, bounds, look, states[id - 18], palette);
    if (highlighted)
    {
        // The glow is painted first and the bar on top of it. Both are placed from the cap's
        // bottom edge, and the bar leaves 22% free on either side, so it covers 56% of the cap's
        // width.
        const auto cap = bounds.reduced (2.0f).withTrimmedTop (juce::jmax (4.0f, bounds.getHeight() * 0.11f) + 4.0f);
        PanelPainter::Glow (g, cap.withHeight (3.0f).withY (cap.getBottom() - 4.0f), palette.ledAlt, 3.0f, 0.5f);
        g.setColour (PanelPainter::Shade (palette.ledAlt, 0.2f));
        g.fillRoundedRectangle (cap.reduced (cap.getWidth() * 0.22f, 0.0f).withHeight (2.5f).withY (cap.getBottom() - 5.0f), 1.0f);
    }
}

void DrawIndicator (juce::Graphics& g, juce::Rectangle<float> bounds, bool lit, const SkinPalette& palette)
{
    const float d = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.55f;
    PanelPainter::Led (g, juce::Rectangle<float> (d, d).withCentre (bounds.getCentre()), palette.ledOn, palette.ledOff, lit);
}

/** The sliding panels' buttons: 3 hover on, 4 hover off, 5 normal on, 6 normal off;
    "on" shows the arrow that closes the screen. */
void DrawSlideButton (juce::Graphics& g, juce::Rectangle<float> bounds, int id, const SkinPalette& palette)
{
    KeyLook look;
    look.shape = KeyLook::Shape::round;
    look.light = KeyLook::Light::none;
    // The four ids combine two independent choices: 3 and 5 are "on", 3 and 4 are hovered. Id 4 is
    // therefore hovered with the down arrow.
    const bool on = id == 3 || id == 5;
    look.icon = on ? KeyIcon::up : KeyIcon::down;
    KeyPainter::Draw (g, bounds, look, (id == 3 || id == 4) ? KeyState::over : KeyState::normal, palette);
}

/** Labels of the assignable knob rows: plates 335 to 337 for knobs 1 to 3, 338 for the help overlay. */
void DrawLabelPlate (juce::Graphics& g, juce::Rectangle<float> bounds, int id, const SkinPalette& palette)
{
    const bool overlay = id == 338;
    const auto plate = bounds.reduced (0.5f);
    const float corner = plate.getHeight() * 0.5f;
    PanelPainter::Recess (g, plate, corner, overlay ? palette.captionAlt.withMultipliedBrightness (0.35f) : palette.recess,
                          palette.bevelLight, 1.5f);
    // Ids 335 to 337 print 1 to 3 in the first 13 pixels of the plate, leaving the rest free. The
    // overlay plate gets an outline instead of a number.
    if (! overlay)
        PanelPainter::Caption (g, juce::String (id - 334), plate.withWidth (13.0f).translated (1.0f, -0.5f),
                               CaptionFonts::Legend (8.0f), palette.caption.withAlpha (0.7f));
    else
    {
        g.setColour (palette.captionAlt.withAlpha (0.8f));
        g.drawRoundedRectangle (plate.reduced (0.5f), corner, 1.0f);
    }
}

/** Wheel mode rings of the full-size panel around the jog wheel: 286 and 287
    "Instr" (hover, on), 289 and 290 "Kit" (hover, on). */
void DrawWheelRing (juce::Graphics& g, juce::Rectangle<float> bounds, int id, const SkinPalette& palette)
{
    const bool instrument = id == 286 || id == 287;
    const bool lit = id == 287 || id == 290;
    const float w = bounds.getWidth();
    // The ring is centred in the square at the top of the picture, w by w, so the picture has to
    // be higher than wide to leave room for the caption.
    const auto c = juce::Point<float> (w * 0.5f, w * 0.5f);
    const float outer = w * 0.5f - 0.5f;
    const float inner = instrument ? outer - 12.0f : outer - 2.5f;
    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (outer * 2.0f, outer * 2.0f).withCentre (c));
    ring.addEllipse (juce::Rectangle<float> (inner * 2.0f, inner * 2.0f).withCentre (c));
    // With even-odd filling the inner ellipse cuts a hole. Both ellipses run the same way round,
    // so non-zero winding would fill the whole disc.
    ring.setUsingNonZeroWinding (false);
    const juce::String caption = instrument ? "INSTR" : "KIT";
    // These rings exist in skin 0 only and so serve every skin: a neutral warm white light.
    const juce::Colour ringLight (255, 236, 204);
    // The strip under the square, overlapping it by one pixel. A picture 100 wide and 112 high
    // gets a caption area from y = 99, 13 high.
    const auto captionArea = juce::Rectangle<float> (0.0f, w - 1.0f, w, bounds.getHeight() - w + 1.0f);

    if (lit)
    {
        // A ring of LED segments.
        g.setColour (ringLight.withAlpha (0.25f));
        g.fillPath (ring);
        const int segments = instrument ? 36 : 48;
        const float middle = (outer + inner) * 0.5f;
        // 60% of the ring's breadth, but at least 1.5: the 12-pixel "Instr" ring gets 7.2 and the
        // 2.5-pixel "Kit" ring 1.5.
        const float width = juce::jmax (1.5f, (outer - inner) * 0.6f);
        for (int i = 0; i < segments; ++i)
        {
            // A segment fills the middle 70% of its step. With 36 segments a step is 10 degrees,
            // of which 7 are lit and 3 are the gap to the next one.
            const float a0 = juce::MathConstants<float>::twoPi * ((float) i + 0.15f) / (float) segments;
            const float a1 = juce::MathConstants<float>::twoPi * ((float) i + 0.85f) / (float) segments;
            juce::Path segment;
            segment.addCentredArc (c.x, c.y, middle, middle, 0.0f, a0, a1, true);
            g.setColour (PanelPainter::Shade (ringLight, 0.25f));
            g.strokePath (segment, juce::PathStrokeType (width));
        }
        PanelPainter::Caption (g, caption, captionArea, CaptionFonts::Legend (8.5f), PanelPainter::Shade (ringLight, 0.3f));
    }
    else
    {
        g.setColour (palette.bevelLight.withAlpha (0.6f));
        g.fillPath (ring);
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.strokePath (ring, juce::PathStrokeType (0.8f));
        PanelPainter::Caption (g, caption, captionArea, CaptionFonts::Legend (8.5f), palette.caption);
    }
}

/** The small panel's three-way mode selector: each mode's key sits in its own
    third of the picture (Prj, Kit, Instr from left), the rest is clear. Ids
    286-288 Instr, 289-291 Kit, 292-294 Prj; in each trio normal, on, pressed. */
void DrawMiniWheelMode (juce::Graphics& g, juce::Rectangle<float> bounds, int id, const SkinPalette& palette)
{
    // Whole division gives the mode and the remainder the state. Id 290 is 4 past 286, so mode 1
    // (Kit) and role 1 (on).
    const int mode = (id - 286) / 3; // 0 instr, 1 kit, 2 prj
    const int role = (id - 286) % 3;
    static constexpr const char* captions[3] = { "INSTR", "KIT", "PRJ" };
    // The ids run from Instr to Prj but the keys from Prj to Instr, so the order is reversed: mode
    // 2 takes the left third.
    const int slot = 2 - mode;
    const float third = bounds.getWidth() / 3.0f;
    KeyLook look;
    look.light = KeyLook::Light::lensAbove;
    look.legend = captions[mode];
    look.legendHeight = 9.0f;
    const KeyState state = role == 0 ? KeyState::normal : (role == 1 ? KeyState::on : KeyState::onDown);
    KeyPainter::Draw (g, juce::Rectangle<float> (third * (float) slot, 0.0f, third, bounds.getHeight()).reduced (2.0f, 4.0f),
                      look, state, palette);
}

/** The browser's filter list marks: 363 off, 364 on. */
void DrawListMark (juce::Graphics& g, juce::Rectangle<float> bounds, bool on)
{
    // Takes the shared chrome colours and no skin palette, so the mark does not change with the
    // skin.
    const SkinPalette& chrome = SkinPalette::Chrome();
    const auto box = bounds.reduced (1.5f);
    PanelPainter::Recess (g, box, 3.0f, chrome.recess, chrome.bevelLight, 2.0f);
    g.setColour (chrome.sectionLine);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    if (on)
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 2.5f, box.getCentreY());
        tick.lineTo (box.getX() + box.getWidth() * 0.42f, box.getBottom() - 3.0f);
        tick.lineTo (box.getRight() - 2.0f, box.getY() + 2.5f);
        g.setColour (chrome.ledOn);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

// The picture starts out clear, and an id matched by neither the table nor a range below comes
// back fully transparent.
juce::Image DrawKeyPicture (const RegistryPictureSpec& spec, const SkinPalette& palette)
{
    juce::Image image (juce::Image::ARGB, spec.width, spec.height, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();
    const int id = spec.key.id;

    RegistryKeyTable::Entry entry;
    // A table entry wins over the id ranges below. Find fills `entry`, and the changes made here
    // affect this copy alone.
    if (RegistryKeyTable::Find (spec.key.model, id, entry))
    {
        entry.look.legendHeight = LegendHeightFor (bounds.getWidth(), bounds.getHeight());
        // Keys lower than 16 pixels are drawn without a legend, as even the smallest legend
        // height, 6.5, would crowd them.
        if (bounds.getHeight() < 16.0f)
            entry.look.legend = {};
        if (entry.look.icon == KeyIcon::record)
            entry.look.ledColour = recordRed;
        KeyPainter::Draw (g, bounds, entry.look, entry.state, entry.chrome ? SkinPalette::Chrome() : palette);
        return image;
    }
    if (id >= 3 && id <= 6)
        DrawSlideButton (g, bounds, id, palette);
    else if (id >= 18 && id <= 25)
        DrawStepKey (g, bounds, id, palette);
    else if (id == 78 || id == 79)
        DrawIndicator (g, bounds, id == 78, palette);
    else if (id >= 286 && id <= 294)
    {
        // The two models use the same ids for different things: rings around the wheel on the
        // full-size panel, keys of the mode selector on the small one.
        if (spec.key.model == 0)
            DrawWheelRing (g, bounds, id, palette);
        else
            DrawMiniWheelMode (g, bounds, id, palette);
    }
    else if (id >= 335 && id <= 338)
        DrawLabelPlate (g, bounds, id, palette);
    else if (id == 363 || id == 364)
        DrawListMark (g, bounds, id == 364);
    return image;
}

juce::Image DrawEncoderStrip (const RegistryPictureSpec& spec, const SkinPalette& palette)
{
    // Whole division: the spec's height has to be a multiple of its frame count, or the remaining
    // rows are lost.
    const int frameHeight = spec.height / spec.frames;
    KnobPainter::Look look;
    look.ledRing = true;
    look.valueArc = false;
    return KnobPainter::FilmStrip (spec.width, frameHeight, spec.frames,
                                   [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i) {
                                       // Divides by frames - 1 so that the first frame shows 0 and
                                       // the last exactly 1; with 61 frames, frame 30 is 0.5. The
                                       // strip needs at least two frames.
                                       KnobPainter::DrawKnob (g, frame, (float) i / (float) (spec.frames - 1), look, palette);
                                   });
}

juce::Image DrawJogStrip (const RegistryPictureSpec& spec, const SkinPalette& palette)
{
    const int frameHeight = spec.height / spec.frames;
    return KnobPainter::FilmStrip (spec.width, frameHeight, spec.frames,
                                   [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i) {
                                       // Divides by the full frame count, unlike the encoder,
                                       // because a full turn looks like no turn. With 12 frames
                                       // the last stands at 330 degrees and the next step wraps
                                       // round to frame 0.
                                       const float angle = juce::MathConstants<float>::twoPi * (float) i / (float) spec.frames;
                                       KnobPainter::DrawJogWheel (g, frame, angle, palette);
                                   });
}
} // namespace

juce::Image RegistryArt::Draw (const RegistryPictureSpec& spec)
{
    const SkinPalette& palette = SkinPalette::ForSkin (spec.key.skin);
    const int id = spec.key.id;
    const bool mini = spec.key.model == 1;
    // Depends on nothing but the key, so a picture gets the same random texture on each run, while
    // other ids and skins get another seed: id 10 in skin 2 of model 0 gives 1310 + 14 + 1 = 1325.
    const uint32_t seed = (uint32_t) (spec.key.model * 100003 + id * 131 + spec.key.skin * 7 + 1);

    if (id == 0)
        return ScreenArt::AboutBadge (spec.width, spec.height, spec.key.skin, mini);
    if (id == 1 || id == 2)
        return ControllerPanelArt::Draw (spec.width, spec.height, mini, id == 2, palette, seed);
    if (id >= 7 && id <= 9)
        return ScreenArt::Frame (spec.width, spec.height, id, palette, seed);
    if (id == 10)
        return ScreenArt::EditBackground (spec.width, spec.height, palette, seed);
    if (id >= 11 && id <= 16)
        return ScreenArt::StudioBackground (spec.width, spec.height, id, palette, seed);
    // The last argument is true when the picture's format has no alpha channel.
    if (id == 17)
        return ScreenArt::AboutBackground (spec.width, spec.height, palette, seed,
                                           spec.format != PictureFormat::pngAlpha);
    if (id == 26)
        return DrawEncoderStrip (spec, palette);
    if (id == 27)
        return DrawJogStrip (spec, palette);
    // Has to stay last, since it takes whatever id the tests above let through.
    return DrawKeyPicture (spec, palette);
}

} // namespace vexel_tools
