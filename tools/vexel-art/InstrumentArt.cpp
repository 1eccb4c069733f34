/*
 * Paints the instrument backgrounds and the small layer keys from plain shapes, gradients and
 * text. A caller can ask by range check whether a picture belongs here; drawing then maps the
 * picture to one painter and, for keys, to a state of 0 (normal), 1 (hover) or 2 (on or pressed).
 * Backgrounds are built from the glass with captioned sections on top, while all keys share one
 * cap painter and add their own symbol. The mapping leans on the order of the catalogue's
 * enumerators, so the two have to change together.
 */
#include "InstrumentArt.h"

namespace vexel_tools
{
namespace
{
using L = vexel_resources::LoosePicture;
using R = juce::Rectangle<float>;

const juce::Colour glassTop (22, 36, 52);
const juce::Colour glassBottom (10, 18, 28);
const juce::Colour screenBlue (122, 172, 222);
const juce::Colour orange (255, 153, 0);
const juce::Colour lightBlue (191, 223, 255);

/** The LCD glass: a deep gradient, a faint pixel grid and a sheen at the top. */
void Glass (juce::Graphics& g, R area)
{
    g.setGradientFill (juce::ColourGradient (glassTop, 0.0f, area.getY(), glassBottom, 0.0f, area.getBottom(), false));
    g.fillRect (area);
    g.setColour (screenBlue.withAlpha (0.05f));
    // One-pixel lines every three pixels, first upright and then level, leave two-pixel squares of
    // glass between them.
    for (float x = area.getX(); x < area.getRight(); x += 3.0f)
        g.fillRect (R (x, area.getY(), 1.0f, area.getHeight()));
    for (float y = area.getY(); y < area.getBottom(); y += 3.0f)
        g.fillRect (R (area.getX(), y, area.getWidth(), 1.0f));
    // The sheen fades to nothing over 60 pixels, the same height as the strip filled with it, so
    // no lower edge shows.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.08f), 0.0f, area.getY(),
                                             juce::Colours::transparentWhite, 0.0f, area.getY() + 60.0f, false));
    g.fillRect (area.withHeight (60.0f));
}

/** An engraved box with a caption in its top edge. */
void Section (juce::Graphics& g, R box, const juce::String& caption)
{
    // The dark outline one pixel below the light one is what makes the box look engraved.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawRoundedRectangle (box.translated (0.0f, 1.0f), 4.0f, 1.0f);
    g.setColour (screenBlue.withAlpha (0.45f));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    if (caption.isNotEmpty())
    {
        juce::Font font (10.0f, juce::Font::bold);
        g.setFont (font);
        // The label is eight pixels wider than the text and straddles the box's top edge, six
        // pixels above it and six below.
        const float w = (float) font.getStringWidth (caption) + 8.0f;
        const R label (box.getX() + 8.0f, box.getY() - 6.0f, w, 12.0f);
        // Filling the label with the glass colour interrupts the outline, so that the line does
        // not run through the caption.
        g.setColour (glassTop);
        g.fillRect (label);
        g.setColour (orange.withAlpha (0.85f));
        g.drawText (caption, label, juce::Justification::centred, false);
    }
}

// Most coordinates are fixed pixels and only the right-hand edges follow the area, so the layout
// fits an area that starts at 0, 0.
void Background (juce::Graphics& g, R area, bool physical)
{
    Glass (g, area);
    // The volume and pan column at the left, the filter column at the right,
    // the drum's stage in the middle; below them the generator's own space.
    Section (g, R (2.0f, 14.0f, 70.0f, 134.0f), "LEVEL");
    Section (g, R (area.getRight() - 70.0f, 14.0f, 68.0f, 134.0f), "FILTER");
    g.setColour (orange.withAlpha (0.10f));
    g.fillEllipse (R (120.0f, 20.0f, 125.0f, 125.0f));
    g.setColour (orange.withAlpha (0.25f));
    g.drawEllipse (R (120.0f, 20.0f, 125.0f, 125.0f), 1.0f);
    if (physical)
    {
        Section (g, R (6.0f, 160.0f, area.getWidth() - 12.0f, 140.0f), "PHYSICAL MODEL");
        g.setColour (lightBlue.withAlpha (0.18f));
        for (int i = 0; i < 7; ++i)
        {
            const float x = 20.0f + (float) i * 48.0f;
            g.drawLine (x, 180.0f, x, 290.0f, 1.0f);
        }
        for (int i = 0; i < 5; ++i)
            g.drawLine (14.0f, 190.0f + (float) i * 24.0f, area.getWidth() - 14.0f, 190.0f + (float) i * 24.0f, 1.0f);
    }
    else
    {
        Section (g, R (6.0f, 160.0f, area.getWidth() - 12.0f, 140.0f), "OSCILLATOR");
        juce::Path wave;
        for (int x = 0; x <= 320; ++x)
        {
            // A decaying sine with five periods over 320 pixels, 64 pixels each. The swing starts
            // at 40 pixels and shrinks by exp (-3) to about 2 at the end. At x = 16, t is 0.05 and
            // the first crest lies near y = 230 - 34 = 196; the minus sign makes positive values
            // go up.
            const float t = (float) x / 320.0f;
            const float y = 230.0f - 40.0f * std::exp (-3.0f * t) * std::sin (t * 6.2831853f * 5.0f);
            if (x == 0)
                wave.startNewSubPath (22.0f + (float) x, y);
            else
                wave.lineTo (22.0f + (float) x, y);
        }
        g.setColour (orange.withAlpha (0.45f));
        g.strokePath (wave, juce::PathStrokeType (1.5f));
    }
    Section (g, R (6.0f, 312.0f, area.getWidth() - 12.0f, 54.0f), "PARAMETERS");
}

/** A small square key of the layer row: a bevelled cap, lit orange when on. */
void Key (juce::Graphics& g, R area, int state)
{
    // Half a pixel of inset keeps the one-pixel outline inside the area and on whole pixels.
    const R cap = area.reduced (0.5f);
    const juce::Colour face = state == 2 ? orange : (state == 1 ? juce::Colour (70, 96, 124) : juce::Colour (46, 64, 84));
    g.setGradientFill (juce::ColourGradient (face.brighter (0.3f), 0.0f, cap.getY(), face.darker (0.3f), 0.0f, cap.getBottom(), false));
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (cap, 3.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawLine (cap.getX() + 3.0f, cap.getY() + 1.5f, cap.getRight() - 3.0f, cap.getY() + 1.5f, 1.0f);
}

// Dark ink for the orange cap of state 2, where the light blue of the other states would be hard
// to read.
juce::Colour Ink (int state) { return state == 2 ? juce::Colour (40, 24, 0) : lightBlue; }

// Layers count from 0 but are labelled from 1.
void Digit (juce::Graphics& g, R area, int layer, int state)
{
    Key (g, area, state);
    g.setColour (Ink (state));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (juce::String (layer + 1), area, juce::Justification::centred, false);
}

void ReverseArrow (juce::Graphics& g, R area, int state)
{
    Key (g, area, state);
    juce::Path arrow;
    // The line runs from right to left and the head sits at its end, so the arrow points left.
    arrow.addArrow (juce::Line<float> (area.getRight() - 4.0f, area.getCentreY(), area.getX() + 3.5f, area.getCentreY()), 2.0f, 7.0f, 5.0f);
    g.setColour (Ink (state));
    g.fillPath (arrow);
}

// The pressed cross does not light its cap: it keeps the hover face and turns the cross itself
// orange, unlike the digits and the arrow.
void Cross (juce::Graphics& g, R area, int state)
{
    Key (g, area, state == 2 ? 1 : state);
    const R c = area.reduced (5.0f);
    g.setColour (state == 2 ? orange : lightBlue);
    g.drawLine (c.getX(), c.getY(), c.getRight(), c.getBottom(), 2.0f);
    g.drawLine (c.getRight(), c.getY(), c.getX(), c.getBottom(), 2.0f);
}
} // namespace

// Both ends are included. An enumerator added between these two counts as drawn here, even if the
// switch in Draw has no case for it.
bool InstrumentArt::Draws (L picture) noexcept
{
    return (int) picture >= (int) L::instrumentAnalogBackground && (int) picture <= (int) L::layerClearPressed;
}

void InstrumentArt::Draw (L picture, juce::Graphics& g, R area)
{
    const int index = (int) picture;
    // The digits form one run with three states per layer, ending just before the reverse arrow.
    // Offset 7 gives layer 7 / 3 = 2, shown as "3", in state 7 % 3 = 1, the hover look.
    if (index >= (int) L::layerDigitsFirst && index < (int) L::layerReverseOff)
    {
        const int offset = index - (int) L::layerDigitsFirst;
        Digit (g, area, offset / 3, offset % 3);
        return;
    }
    switch (picture)
    {
        case L::instrumentAnalogBackground: Background (g, area, false); break;
        case L::instrumentPhysicalBackground: Background (g, area, true); break;
        case L::layerReverseOff: ReverseArrow (g, area, 0); break;
        case L::layerReverseHover: ReverseArrow (g, area, 1); break;
        case L::layerReverseOn: ReverseArrow (g, area, 2); break;
        case L::layerClearNormal: Cross (g, area, 0); break;
        case L::layerClearHover: Cross (g, area, 1); break;
        case L::layerClearPressed: Cross (g, area, 2); break;
        // Any other picture leaves the area untouched.
        default: break;
    }
}

} // namespace vexel_tools
