#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace NORVELL_VEXEL
{
/** The one process-wide index of the editor's embedded images, keyed by
    (image id, skin, controller model); an image is decoded on first request
    and a missing skin or model falls back to skin 0 and then model 0.

    The embedded images themselves come from the build's image tool, which
    does not exist yet: until it does the tables are empty and every lookup
    finds nothing. */
class ImageRegistry
{
public:
    struct EmbeddedImageData
    {
        const void* data = nullptr;
        int size = 0;
    };

    static constexpr int modelCount = 2;

    /** Creates and fills the registry on the first call. */
    static ImageRegistry* GetInstance();
    static ImageRegistry* GetExistingInstance() noexcept { return instance; }
    static void ReleaseInstance();

    static juce::Image* GetImage (int imageId, int skin, int model);
    static const void* GetImageData (int imageId, int skin, int model);
    static int GetImageDataSize (int imageId, int skin, int model);

    /** Adds an encoded image (the registry's constructor fills the tables with these). */
    void Register (int model, int imageId, int skin, const void* data, int size);

private:
    ImageRegistry();

    const EmbeddedImageData* Resolve (int imageId, int& skin, int& model) const;

    std::map<int, std::map<int, EmbeddedImageData>> data[modelCount];
    std::map<int, std::map<int, juce::Image>> decoded[modelCount];

    static ImageRegistry* instance;
};

} // namespace NORVELL_VEXEL
