#pragma once

#include "ImageKey.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>

namespace NORVELL_VEXEL
{
/** The one process-wide index of the editor's embedded images, keyed by
    (controller model, image id, skin). An image is decoded when a view first
    asks for it, together with every other skin of the same id, so that a
    later skin change finds them ready. A skin the id lacks falls back to
    skin 0; the model falls back to 0 only when the model has no picture for
    the id at all. Keys that share a file share the decoded image, since the
    toolkit's image cache keys decoded files by their data pointer.

    Pictures are handed out by value: a juce::Image is a counted reference to
    the decoded pixels, so a holder keeps them alive without owning the
    registry's copy, and an invalid image stands for "no picture".

    Message thread only; the registry has no lock. */
class ImageRegistry
{
public:
    /** One embedded encoded file; the bytes belong to the program's constant data. */
    struct EmbeddedImageData
    {
        const void* data = nullptr;
        int size = 0;
    };

    static constexpr int modelCount = 2;
    /** Written to the standard output when a lookup finds nothing. */
    static constexpr const char* missDiagnostic = "coucou";

    /** Creates and fills the registry on the first call. */
    static ImageRegistry* GetInstance();
    static ImageRegistry* GetExistingInstance() noexcept { return instance; }
    /** Gives the decoded images back and deletes the registry; nothing when none exists. */
    static void ReleaseInstance();

    /** The decoded image for the resolved key, or an invalid image (after the diagnostic). */
    static juce::Image GetImage (const ImageKey& key);
    /** The encoded file of the resolved key, decoding the image first; an
        empty record (null data, size 0) when the key has no entry. */
    static EmbeddedImageData GetImageData (const ImageKey& key);
    /** The encoded length of the resolved key, without decoding; 0 when the key has no entry. */
    static int GetImageDataSize (const ImageKey& key);

    /** Whether the key itself has an entry, without any fallback. */
    static bool HasEntry (const ImageKey& key);
    /** Pixel memory held by the decoded images, each distinct image counted once. */
    static size_t GetDecodedImageBytes();

private:
    ImageRegistry();

    void Register (int model, int imageId, int skin, const void* data, int size);
    /** Applies the fallback to (skin, model) and returns the entry, or null. */
    const EmbeddedImageData* Resolve (int imageId, int& skin, int& model) const;
    juce::Image Decoded (int imageId, int skin, int model);
    void DecodeAllSkins (int imageId, int model);

    std::map<int, std::map<int, std::unique_ptr<EmbeddedImageData>>> data[modelCount];
    std::map<int, std::map<int, juce::Image>> decoded[modelCount];

    static ImageRegistry* instance;
};

} // namespace NORVELL_VEXEL
