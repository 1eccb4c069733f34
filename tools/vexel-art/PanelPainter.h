#pragma once

#include "SkinPalette.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Drawing primitives of an instrument panel: textured plates with bevels,
    sunk sections, screws, LED lenses lit and unlit, glows, shadows and
    silk-screened legends. Light always falls from above. */
class PanelPainter
{
public:
    /** An opaque w x h picture of the surface in `base`: brushed streaks,
        enamel grain, powder-coat speckle or lacquer, shaded top to bottom. */
    static juce::Image MakeSurface (int w, int h, juce::Colour base, SkinPalette::Surface surface, float grain,
                                    juce::Random& random);

    /** Fills `shape` with the skin's surface in `base` and bevels its rim. */
    static void FillPlate (juce::Graphics& g, const juce::Path& shape, juce::Colour base, const SkinPalette& palette,
                           juce::Random& random, float bevel = 1.2f);

    /** A rim lit from above: `light` along the top of the outline, `dark` along the bottom. */
    static void Bevel (juce::Graphics& g, const juce::Path& shape, juce::Colour light, juce::Colour dark,
                       float thickness);

    /** A sunk floor: the floor colour with an inner shadow under its top edge
        and a lit lip along its bottom edge. */
    static void Recess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour floor,
                        juce::Colour lip, float depth = 3.0f);

    /** A soft shadow under a rounded rectangle. */
    static void Shadow (juce::Graphics& g, juce::Rectangle<float> area, float corner, float offsetY, float spread,
                        float alpha);

    /** A cross-head screw, its slot turned by `angle` radians. */
    static void Screw (juce::Graphics& g, juce::Point<float> centre, float radius, const SkinPalette& palette,
                       float angle);

    /** An LED lens: lit, a hot core in `colour` with a halo; unlit, a dark
        tinted dome with a small specular spot. */
    static void Led (juce::Graphics& g, juce::Rectangle<float> lens, juce::Colour colour, juce::Colour off, bool lit,
                     bool round = true);

    /** A halo of light in `colour` around `area`. */
    static void Glow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float radius,
                      float strength);

    /** A legend fitted into `area` on one line, shrunk down to `minScale` before it is cut. */
    static void Caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         const juce::Font& font, juce::Colour colour,
                         juce::Justification justification = juce::Justification::centred, float minScale = 0.6f);

    /** A legend with a one-pixel engraved shadow, for legends printed on metal. */
    static void EngravedCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                 const juce::Font& font, juce::Colour colour, juce::Colour shadow,
                                 juce::Justification justification = juce::Justification::centred);

    /** A silk-screened section frame: a thin rounded outline, its title set in a gap of the top line. */
    static void SectionOutline (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                                const SkinPalette& palette, float titleHeight = 9.0f);

    /** The mark "VEXEL" (and "mini" for the small model) in `area`. */
    static void BrandMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, juce::Colour accent,
                           bool mini);

    /** A colour turned towards white (amount > 0) or black (amount < 0). */
    static juce::Colour Shade (juce::Colour colour, float amount);

    PanelPainter() = delete;
};

} // namespace vexel_tools
