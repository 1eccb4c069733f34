/*
 * Supplies the painted parts that panel pictures are built from: grained plates, rims, troughs,
 * shadows, screws, lamps and captions. The larger parts are made of the smaller ones: FillPlate
 * lays a MakeSurface texture inside a shape and edges it with Bevel, Led puts a Glow under its
 * lens, and the engraved and section captions go through Caption. Nothing is kept between calls;
 * colours and the random generator come from the caller. Painting order gives the depth, so
 * shadows and halos go down before what stands on them. Several functions leave their last colour,
 * fill or font set on the graphics context, so callers should set their own afterwards.
 */
#include "PanelPainter.h"

#include "CaptionFonts.h"

#include <cmath>
#include <vector>

namespace vexel_tools
{
namespace
{
// Limits as well as rounds, since the texture can push a channel out of range: 255 at the top
// row's level of 1.06 is about 270 and becomes 255.
uint8_t Clamp8 (float v) { return (uint8_t) juce::jlimit (0, 255, (int) std::lround (v)); }

// Spreads the generator's 0 to 1 over -1 to 1, so the grain lightens as much as it darkens on
// average.
float Symmetric (juce::Random& random) { return random.nextFloat() * 2.0f - 1.0f; }
} // namespace

// Positive amounts go towards white and negative ones towards black, with 1 as the limit either
// way: -0.2 moves a fifth of the way to black.
juce::Colour PanelPainter::Shade (juce::Colour colour, float amount)
{
    return amount >= 0.0f ? colour.interpolatedWith (juce::Colours::white, juce::jmin (1.0f, amount))
                          : colour.interpolatedWith (juce::Colours::black, juce::jmin (1.0f, -amount));
}

// Works out a brightness factor for each pixel of a row and multiplies the base colour by it. The
// width must not be negative, because it sizes the row buffer; FillPlate's bounds, widened on each
// side, are at least 2 by 2. The number of random draws depends on size and surface, which shifts
// whatever the caller draws from the generator next.
juce::Image PanelPainter::MakeSurface (int w, int h, juce::Colour base, SkinPalette::Surface surface, float grain,
                                       juce::Random& random)
{
    // The image is not cleared first, since the loops below write its pixels as opaque colour.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const float r0 = base.getRed(), g0 = base.getGreen(), b0 = base.getBlue();

    std::vector<float> row ((size_t) w);
    // Row-wise texture keeps the pictures small: most of the variation runs
    // along rows, which the PNG filters predict well.
    for (int y = 0; y < h; ++y)
    {
        // Light from above: a few percent brighter at the top than at the bottom.
        const float shade = 1.06f - 0.12f * (float) y / (float) juce::jmax (1, h - 1);
        // Starts from the light's slope, 1.06 in the top row and 0.94 in the bottom one, then adds
        // one random step shared by the whole row.
        float rowLevel = shade;
        switch (surface)
        {
            case SkinPalette::Surface::brushed: rowLevel += Symmetric (random) * grain; break;
            case SkinPalette::Surface::enamel: rowLevel += Symmetric (random) * grain * 0.25f; break;
            case SkinPalette::Surface::textured: rowLevel += Symmetric (random) * grain * 0.2f; break;
            case SkinPalette::Surface::gloss: rowLevel += Symmetric (random) * grain * 0.3f; break;
        }
        // Refilling the buffer also removes the streaks and speckles of the row above, which would
        // otherwise pile up down the picture.
        std::fill (row.begin(), row.end(), rowLevel);

        if (surface == SkinPalette::Surface::brushed)
        {
            // Long streaks of the brush, some lighter, some darker.
            const int streaks = random.nextInt (3);
            // Each row gets 0 to 2 streaks. At a width of 600 a streak is 100 to 399 pixels long
            // and is cut off at the right edge; where two overlap, their amounts add up.
            for (int s = 0; s < streaks; ++s)
            {
                const int x0 = random.nextInt (juce::jmax (1, w));
                const int length = w / 6 + random.nextInt (juce::jmax (1, w / 2));
                const float amount = Symmetric (random) * grain * 0.9f;
                for (int x = x0; x < juce::jmin (w, x0 + length); ++x)
                    row[(size_t) x] += amount;
            }
        }
        else if (surface == SkinPalette::Surface::textured || surface == SkinPalette::Surface::enamel)
        {
            // Speckle of the coat: sparse single pixels.
            const float density = surface == SkinPalette::Surface::textured ? 0.10f : 0.015f;
            // The count is rounded down: a row of 1000 pixels gets 100 speckles when textured and
            // 15 in enamel, and an enamel row narrower than 67 gets none. A place may be hit
            // twice.
            const int count = (int) (density * (float) w);
            for (int s = 0; s < count; ++s)
                row[(size_t) random.nextInt (juce::jmax (1, w))] += Symmetric (random) * grain * 1.4f;
        }

        for (int x = 0; x < w; ++x)
        {
            const float k = row[(size_t) x];
            // The cast relies on the image having been made as ARGB above.
            auto* p = (juce::PixelARGB*) pixels.getPixelPointer (x, y);
            p->setARGB (255, Clamp8 (r0 * k), Clamp8 (g0 * k), Clamp8 (b0 * k));
        }
    }
    return image;
}

void PanelPainter::FillPlate (juce::Graphics& g, const juce::Path& shape, juce::Colour base,
                              const SkinPalette& palette, juce::Random& random, float bevel)
{
    // Rounded out to whole pixels and one more on each side, so that the texture also reaches
    // under the shape's softened edges.
    const auto bounds = shape.getBounds().getSmallestIntegerContainer().expanded (1);
    const juce::Image surface = MakeSurface (bounds.getWidth(), bounds.getHeight(), base, palette.surface,
                                             palette.grain, random);
    {
        // The clip must end with this block, before the bevel and whatever the caller paints next.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);
        g.setOpacity (1.0f); // pictures are drawn at the current colour's opacity
        g.drawImageAt (surface, bounds.getX(), bounds.getY());
        if (palette.surface == SkinPalette::Surface::gloss)
        {
            // The lacquer's sheen: a soft light band across the upper third.
            const auto b = shape.getBounds();
            juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), b.getX(), b.getY(),
                                        juce::Colours::white.withAlpha (0.0f), b.getX(), b.getY() + b.getHeight() * 0.6f,
                                        false);
            // The gradient ends at 60% of the height and peaks at 0.35 of that, so on a plate 100
            // high the band is strongest 21 from the top and gone at 60.
            sheen.addColour (0.35, juce::Colours::white.withAlpha (0.07f));
            g.setGradientFill (sheen);
            g.fillPath (shape);
        }
    }
    if (bevel > 0.0f)
        Bevel (g, shape, palette.bevelLight.withAlpha (0.85f), palette.panelEdge.withAlpha (0.9f), bevel);
}

// Strokes the outline with a gradient from light at the top to dark at the bottom, as if lit from
// above.
void PanelPainter::Bevel (juce::Graphics& g, const juce::Path& shape, juce::Colour light, juce::Colour dark,
                          float thickness)
{
    const auto b = shape.getBounds();
    juce::ColourGradient rim (light, b.getX(), b.getY(), dark, b.getX(), b.getBottom(), false);
    rim.addColour (0.5, light.interpolatedWith (dark, 0.5f).withMultipliedAlpha (0.6f));
    g.setGradientFill (rim);
    // The state is saved after the gradient was set, so the clip is undone on return but the
    // gradient stays as the current fill.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    // The stroke is centred on the outline and the clip removes its outer half, hence the doubled
    // width: a thickness of 1.4 strokes 2.8 and shows 1.4 inside the shape.
    g.strokePath (shape, juce::PathStrokeType (thickness * 2.0f));
}

// Reverses the light of a raised plate: dark under the top edge and a bright lip at the bottom
// make the floor look sunken.
void PanelPainter::Recess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour floor,
                           juce::Colour lip, float depth)
{
    juce::Path shape;
    shape.addRoundedRectangle (area, corner);
    g.setColour (floor);
    g.fillPath (shape);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    // Inner shadow under the top edge and a little down the sides.
    juce::ColourGradient top (juce::Colours::black.withAlpha (0.55f), 0.0f, area.getY(),
                              juce::Colours::black.withAlpha (0.0f), 0.0f, area.getY() + depth * 2.5f, false);
    // The shadow fades out over two and a half times the depth, so a depth of 2.5 darkens the top
    // 6.25 pixels.
    g.setGradientFill (top);
    g.fillRect (area);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (shape, juce::PathStrokeType (2.0f));
    // The lit lip along the bottom edge.
    g.setColour (lip.withAlpha (0.55f));
    // Stops short of the rounded corners, and runs half a pixel above the bottom edge so that the
    // one pixel line stays inside the clip.
    g.drawLine (area.getX() + corner, area.getBottom() - 0.5f, area.getRight() - corner, area.getBottom() - 0.5f, 1.0f);
}

// Fakes a blur by stacking translucent shapes from the largest to the smallest. A spread of 4 and
// an alpha of 0.5 give four layers of 0.125, grown by 4, 3, 2 and 1; under the area itself, where
// they overlap, they build up to about 0.41, less than the alpha asked for.
void PanelPainter::Shadow (juce::Graphics& g, juce::Rectangle<float> area, float corner, float offsetY, float spread,
                           float alpha)
{
    const int steps = juce::jmax (1, (int) std::ceil (spread));
    for (int i = steps; i >= 1; --i)
    {
        const float grow = (float) i * spread / (float) steps;
        g.setColour (juce::Colours::black.withAlpha (alpha / (float) steps));
        g.fillRoundedRectangle (area.translated (0.0f, offsetY).expanded (grow), corner + grow);
    }
}

void PanelPainter::Screw (juce::Graphics& g, juce::Point<float> centre, float radius, const SkinPalette& palette,
                          float angle)
{
    const auto head = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (head.expanded (0.8f).translated (0.0f, 0.6f));
    juce::ColourGradient metal (juce::Colour (214, 216, 220), head.getX(), head.getY(), juce::Colour (92, 94, 100),
                                head.getRight(), head.getBottom(), false);
    g.setGradientFill (metal);
    g.fillEllipse (head);
    g.setColour (palette.panelEdge.withAlpha (0.8f));
    g.drawEllipse (head, 0.6f);

    juce::Path slot;
    const float s = radius * 0.75f;
    slot.startNewSubPath (-s, 0.0f);
    slot.lineTo (s, 0.0f);
    slot.startNewSubPath (0.0f, -s);
    slot.lineTo (0.0f, s);
    // The cross is built around the origin so that it turns about its own middle before it is
    // moved to the head.
    slot.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    g.setColour (juce::Colour (40, 40, 44));
    g.strokePath (slot, juce::PathStrokeType (juce::jmax (0.8f, radius * 0.28f)));
}

void PanelPainter::Glow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float radius,
                         float strength)
{
    const auto c = area.getCentre();
    // Measured from the centre, so the radius counts from the end of the longer side: a 10 by 10
    // area with a radius of 11 reaches 16. The halo is a circle even around an oblong area.
    const float reach = juce::jmax (area.getWidth(), area.getHeight()) * 0.5f + radius;
    juce::ColourGradient halo (colour.withAlpha (strength), c.x, c.y, colour.withAlpha (0.0f), c.x + reach, c.y, true);
    halo.addColour (0.45, colour.withAlpha (strength * 0.35f));
    g.setGradientFill (halo);
    g.fillEllipse (juce::Rectangle<float> (reach * 2.0f, reach * 2.0f).withCentre (c));
}

// Paints from the back forwards: socket, halo if lit, lens, then the bright spot. The colour is
// used only when lit, and the off colour only when unlit.
void PanelPainter::Led (juce::Graphics& g, juce::Rectangle<float> lens, juce::Colour colour, juce::Colour off, bool lit,
                        bool round)
{
    juce::Path shape;
    if (round)
        shape.addEllipse (lens);
    else
        shape.addRoundedRectangle (lens, juce::jmin (lens.getWidth(), lens.getHeight()) * 0.3f);

    // The socket the lens sits in.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    {
        juce::Path socket;
        if (round)
            socket.addEllipse (lens.expanded (1.0f));
        else
            socket.addRoundedRectangle (lens.expanded (1.0f), juce::jmin (lens.getWidth(), lens.getHeight()) * 0.3f + 1.0f);
        g.fillPath (socket);
    }

    if (lit)
    {
        // Round lenses throw a wide halo, LED bars a tight one.
        const float halo = round ? juce::jmax (lens.getWidth(), lens.getHeight()) * 0.9f + 2.0f
                                 : juce::jmin (lens.getWidth(), lens.getHeight()) * 1.5f + 2.0f;
        // Painted after the socket, so the light falls on its rim too, and before the lens, which
        // would otherwise be veiled. A round lens of 10 gets a radius of 11; a bar of 20 by 4 gets
        // 8, from its short side.
        Glow (g, lens, colour, halo, 0.55f);
        const auto c = lens.getCentre();
        juce::ColourGradient core (PanelPainter::Shade (colour, 0.75f), c.x, c.y - lens.getHeight() * 0.1f, colour,
                                   c.x + juce::jmax (lens.getWidth(), lens.getHeight()) * 0.55f, c.y, true);
        g.setGradientFill (core);
        g.fillPath (shape);
    }
    else
    {
        juce::ColourGradient dome (PanelPainter::Shade (off, 0.12f), lens.getX(), lens.getY(),
                                   PanelPainter::Shade (off, -0.45f), lens.getX(), lens.getBottom(), false);
        g.setGradientFill (dome);
        g.fillPath (shape);
    }
    // Specular spot of the lens.
    const auto spot = juce::Rectangle<float> (lens.getWidth() * 0.42f, lens.getHeight() * 0.3f)
                          .withCentre ({ lens.getCentreX() - lens.getWidth() * 0.12f, lens.getY() + lens.getHeight() * 0.3f });
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.55f : 0.3f));
    g.fillEllipse (spot);
}

void PanelPainter::Caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                            const juce::Font& font, juce::Colour colour, juce::Justification justification,
                            float minScale)
{
    g.setColour (colour);
    g.setFont (font);
    // Keeps to one line: text too wide for the area is squeezed down to minScale at most, and then
    // shortened.
    g.drawFittedText (text, area.getSmallestIntegerContainer(), justification, 1, minScale);
}

void PanelPainter::EngravedCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                    const juce::Font& font, juce::Colour colour, juce::Colour shadow,
                                    juce::Justification justification)
{
    // The shadow goes first so the caption covers it. The offset is a whole pixel, so both areas
    // round to pixels alike and the copies stay exactly one row apart.
    Caption (g, text, area.translated (0.0f, 1.0f), font, shadow, justification);
    Caption (g, text, area, font, colour, justification);
}

void PanelPainter::SectionOutline (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                                   const SkinPalette& palette, float titleHeight)
{
    const juce::Font font = CaptionFonts::Legend (titleHeight);
    // The 8 extra pixels are 4 on each side of the text: for a title 50 wide the gap runs from 10
    // to 68 past the left edge and the text from 14 to 64. An empty title gives 0, which leaves
    // the frame closed.
    const float titleWidth = title.isEmpty() ? 0.0f : font.getStringWidthFloat (title) + 8.0f;
    const float corner = 4.0f;
    juce::Path outline;
    outline.addRoundedRectangle (area, corner);
    {
        // The clip with the gap must be gone before the title is drawn, or it would cut the title
        // out as well.
        juce::Graphics::ScopedSaveState state (g);
        if (titleWidth > 0.0f)
        {
            // Leave the gap for the title in the top line.
            juce::RectangleList<int> clip (area.expanded (2.0f).getSmallestIntegerContainer());
            clip.subtract (juce::Rectangle<float> (area.getX() + 10.0f, area.getY() - 2.0f, titleWidth, 4.0f)
                               .getSmallestIntegerContainer());
            g.reduceClipRegion (clip);
        }
        g.setColour (palette.sectionLine.withAlpha (0.9f));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
    // Raised by a little over half its height, so the title sits across the top line, in the gap.
    if (titleWidth > 0.0f)
        Caption (g, title, { area.getX() + 14.0f, area.getY() - titleHeight * 0.55f, titleWidth, titleHeight },
                 font, palette.caption, juce::Justification::centredLeft);
}

void PanelPainter::BrandMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                              juce::Colour accent, bool mini)
{
    const float h = area.getHeight();
    const juce::Font brand = CaptionFonts::Brand (h * 0.92f).withExtraKerningFactor (0.06f);
    const juce::String word = "VEXEL";
    const float wordWidth = brand.getStringWidthFloat (word);
    const juce::Font suffix = CaptionFonts::Bold (h * 0.48f);
    const float suffixWidth = mini ? suffix.getStringWidthFloat ("mini") + h * 0.15f : 0.0f;
    // Only ever narrows the mark: 250 pixels of text in an area 200 wide give 0.8. The lower limit
    // of 1 keeps the division from meeting a zero width.
    const float scale = juce::jmin (1.0f, area.getWidth() / juce::jmax (1.0f, wordWidth + suffixWidth));
    const float x0 = area.getCentreX() - (wordWidth + suffixWidth) * scale * 0.5f;

    juce::Graphics::ScopedSaveState state (g);
    // Scales the width only, about x0, so x0 stays put and the code below can place things at
    // their unscaled widths.
    g.addTransform (juce::AffineTransform::scale (scale, 1.0f, x0, area.getY()));
    g.setFont (brand);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawText (word, juce::Rectangle<float> (x0, area.getY() + 1.0f, wordWidth + 4.0f, h), juce::Justification::centredLeft, false);
    g.setColour (colour);
    g.drawText (word, juce::Rectangle<float> (x0, area.getY(), wordWidth + 4.0f, h), juce::Justification::centredLeft, false);
    // The accent bar through the middle of the mark.
    g.setColour (accent);
    // Lies low in the mark and over the letters: at a height of 40 it starts 31.2 down and is 2.8
    // thick, and it never gets thinner than one pixel.
    g.fillRect (juce::Rectangle<float> (x0 + wordWidth * 0.04f, area.getY() + h * 0.78f, wordWidth * 0.9f, juce::jmax (1.0f, h * 0.07f)));
    if (mini)
    {
        g.setFont (suffix);
        g.setColour (accent);
        g.drawText ("mini", juce::Rectangle<float> (x0 + wordWidth + h * 0.1f, area.getY() + h * 0.1f, suffixWidth + 4.0f, h * 0.7f),
                    juce::Justification::centredLeft, false);
    }
}

} // namespace vexel_tools
