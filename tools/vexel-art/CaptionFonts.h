#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** The DejaVu faces the pictures' legends are set in, loaded from the font
    files themselves so the drawing does not depend on the machine's font
    configuration. */
class CaptionFonts
{
public:
    /** Loads the faces from `folder` (the DejaVu TrueType folder). False, with
        a message on the error stream, when a face is missing. */
    static bool Load (const juce::File& folder);

    /** Condensed bold: legends on keys and panels. */
    static juce::Font Legend (float height);
    /** Plain sans: small print and dialog text. */
    static juce::Font Plain (float height);
    /** Bold sans: titles and the brand. */
    static juce::Font Bold (float height);
    /** Bold oblique sans: the brand mark. */
    static juce::Font Brand (float height);

    /** The typeface files the font bundle is made from. */
    static juce::File SansFile (const juce::File& folder);
    static juce::File SansBoldFile (const juce::File& folder);

    CaptionFonts() = delete;
};

} // namespace vexel_tools
