/*
 * Paints a key cap in layers from back to front: well, shadow, light ring, cap, light through the
 * cap, rim, LED, then icon and legend. The public entry chooses the rectangle and turns the
 * disabled states into a faded normal or lit key, so the layer painter deals only with the
 * remaining six states. Well, cap and overlay rim take their outline from one shape function and
 * therefore follow each other. The room for icon and legend is a rectangle that shrinks as the LED
 * strip and the icon claim their share.
 */
#include "KeyPainter.h"

#include "CaptionFonts.h"
#include "PanelPainter.h"

#include <cmath>

namespace vexel_tools
{
namespace
{
juce::Path CapShape (const KeyLook& look, juce::Rectangle<float> cap)
{
    juce::Path path;
    switch (look.shape)
    {
        case KeyLook::Shape::round: path.addEllipse (cap); break;
        case KeyLook::Shape::tab: path.addRoundedRectangle (cap, 3.0f); break;
        // A pad's corners grow with its size, without the 4 pixel limit of the rounded shape.
        case KeyLook::Shape::pad: path.addRoundedRectangle (cap, juce::jmin (cap.getWidth(), cap.getHeight()) * 0.12f); break;
        case KeyLook::Shape::rounded:
        default:
        {
            // 22 percent of the shorter side, at most 4 pixels: a cap 10 pixels high gets 2.2, and
            // from about 18 pixels on it stays at 4.
            const float corner = juce::jmin (4.0f, juce::jmin (cap.getWidth(), cap.getHeight()) * 0.22f);
            // The flags run top left, top right, bottom left, bottom right, so a joined side loses
            // both of its round corners.
            path.addRoundedRectangle (cap.getX(), cap.getY(), cap.getWidth(), cap.getHeight(), corner, corner,
                                      ! look.joinedLeft, ! look.joinedRight, ! look.joinedLeft, ! look.joinedRight);
            break;
        }
    }
    return path;
}

void DrawKey (juce::Graphics& g, juce::Rectangle<float> bounds, const KeyLook& look, KeyState state,
              const SkinPalette& palette)
{
    // The state is split into three flags that the steps below test separately: onDown is pressed
    // and lit, onOver is lit and hovered. Pressed and hovered never hold together.
    const bool pressed = state == KeyState::down || state == KeyState::onDown;
    const bool lit = state == KeyState::on || state == KeyState::onDown || state == KeyState::onOver;
    const bool over = state == KeyState::over || state == KeyState::onOver;
    // A default-constructed colour is transparent, so a look that sets no LED colour takes the
    // palette's.
    const juce::Colour led = look.ledColour.isTransparent() ? palette.ledOn : look.ledColour;
    const float small = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const float margin = small < 16.0f ? 1.0f : 2.0f;

    juce::Rectangle<float> area = bounds.reduced (margin);
    juce::Rectangle<float> lens;
    // The lens takes its room from the top before the cap is laid out. With 30 pixels of height,
    // 11 percent is 3.3, raised to 4; the lens covers pixels 1 to 5 and the cap starts at 8.
    if (look.light == KeyLook::Light::lensAbove)
    {
        const float lensHeight = juce::jmax (4.0f, area.getHeight() * 0.11f);
        lens = juce::Rectangle<float> (area.getWidth() * 0.42f, lensHeight)
                   .withCentre ({ area.getCentreX(), area.getY() + lensHeight * 0.5f + 1.0f });
        area.removeFromTop (lensHeight + 4.0f);
    }
    // Makes room for the ring, which is drawn outside the cap. For a 40 pixel key the margin is 2
    // and the cap starts 5.2 pixels in; the ring's line lies 2.8 pixels in and, being 2 wide, ends
    // 1.8 from the edge.
    if (look.light == KeyLook::Light::ring)
        area = area.reduced (small * 0.08f);

    // The well the key sits in and its shadow.
    juce::Path well = CapShape (look, area.expanded (0.8f));
    g.setColour (palette.panelEdge.withAlpha (0.85f));
    g.fillPath (well);
    // A pressed key sits in its well and throws no shadow.
    if (! pressed)
        PanelPainter::Shadow (g, area.withTrimmedBottom (1.0f), 3.0f, 1.2f, 1.0f, 0.35f);

    if (look.light == KeyLook::Light::ring)
    {
        // The light ring around a round cap.
        const auto ringArea = area.expanded (small * 0.06f);
        juce::Path ring;
        ring.addEllipse (ringArea);
        // The glow goes down first so that the ring's line stays crisp on top of it.
        if (lit)
            PanelPainter::Glow (g, ringArea, led, small * 0.12f, 0.5f);
        g.setColour (lit ? led : palette.ledOff);
        g.strokePath (ring, juce::PathStrokeType (juce::jmax (1.5f, small * 0.05f)));
    }

    // From here on everything on the key is placed relative to this rectangle, so strip, icon and
    // legend sink with the pressed cap.
    juce::Rectangle<float> cap = pressed ? area.reduced (0.6f).translated (0.0f, 1.0f) : area;
    const juce::Path capShape = CapShape (look, cap);
    juce::Colour face = look.shape == KeyLook::Shape::pad ? palette.padFace : palette.keyFace;
    juce::Colour faceLight = look.shape == KeyLook::Shape::pad ? PanelPainter::Shade (palette.padFace, 0.18f)
                                                               : palette.keyFaceLight;
    if (over)
    {
        face = PanelPainter::Shade (face, 0.1f);
        faceLight = PanelPainter::Shade (faceLight, 0.12f);
    }
    if (pressed)
    {
        face = PanelPainter::Shade (face, -0.18f);
        faceLight = PanelPainter::Shade (faceLight, -0.25f);
    }
    // The gradient reaches the darker face colour at 80 percent of the height, or already at 45
    // percent when pressed, which makes the cap look turned away from the light.
    juce::ColourGradient faceFill (faceLight, cap.getX(), cap.getY(), face, cap.getX(),
                                   cap.getY() + cap.getHeight() * (pressed ? 0.45f : 0.8f), false);
    g.setGradientFill (faceFill);
    g.fillPath (capShape);

    // Pads light up this way whatever light their look names.
    if (lit && (look.light == KeyLook::Light::backlit || look.shape == KeyLook::Shape::pad))
    {
        // Light through the translucent cap: strongest at the rim.
        juce::Graphics::ScopedSaveState clip (g);
        // The clip cuts off the outer half of the rim stroke below, so the light stays within the
        // cap; the saved state lifts the clip again at the end of this block.
        g.reduceClipRegion (capShape);
        const auto c = cap.getCentre();
        // Radial, from a weak centre out to the cap's corner distance, where it is strongest.
        juce::ColourGradient glow (led.withAlpha (0.18f), c.x, c.y, led.withAlpha (0.75f), cap.getRight(), cap.getBottom(), true);
        g.setGradientFill (glow);
        g.fillPath (capShape);
        g.setColour (PanelPainter::Shade (led, 0.4f).withAlpha (0.7f));
        g.strokePath (capShape, juce::PathStrokeType (juce::jmax (1.5f, small * 0.045f)));
    }

    // Rim: a lit top edge, a darker bottom edge.
    PanelPainter::Bevel (g, capShape, juce::Colours::white.withAlpha (pressed ? 0.12f : 0.32f),
                         juce::Colours::black.withAlpha (0.5f), 0.8f);
    if (over)
    {
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.strokePath (capShape, juce::PathStrokeType (1.0f));
    }
    if (look.overlay)
    {
        g.setColour (palette.captionAlt.withAlpha (0.9f));
        g.strokePath (CapShape (look, cap.reduced (1.0f)), juce::PathStrokeType (1.2f));
    }

    // LED strip across the top of the cap.
    juce::Rectangle<float> content = cap.reduced (2.0f, 1.0f);
    if (look.light == KeyLook::Light::strip)
    {
        // Twelve percent of the cap, held between 2 and 4 pixels. A cap 25 pixels high gets a
        // strip of 3, from 2.5 to 5.5 below its top, and the content then begins at 7.
        const float stripHeight = juce::jlimit (2.0f, 4.0f, cap.getHeight() * 0.12f);
        const auto strip = juce::Rectangle<float> (cap.getWidth() * 0.5f, stripHeight)
                               .withCentre ({ cap.getCentreX(), cap.getY() + 2.5f + stripHeight * 0.5f });
        PanelPainter::Led (g, strip, led, palette.ledOff, lit, false);
        content = content.withTrimmedTop (stripHeight + 3.0f);
    }
    // The lens was placed from the unpressed area and stays where it is when the key goes down.
    if (look.light == KeyLook::Light::lensAbove)
        PanelPainter::Led (g, lens, led, palette.ledOff, lit, false);

    // Only a backlit key has a glowing legend; a lit pad with another light keeps its normal
    // legend colour.
    const bool glowingLegend = lit && look.light == KeyLook::Light::backlit;
    juce::Colour legendColour = look.overlay ? palette.captionAlt : palette.keyLegend;
    if (glowingLegend)
        legendColour = PanelPainter::Shade (led, 0.35f);
    if (pressed)
        legendColour = legendColour.withMultipliedAlpha (0.85f);

    if (look.icon != KeyIcon::none)
    {
        // An icon alone is centred at 62 percent of the content's shorter side; with a legend it
        // shrinks to 42 percent and moves to the top, leaving the rest for the text.
        const float iconSize = juce::jmin (content.getWidth(), content.getHeight()) * (look.legend.isEmpty() ? 0.62f : 0.42f);
        auto iconArea = juce::Rectangle<float> (iconSize, iconSize).withCentre (content.getCentre());
        if (look.legend.isNotEmpty())
            iconArea = iconArea.withY (content.getY() + 1.0f);
        juce::Colour iconColour = legendColour;
        // A record icon keeps a dim LED tint even when unlit; other icons take the legend's colour
        // until the key is lit.
        if (look.icon == KeyIcon::record)
            iconColour = lit ? PanelPainter::Shade (led, 0.2f) : led.withMultipliedBrightness (0.6f);
        else if (lit)
            iconColour = PanelPainter::Shade (led, 0.3f);
        if (lit)
            PanelPainter::Glow (g, iconArea, iconColour, iconSize * 0.3f, 0.35f);
        KeyPainter::DrawIcon (g, look.icon, iconArea, iconColour);
        // Ends exactly at the icon's lower edge when a legend follows, since the icon was set one
        // pixel below the content's top.
        content = content.withTrimmedTop (iconSize + 1.0f);
    }
    if (look.legend.isNotEmpty())
    {
        if (glowingLegend)
            PanelPainter::Glow (g, content.reduced (content.getWidth() * 0.2f, content.getHeight() * 0.3f), led,
                                look.legendHeight * 0.5f, 0.4f);
        // The line count comes from the legend's own line breaks, so "A\nB" may use two lines.
        // Text too wide for the key is squeezed to no less than 55 percent of its width.
        const int lines = juce::StringArray::fromLines (look.legend).size();
        g.setColour (legendColour);
        g.setFont (CaptionFonts::Legend (look.legendHeight));
        g.drawFittedText (look.legend, content.getSmallestIntegerContainer(), juce::Justification::centred, lines, 0.55f);
    }
}
} // namespace

// A non-empty area in the look replaces the bounds entirely and must be in the same coordinates.
void KeyPainter::Draw (juce::Graphics& g, juce::Rectangle<float> bounds, const KeyLook& look, KeyState state,
                       const SkinPalette& palette)
{
    const auto area = look.area.isEmpty() ? bounds : look.area;
    if (state == KeyState::disabled || state == KeyState::onDisabled)
    {
        // Fades the finished key as one picture. Painting each layer at 40 percent instead would
        // let the well and shadow show through the cap.
        g.beginTransparencyLayer (0.4f);
        DrawKey (g, area, look, state == KeyState::disabled ? KeyState::normal : KeyState::on, palette);
        g.endTransparencyLayer();
        return;
    }
    DrawKey (g, area, look, state, palette);
}

// Icons are built from fractions of the box, so they scale with it. Most cases only collect a path
// that is filled at the end; the metronome and the chain do their own painting and return early.
void KeyPainter::DrawIcon (juce::Graphics& g, KeyIcon icon, juce::Rectangle<float> a, juce::Colour colour)
{
    g.setColour (colour);
    juce::Path p;
    const float x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
    switch (icon)
    {
        // The triangle starts a fifth of the way in, which moves its visual weight nearer the
        // middle of the box.
        case KeyIcon::play: p.addTriangle (x + w * 0.2f, y, x + w * 0.2f, y + h, x + w, y + h * 0.5f); break;
        case KeyIcon::playPause:
            p.addTriangle (x, y + h * 0.1f, x, y + h * 0.9f, x + w * 0.5f, y + h * 0.5f);
            p.addRectangle (x + w * 0.6f, y + h * 0.1f, w * 0.13f, h * 0.8f);
            p.addRectangle (x + w * 0.83f, y + h * 0.1f, w * 0.13f, h * 0.8f);
            break;
        case KeyIcon::stop: p.addRectangle (a.reduced (w * 0.1f)); break;
        case KeyIcon::record: p.addEllipse (a.reduced (w * 0.06f)); break;
        case KeyIcon::left: p.addTriangle (x + w, y, x + w, y + h, x, y + h * 0.5f); break;
        case KeyIcon::right: p.addTriangle (x, y, x, y + h, x + w, y + h * 0.5f); break;
        case KeyIcon::up: p.addTriangle (x, y + h, x + w, y + h, x + w * 0.5f, y); break;
        case KeyIcon::down: p.addTriangle (x, y, x + w, y, x + w * 0.5f, y + h); break;
        case KeyIcon::metronome:
        {
            // The pyramid body and its pendulum.
            p.startNewSubPath (x + w * 0.3f, y);
            p.lineTo (x + w * 0.7f, y);
            p.lineTo (x + w * 0.95f, y + h);
            p.lineTo (x + w * 0.05f, y + h);
            p.closeSubPath();
            // Filled here rather than at the end, because the pendulum and the bar are drawn in
            // black over the body.
            g.fillPath (p);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.drawLine (x + w * 0.5f, y + h * 0.85f, x + w * 0.78f, y + h * 0.12f, juce::jmax (1.0f, w * 0.09f));
            g.fillRect (juce::Rectangle<float> (x + w * 0.2f, y + h * 0.72f, w * 0.6f, h * 0.07f));
            return;
        }
        case KeyIcon::connect:
        {
            // Two chain links.
            const float t = juce::jmax (1.2f, w * 0.13f);
            juce::Path link;
            // The two links overlap between 42 and 58 percent of the width, and they are stroked,
            // not filled, so that their openings stay visible.
            link.addRoundedRectangle (x, y + h * 0.3f, w * 0.58f, h * 0.4f, h * 0.2f);
            link.addRoundedRectangle (x + w * 0.42f, y + h * 0.3f, w * 0.58f, h * 0.4f, h * 0.2f);
            g.strokePath (link, juce::PathStrokeType (t));
            return;
        }
        // Leaves the path empty, so the fill below draws nothing.
        case KeyIcon::none: break;
    }
    g.fillPath (p);
}

} // namespace vexel_tools
