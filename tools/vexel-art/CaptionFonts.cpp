/*
 * Holds four typefaces in file-wide variables, read once from font files and then handed out as
 * fonts of the height asked for. Load has to succeed before a font is requested, because Make
 * checks for a null face with a debug assertion only.
 */
#include "CaptionFonts.h"

#include <cstdio>

namespace vexel_tools
{
namespace
{
juce::Typeface::Ptr legendFace, plainFace, boldFace, brandFace;

juce::Typeface::Ptr LoadFace (const juce::File& file)
{
    juce::MemoryBlock data;
    // An unreadable file and one under 12 bytes end alike: a message and a null face, which makes
    // Load return false.
    if (! file.loadFileAsData (data) || data.getSize() < 12)
    {
        std::fprintf (stderr, "vexel-art: cannot read the font %s\n", file.getFullPathName().toRawUTF8());
        return nullptr;
    }
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Font Make (const juce::Typeface::Ptr& face, float height)
{
    jassert (face != nullptr);
    return juce::Font (face).withHeight (height);
}
} // namespace

juce::File CaptionFonts::SansFile (const juce::File& folder) { return folder.getChildFile ("DejaVuSans.ttf"); }
juce::File CaptionFonts::SansBoldFile (const juce::File& folder) { return folder.getChildFile ("DejaVuSans-Bold.ttf"); }

bool CaptionFonts::Load (const juce::File& folder)
{
    // All four are tried before the result is judged, so one run reports each missing face.
    legendFace = LoadFace (folder.getChildFile ("DejaVuSansCondensed-Bold.ttf"));
    plainFace = LoadFace (SansFile (folder));
    boldFace = LoadFace (SansBoldFile (folder));
    brandFace = LoadFace (folder.getChildFile ("DejaVuSans-BoldOblique.ttf"));
    return legendFace != nullptr && plainFace != nullptr && boldFace != nullptr && brandFace != nullptr;
}

juce::Font CaptionFonts::Legend (float height) { return Make (legendFace, height); }
juce::Font CaptionFonts::Plain (float height) { return Make (plainFace, height); }
juce::Font CaptionFonts::Bold (float height) { return Make (boldFace, height); }
juce::Font CaptionFonts::Brand (float height) { return Make (brandFace, height); }

} // namespace vexel_tools
