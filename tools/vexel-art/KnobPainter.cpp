/*
 * Paints a rotary knob or a jog wheel at one position, and stacks such frames into a vertical film
 * strip. A knob's proportion becomes an angle between the start and end angles, while the jog
 * wheel takes its angle directly; one helper then turns angle and radius into points for every
 * mark. Marks and ridges turn with the angle, but gradients and highlights stay fixed to the
 * frame, so the light seems to come from one place throughout a strip. Both painters work from
 * back to front, each layer covering part of the one before.
 */
#include "KnobPainter.h"

#include "PanelPainter.h"

#include <cmath>

namespace vexel_tools
{
namespace
{
// Angle 0 gives the point straight above the centre and a quarter turn the point to its right. The
// cosine is subtracted because y grows downwards. JUCE's centred arcs count angles the same way,
// so marks and arcs line up.
juce::Point<float> OnCircle (juce::Point<float> c, float radius, float angle)
{
    // Angles are clockwise from top.
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}
} // namespace

void KnobPainter::DrawKnob (juce::Graphics& g, juce::Rectangle<float> frame, float proportion, const Look& look,
                            const SkinPalette& palette)
{
    const float size = juce::jmin (frame.getWidth(), frame.getHeight());
    const auto c = frame.getCentre();
    const float outer = size * 0.5f - 0.5f;
    // A proportion outside 0 to 1 leaves the pointer at the nearer end of its travel.
    const float angle = startAngle + (endAngle - startAngle) * juce::jlimit (0.0f, 1.0f, proportion);
    // The radii nest. For a 40 pixel knob, outer is 19.5, the arc lies at 17.1 with a width of
    // 2.8, the skirt ends at about 14.4 and the cap at about 11.3, so a narrow gap stays between
    // arc and skirt.
    const float arcRadius = outer - juce::jmax (1.5f, size * 0.06f);
    const float arcWidth = juce::jmax (1.6f, size * 0.07f);
    const float skirt = outer * 0.74f;
    const float cap = outer * 0.58f;

    if (look.ticks && size >= 28.0f)
    {
        g.setColour (palette.caption.withAlpha (0.55f));
        // Eleven ticks bound ten equal steps, including both ends. Knobs under 28 pixels have
        // none.
        for (int i = 0; i <= 10; ++i)
        {
            const float a = startAngle + (endAngle - startAngle) * (float) i / 10.0f;
            g.drawLine (juce::Line<float> (OnCircle (c, outer, a), OnCircle (c, outer - size * 0.05f, a)), 0.8f);
        }
    }

    if (look.ledRing)
    {
        const int dots = 15;
        const float dot = juce::jmax (2.0f, size * 0.075f);
        // The index of the last lit dot, not a count: a proportion of 0.5 gives 7 and lights dots
        // 0 to 7, eight of fifteen. At 0.01 it rounds to 0 and the first dot still lights; only a
        // proportion of exactly 0 needs the extra test below to keep the whole ring dark.
        const int litDots = (int) std::lround (proportion * (float) (dots - 1));
        for (int i = 0; i < dots; ++i)
        {
            const float a = startAngle + (endAngle - startAngle) * (float) i / (float) (dots - 1);
            const auto p = OnCircle (c, arcRadius, a);
            PanelPainter::Led (g, juce::Rectangle<float> (dot, dot).withCentre (p), palette.ledOn, palette.ledOff,
                               i <= litDots && proportion > 0.0f);
        }
    }
    else if (look.valueArc)
    {
        juce::Path track;
        track.addCentredArc (c.x, c.y, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
        g.setColour (palette.recess.withAlpha (0.9f));
        g.strokePath (track, juce::PathStrokeType (arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // A bipolar knob's arc grows from the top in either direction, any other from the start
        // angle.
        const float from = look.bipolar ? 0.0f : startAngle;
        // Skips an almost empty arc, whose rounded ends would otherwise show as a dot at the
        // resting position.
        if (std::abs (angle - from) > 0.01f)
        {
            juce::Path value;
            // The smaller angle goes first, so a bipolar value left of the top is drawn from the
            // pointer up to the top.
            value.addCentredArc (c.x, c.y, arcRadius, arcRadius, 0.0f, juce::jmin (from, angle), juce::jmax (from, angle), true);
            g.setColour (palette.ledOn.withAlpha (0.35f));
            // A wider, translucent stroke under the bright one serves as its halo.
            g.strokePath (value, juce::PathStrokeType (arcWidth + 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.setColour (PanelPainter::Shade (palette.ledOn, 0.15f));
            g.strokePath (value, juce::PathStrokeType (arcWidth * 0.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // Skirt with its shadow, then the cap.
    const auto skirtArea = juce::Rectangle<float> (skirt * 2.0f, skirt * 2.0f).withCentre (c);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The shadow is a slightly larger disc moved down; the skirt then covers all but its lower
    // rim.
    g.fillEllipse (skirtArea.expanded (1.0f).translated (0.0f, 1.2f));
    juce::ColourGradient skirtFill (PanelPainter::Shade (palette.knobSkirt, 0.25f), c.x, c.y - skirt,
                                    PanelPainter::Shade (palette.knobSkirt, -0.3f), c.x, c.y + skirt, false);
    g.setGradientFill (skirtFill);
    g.fillEllipse (skirtArea);

    // The skirt's pointer mark turns with the knob.
    g.setColour (palette.knobPointer.withAlpha (0.9f));
    // Lies in the band between cap and skirt edge, half a pixel clear of both.
    g.drawLine (juce::Line<float> (OnCircle (c, cap + 0.5f, angle), OnCircle (c, skirt - 0.5f, angle)), juce::jmax (1.2f, size * 0.045f));

    const auto capArea = juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (c);
    juce::ColourGradient capFill (PanelPainter::Shade (palette.knobCap, 0.32f), c.x - cap * 0.4f, c.y - cap,
                                  PanelPainter::Shade (palette.knobCap, -0.25f), c.x + cap * 0.3f, c.y + cap, false);
    g.setGradientFill (capFill);
    g.fillEllipse (capArea);

    // Knurled rim of the cap, turning with the knob.
    if (size >= 24.0f)
    {
        // Eighteen ridges stand 20 degrees apart and are offset by the knob's angle. Below 24
        // pixels they are left out, as the lines would run together.
        g.setColour (juce::Colours::black.withAlpha (0.28f));
        const int ridges = 18;
        for (int i = 0; i < ridges; ++i)
        {
            const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            g.drawLine (juce::Line<float> (OnCircle (c, cap - size * 0.05f, a), OnCircle (c, cap, a)), 0.8f);
        }
    }
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // The highlight is shifted up and to the left and does not turn.
    g.fillEllipse (capArea.reduced (cap * 0.35f).translated (-cap * 0.18f, -cap * 0.25f));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (capArea, 0.7f);

    // The pointer line on the cap.
    g.setColour (palette.knobPointer);
    // Drawn last so that neither the ridges nor the highlight cover the pointer.
    g.drawLine (juce::Line<float> (OnCircle (c, cap * 0.25f, angle), OnCircle (c, cap * 0.92f, angle)),
                juce::jmax (1.4f, size * 0.06f));
}

// The angle is in radians, clockwise from the top, and needs no limits: sine and cosine bring
// whole turns back to the same picture.
void KnobPainter::DrawJogWheel (juce::Graphics& g, juce::Rectangle<float> frame, float angle,
                                const SkinPalette& palette)
{
    const float size = juce::jmin (frame.getWidth(), frame.getHeight());
    const auto c = frame.getCentre();
    const float outer = size * 0.5f - 1.0f;
    const auto wheel = juce::Rectangle<float> (outer * 2.0f, outer * 2.0f).withCentre (c);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (wheel.expanded (0.5f).translated (0.0f, 1.0f));

    // Rubber grip ring with ridges that turn with the wheel.
    juce::ColourGradient rubber (PanelPainter::Shade (palette.knobSkirt, 0.18f), c.x, c.y - outer,
                                 PanelPainter::Shade (palette.knobSkirt, -0.35f), c.x, c.y + outer, false);
    g.setGradientFill (rubber);
    g.fillEllipse (wheel);
    const int ridges = 48;
    for (int i = 0; i < ridges; ++i)
    {
        const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawLine (juce::Line<float> (OnCircle (c, outer * 0.84f, a), OnCircle (c, outer - 0.5f, a)), 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawLine (juce::Line<float> (OnCircle (c, outer * 0.84f, a + 0.03f), OnCircle (c, outer - 0.5f, a + 0.03f)), 0.6f);
    }

    // The platter: a metal disc with concentric machining and the finger dimple.
    const float platter = outer * 0.8f;
    const auto platterArea = juce::Rectangle<float> (platter * 2.0f, platter * 2.0f).withCentre (c);
    juce::ColourGradient disc (PanelPainter::Shade (palette.knobCap, 0.35f), c.x - platter * 0.5f, c.y - platter,
                               PanelPainter::Shade (palette.knobCap, -0.3f), c.x + platter * 0.5f, c.y + platter, false);
    g.setGradientFill (disc);
    g.fillEllipse (platterArea);
    // Circles three pixels apart imitate the machining, from a quarter of the platter's radius to
    // just short of its rim.
    for (float r = platter * 0.25f; r < platter; r += 3.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.045f));
        g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c), 0.6f);
    }
    // A fixed sheen: the light does not turn with the wheel.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.22f), c.x - platter * 0.6f, c.y - platter * 0.6f,
                                juce::Colours::white.withAlpha (0.0f), c.x + platter * 0.2f, c.y + platter * 0.2f, false);
    g.setGradientFill (sheen);
    g.fillEllipse (platterArea);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (platterArea, 0.8f);

    // The dimple is centred at 0.6 of the platter's radius and reaches from 0.38 to 0.82, so it
    // touches neither the hub, which ends at 0.18, nor the rim.
    const float dimple = platter * 0.22f;
    const auto dimpleCentre = OnCircle (c, platter * 0.6f, angle);
    const auto dimpleArea = juce::Rectangle<float> (dimple * 2.0f, dimple * 2.0f).withCentre (dimpleCentre);
    // Dark at the top and light at the bottom, the reverse of the platter's shading, so that it
    // reads as a hollow.
    juce::ColourGradient hollow (PanelPainter::Shade (palette.knobCap, -0.45f), dimpleCentre.x, dimpleCentre.y - dimple,
                                 PanelPainter::Shade (palette.knobCap, 0.3f), dimpleCentre.x, dimpleCentre.y + dimple, false);
    g.setGradientFill (hollow);
    g.fillEllipse (dimpleArea);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawEllipse (dimpleArea, 0.7f);

    // The position mark at the rim, lit.
    const auto mark = OnCircle (c, outer * 0.92f, angle);
    PanelPainter::Led (g, juce::Rectangle<float> (3.0f, 3.0f).withCentre (mark), palette.ledOn, palette.ledOff, true);

    // Hub.
    const float hub = platter * 0.18f;
    g.setColour (PanelPainter::Shade (palette.knobSkirt, 0.1f));
    g.fillEllipse (juce::Rectangle<float> (hub * 2.0f, hub * 2.0f).withCentre (c));
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.drawEllipse (juce::Rectangle<float> (hub * 2.0f, hub * 2.0f).withCentre (c), 0.6f);
}

// Frame i occupies the rows from i * frameHeight on: with frames 64 pixels high, frame 3 starts at
// row 192. The callback receives its frame in strip coordinates and must draw relative to that
// rectangle, not to 0, 0.
juce::Image KnobPainter::FilmStrip (int width, int frameHeight, int frames,
                                    const std::function<void (juce::Graphics&, juce::Rectangle<float>, int)>& drawFrame)
{
    // The image starts out cleared, so whatever a frame does not paint stays transparent.
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frames, true);
    juce::Graphics g (strip);
    for (int i = 0; i < frames; ++i)
    {
        const juce::Rectangle<int> frame (0, i * frameHeight, width, frameHeight);
        // Restores the clip after each frame. Without it the clips would intersect, and from the
        // second frame on nothing would be drawn.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (frame);
        drawFrame (g, frame.toFloat(), i);
    }
    return strip;
}

} // namespace vexel_tools
