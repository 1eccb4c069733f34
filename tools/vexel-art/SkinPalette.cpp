/*
 * Builds the colour tables that the picture painters draw with: four controller skins, picked by
 * number, and one table for the editor around them. A function for each table fills a SkinPalette
 * by value, and the two accessors at the end keep the results in function statics. Callers
 * therefore share constant objects that live until the program ends, and one that needs other
 * colours has to change a copy.
 */
#include "SkinPalette.h"

namespace vexel_tools
{
namespace
{
using C = juce::Colour;

// The struct gives defaults to the surface and the grain alone, so each of these functions sets
// all twenty colours. A colour left out would stay JUCE's default, transparent black, and whatever
// is drawn with it would vanish.
SkinPalette MakeDefault()
{
    // Graphite anodised aluminium, silver legends, orange LEDs and the editor's blue.
    SkinPalette p;
    p.name = "Default";
    p.surface = SkinPalette::Surface::brushed;
    p.grain = 0.05f;
    p.panel = C (66, 70, 77);
    p.panelEdge = C (24, 26, 30);
    p.bevelLight = C (150, 156, 166);
    p.recess = C (36, 39, 44);
    p.sectionLine = C (122, 128, 138);
    p.caption = C (218, 222, 228);
    p.captionAlt = C (122, 172, 222);
    p.cheek = C (44, 46, 50);
    p.keyFace = C (52, 55, 61);
    p.keyFaceLight = C (92, 97, 106);
    p.keyLegend = C (226, 230, 236);
    p.padFace = C (70, 74, 80);
    p.ledOn = C (255, 153, 0);
    p.ledOff = C (84, 58, 32);
    p.ledAlt = C (122, 172, 222);
    p.glass = C (12, 22, 32);
    p.glassText = C (122, 172, 222);
    p.knobCap = C (58, 61, 67);
    p.knobSkirt = C (30, 32, 36);
    p.knobPointer = C (255, 153, 0);
    return p;
}

// The one palette with a light panel, so the contrast runs the other way: captions and key legends
// are darker than what they are printed on, and the knob skirt is lighter than its cap.
SkinPalette MakeVintage()
{
    // Cream enamel over walnut cheeks, brown legends, amber incandescent lamps.
    SkinPalette p;
    p.name = "Vintage";
    p.surface = SkinPalette::Surface::enamel;
    p.grain = 0.035f;
    p.panel = C (222, 210, 182);
    p.panelEdge = C (120, 96, 64);
    p.bevelLight = C (246, 240, 224);
    p.recess = C (196, 182, 150);
    p.sectionLine = C (128, 84, 46);
    p.caption = C (78, 46, 22);
    p.captionAlt = C (168, 52, 26);
    p.cheek = C (104, 58, 28);
    p.keyFace = C (236, 228, 206);
    p.keyFaceLight = C (252, 248, 236);
    p.keyLegend = C (70, 42, 20);
    p.padFace = C (196, 176, 140);
    p.ledOn = C (255, 120, 36);
    p.ledOff = C (120, 58, 30);
    p.ledAlt = C (230, 58, 30);
    p.glass = C (40, 28, 14);
    p.glassText = C (255, 176, 64);
    p.knobCap = C (60, 36, 20);
    p.knobSkirt = C (198, 168, 110);
    p.knobPointer = C (250, 240, 220);
    return p;
}

SkinPalette MakeDubstep()
{
    // Matte black powder coat, acid green LEDs, violet accents.
    SkinPalette p;
    p.name = "Dubstep";
    p.surface = SkinPalette::Surface::textured;
    p.grain = 0.06f;
    p.panel = C (28, 29, 31);
    p.panelEdge = C (6, 6, 8);
    p.bevelLight = C (76, 78, 84);
    p.recess = C (14, 15, 16);
    // Derived from the LED green so that the outlines keep its hue but stay dimmer than a lit LED:
    // brightness 1.0 becomes 0.55, about (82, 140, 33).
    p.sectionLine = C (150, 255, 60).withMultipliedBrightness (0.55f);
    p.caption = C (178, 190, 176);
    p.captionAlt = C (170, 96, 255);
    p.cheek = C (16, 16, 18);
    p.keyFace = C (40, 41, 45);
    p.keyFaceLight = C (70, 72, 78);
    p.keyLegend = C (190, 204, 186);
    p.padFace = C (46, 48, 52);
    p.ledOn = C (150, 255, 60);
    p.ledOff = C (34, 58, 24);
    p.ledAlt = C (170, 96, 255);
    p.glass = C (6, 14, 6);
    p.glassText = C (150, 255, 60);
    p.knobCap = C (36, 37, 40);
    p.knobSkirt = C (18, 18, 20);
    p.knobPointer = C (150, 255, 60);
    return p;
}

SkinPalette MakeEdm()
{
    // Midnight blue lacquer, cyan LEDs, magenta accents.
    SkinPalette p;
    p.name = "EDM";
    p.surface = SkinPalette::Surface::gloss;
    p.grain = 0.03f;
    p.panel = C (24, 32, 70);
    p.panelEdge = C (8, 10, 26);
    p.bevelLight = C (96, 116, 190);
    p.recess = C (12, 16, 40);
    // The LED cyan at 0.6 of its brightness, about (0, 137, 153).
    p.sectionLine = C (0, 229, 255).withMultipliedBrightness (0.6f);
    p.caption = C (222, 232, 255);
    p.captionAlt = C (255, 64, 214);
    p.cheek = C (14, 18, 44);
    p.keyFace = C (34, 42, 86);
    p.keyFaceLight = C (72, 88, 150);
    p.keyLegend = C (226, 236, 255);
    p.padFace = C (40, 50, 98);
    p.ledOn = C (0, 229, 255);
    p.ledOff = C (16, 56, 78);
    p.ledAlt = C (255, 64, 214);
    p.glass = C (4, 8, 24);
    p.glassText = C (0, 229, 255);
    p.knobCap = C (30, 38, 78);
    p.knobSkirt = C (12, 16, 38);
    p.knobPointer = C (255, 64, 214);
    return p;
}

SkinPalette MakeChrome()
{
    // The editor around the controller: dark slate with the look and feel's
    // blue (122, 172, 222), pale blue (191, 223, 255) and orange (255, 153, 0).
    SkinPalette p;
    p.name = "Chrome";
    p.surface = SkinPalette::Surface::brushed;
    p.grain = 0.035f;
    p.panel = C (34, 48, 62);
    p.panelEdge = C (10, 16, 22);
    p.bevelLight = C (92, 118, 142);
    p.recess = C (15, 29, 42);
    p.sectionLine = C (72, 100, 126);
    p.caption = C (191, 223, 255);
    p.captionAlt = C (255, 153, 0);
    p.cheek = C (22, 32, 42);
    p.keyFace = C (44, 62, 80);
    p.keyFaceLight = C (86, 112, 136);
    p.keyLegend = C (191, 223, 255);
    p.padFace = C (44, 62, 80);
    p.ledOn = C (255, 153, 0);
    p.ledOff = C (70, 52, 30);
    p.ledAlt = C (122, 172, 222);
    p.glass = C (8, 16, 24);
    p.glassText = C (122, 172, 222);
    p.knobCap = C (48, 64, 80);
    p.knobSkirt = C (20, 28, 36);
    p.knobPointer = C (255, 153, 0);
    return p;
}
} // namespace

const SkinPalette& SkinPalette::ForSkin (int skin)
{
    // Built once, on the first call. The order is the skin number: 0 Default, 1 Vintage, 2
    // Dubstep, 3 EDM. A new skin needs the array size and the limit below changed together.
    static const SkinPalette palettes[4] = { MakeDefault(), MakeVintage(), MakeDubstep(), MakeEdm() };
    // A number out of range gets the nearest skin instead of reading past the array: -1 gives
    // Default, 7 gives EDM.
    return palettes[juce::jlimit (0, 3, skin)];
}

// Kept apart from the numbered skins, so no skin number, even one out of range, can select it.
const SkinPalette& SkinPalette::Chrome()
{
    static const SkinPalette palette = MakeChrome();
    return palette;
}

} // namespace vexel_tools
