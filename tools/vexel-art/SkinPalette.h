#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The colours and surface of one skin of the controller picture. Every
    picture of a skin is drawn from its palette alone, so a skin stays one
    coherent instrument. The editor chrome (toolbar, dialogs, scrollbars) has
    a palette of its own that matches the look and feel's colours. */
struct SkinPalette
{
    enum class Surface
    {
        brushed,  // brushed anodised aluminium
        enamel,   // painted sheet with a fine grain
        textured, // matte powder coat
        gloss,    // lacquer with a soft sheen
    };

    juce::String name;
    Surface surface = Surface::brushed;
    float grain = 0.04f;            // strength of the surface texture, 0..1

    juce::Colour panel;             // body
    juce::Colour panelEdge;         // body rim and bevel shadow
    juce::Colour bevelLight;        // bevel highlight
    juce::Colour recess;            // floors of sunk sections
    juce::Colour sectionLine;       // silk-screened section outlines
    juce::Colour caption;           // silk-screened legends
    juce::Colour captionAlt;        // second legend colour (shift functions, help overlay)
    juce::Colour cheek;             // side cheeks of the body (wood, rubber or metal)

    juce::Colour keyFace;           // key caps
    juce::Colour keyFaceLight;      // upper edge of a key cap
    juce::Colour keyLegend;         // legend printed on a key cap
    juce::Colour padFace;           // the big rubber pads

    juce::Colour ledOn;             // lit LED
    juce::Colour ledOff;            // unlit LED lens
    juce::Colour ledAlt;            // second LED colour (record, accents)

    juce::Colour glass;             // screens and touch surfaces
    juce::Colour glassText;         // lit screen segments

    juce::Colour knobCap;
    juce::Colour knobSkirt;
    juce::Colour knobPointer;

    /** The palette of a controller skin, 0 to 3. */
    static const SkinPalette& ForSkin (int skin);
    /** The palette of the editor chrome. */
    static const SkinPalette& Chrome();
};

} // namespace vexel_tools
