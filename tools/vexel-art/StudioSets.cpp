/*
 * Turns one named set of pictures into embedded data: each picture is drawn, encoded and handed to
 * a blob writer and a contact sheet, in enum order. The common set also takes the font bundle,
 * after its pictures. Fonts are loaded before any drawing starts. The blob is written out once the
 * last picture has passed, and the optional sheet after that, so the first failure returns false
 * and skips the later steps.
 */
#include "StudioSets.h"

#include "CaptionFonts.h"
#include "ContactSheet.h"
#include "EmbeddedBlob.h"
#include "MiniControllerArt.h"
#include "FontBundleWriter.h"
#include "PictureEncoder.h"
#include "StudioArt.h"
#include "StudioBlobWriter.h"

#include "vexelmini-studio/catalogue/MiniPictures.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>

namespace vexel_tools
{
namespace
{
using vexel_studio_resources::PictureSpec;

// Without verify, a non-empty result is enough. With it, the bytes are decoded again and must
// match the spec's width, height and format, so a drawing of the wrong size ends the run with a
// message naming the picture.
bool Encode (const juce::Image& image, const PictureSpec& spec, bool verify, juce::MemoryBlock& bytes)
{
    bytes = PictureEncoder::Encode (image, spec.format);
    if (! verify)
        return ! bytes.isEmpty();
    const juce::Image decoded = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    if (decoded.getWidth() == spec.width && decoded.getHeight() == spec.height && PictureEncoder::HasFormat (bytes, spec.format))
        return true;
    std::fprintf (stderr, "vexel-art: %s decodes as %dx%d, expected %dx%d in its format\n", spec.name, decoded.getWidth(),
                  decoded.getHeight(), spec.width, spec.height);
    return false;
}
} // namespace

bool StudioSets::Write (const juce::String& set, const juce::File& output, const juce::File& fonts, const juce::File& sheets,
                        bool verify)
{
    using namespace vexel_studio_resources;
    const bool common = set == commonSet;
    const bool mini = set == miniSet;
    // Two flags stand for three sets: when both are false the name must be the full-size one,
    // which the choices below take as their last case.
    if (! common && ! mini && set != fullSizeSet)
    {
        std::fprintf (stderr, "vexel-art: no set \"%s\" (\"%s\", \"%s\" or \"%s\")\n", set.toRawUTF8(), commonSet, fullSizeSet,
                      miniSet);
        return false;
    }
    if (! CaptionFonts::Load (fonts))
        return false;

    ContactSheet sheet (common ? "Both configuration programs: shared pictures"
                               : mini ? "The small controller's configuration program"
                                      : "The full-size controller's configuration program");
    StudioBlobWriter writer (common ? "Common" : mini ? "Mini" : "Studio",
                             common ? "studio-common/catalogue/CommonPictures.h"
                                    : mini ? "vexelmini-studio/catalogue/MiniPictures.h" : "vexel-studio/catalogue/StudioPictures.h");
    const int count = common ? commonPictureCount : mini ? miniPictureCount : studioPictureCount;
    for (int i = 0; i < count; ++i)
    {
        // The casts need the enum values to run from 0 to the count less one without gaps. The
        // mini drawing takes no index, so each mini entry would get the same picture.
        const auto& spec = common ? GetCommonPictureSpec ((CommonPicture) i)
                                  : mini ? GetMiniPictureSpec ((MiniPicture) i) : GetStudioPictureSpec ((StudioPicture) i);
        const juce::Image image = common ? StudioArt::Draw ((CommonPicture) i)
                                         : mini ? MiniControllerArt::Draw() : StudioArt::Draw ((StudioPicture) i);
        juce::MemoryBlock bytes;
        if (! Encode (image, spec, verify, bytes))
            return false;
        writer.Add (bytes);
        sheet.Add (spec.name, image, spec.frames);
    }
    if (common)
    {
        const juce::MemoryBlock bundle = FontBundleWriter::Write (CaptionFonts::SansFile (fonts), CaptionFonts::SansBoldFile (fonts));
        if (bundle.isEmpty())
            return false;
        writer.Add (bundle);
    }

    if (! writer.WriteAll (output))
        return false;
    // A default File means that no sheet is wanted. The blob is already written here, so a failure
    // below returns false but leaves the blob's files in place.
    if (sheets != juce::File())
    {
        const juce::MemoryBlock png = PictureEncoder::Encode (sheet.Render(), vexel_resources::PictureFormat::pngOpaque);
        if (! EmbeddedBlob::WriteIfChanged (sheets.getChildFile ("contact-studio-" + set + ".png"), png.getData(), png.getSize(),
                                            "vexel-art"))
            return false;
    }
    std::printf ("vexel-art: set \"%s\": %d files, %zu bytes\n", set.toRawUTF8(), writer.GetFileCount(), writer.GetBlobSize());
    return true;
}

} // namespace vexel_tools
