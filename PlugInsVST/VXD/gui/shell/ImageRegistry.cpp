/*
 * Fills a table of encoded files from the resource catalogue, then answers picture requests out of
 * a second table of decoded images. A request first goes through Resolve, which rewrites skin and
 * model to the pair used for the lookup, and those rewritten values index the decoded table.
 * HasEntry and the size query read the encoded table alone, so they cost no decoding. The lookups
 * reach the object through GetInstance, so the first of them builds it.
 */
#include "ImageRegistry.h"

#include "resources/EmbeddedResources.h"

#include <cstdio>
#include <set>

namespace NORVELL_VEXEL
{
ImageRegistry* ImageRegistry::instance = nullptr;

ImageRegistry::ImageRegistry()
{
    // The catalogue lists the keys in insertion order: model 0 skin 0, skins 1
    // to 3 of model 0, then model 1; no key appears twice.
    const auto& pictures = vexel_resources::RegistryPictures();
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        // The file is fetched by the picture's position in the catalogue, so the same index must
        // serve both calls.
        const auto file = vexel_resources::GetRegistryFile ((int) i);
        const auto& key = pictures[i].key;
        if (file.IsValid())
            Register (key.model, key.id, key.skin, file.data, file.size);
    }
}

ImageRegistry* ImageRegistry::GetInstance()
{
    if (instance == nullptr)
        instance = new ImageRegistry();
    return instance;
}

void ImageRegistry::ReleaseInstance()
{
    // Dropping the decoded images gives their references back to the image cache.
    delete instance;
    // Cleared so that the next GetInstance builds a new registry instead of returning the deleted
    // one.
    instance = nullptr;
}

void ImageRegistry::Register (int model, int imageId, int skin, const void* bytes, int size)
{
    // Entries with an unknown model or no bytes are dropped silently; a repeated key would replace
    // the earlier record.
    if (model >= 0 && model < modelCount && bytes != nullptr && size > 0)
        data[model][imageId][skin] = std::make_unique<EmbeddedImageData> (EmbeddedImageData { bytes, size });
}

const ImageRegistry::EmbeddedImageData* ImageRegistry::Resolve (int imageId, int& skin, int& model) const
{
    // A model the registry does not know has no picture for any id.
    const auto ids = (model >= 0 && model < modelCount) ? data[model].find (imageId) : data[0].end();
    const bool modelHasId = model >= 0 && model < modelCount && ids != data[model].end();
    // Example for skin 2, model 1: if model 1 has the id without skin 2, the lookup becomes skin 0
    // of model 1, and a missing skin 0 there gives null without trying model 0. If model 1 lacks
    // the id, it becomes skin 0 of model 0, even where model 0 has skin 2.
    if (! modelHasId || ids->second.count (skin) == 0)
    {
        skin = 0;
        if (! modelHasId)
            model = 0;
    }
    const auto id = data[model].find (imageId);
    if (id == data[model].end())
        return nullptr;
    const auto entry = id->second.find (skin);
    return entry != id->second.end() ? entry->second.get() : nullptr;
}

void ImageRegistry::DecodeAllSkins (int imageId, int model)
{
    const auto id = data[model].find (imageId);
    if (id == data[model].end())
        return;
    for (const auto& [skin, file] : id->second)
        decoded[model][imageId][skin] = juce::ImageCache::getFromMemory (file->data, file->size);
}

juce::Image ImageRegistry::Decoded (int imageId, int skin, int model)
{
    const EmbeddedImageData* entry = Resolve (imageId, skin, model);
    if (entry != nullptr)
    {
        // Resolve has already changed skin and model here, so a fallback request shares the entry
        // of the picture it falls back to. The reference stays valid while DecodeAllSkins adds to
        // the same map, because std::map does not move its elements.
        auto& skins = decoded[model][imageId];
        if (skins.find (skin) == skins.end())
            DecodeAllSkins (imageId, model);
        const auto image = skins.find (skin);
        if (image != skins.end() && image->second.isValid())
            return image->second;
    }
    std::fputs (missDiagnostic, stdout);
    std::fflush (stdout);
    return {};
}

juce::Image ImageRegistry::GetImage (const ImageKey& key)
{
    return GetInstance()->Decoded (key.Id(), key.skin, key.Model());
}

ImageRegistry::EmbeddedImageData ImageRegistry::GetImageData (const ImageKey& key)
{
    ImageRegistry* registry = GetInstance();
    registry->Decoded (key.Id(), key.skin, key.Model()); // decoded first, as the image users expect
    int skin = key.skin, model = key.Model();
    const EmbeddedImageData* entry = registry->Resolve (key.Id(), skin, model);
    return entry != nullptr ? *entry : EmbeddedImageData {};
}

int ImageRegistry::GetImageDataSize (const ImageKey& key)
{
    int skin = key.skin, model = key.Model();
    const EmbeddedImageData* entry = GetInstance()->Resolve (key.Id(), skin, model);
    return entry != nullptr ? entry->size : 0;
}

bool ImageRegistry::HasEntry (const ImageKey& key)
{
    const int model = key.Model();
    if (model < 0 || model >= modelCount)
        return false;
    const auto& table = GetInstance()->data[model];
    const auto id = table.find (key.Id());
    return id != table.end() && id->second.count (key.skin) != 0;
}

size_t ImageRegistry::GetDecodedImageBytes()
{
    if (instance == nullptr)
        return 0;
    std::set<const juce::ImagePixelData*> counted;
    size_t bytes = 0;
    for (const auto& model : instance->decoded)
        for (const auto& [id, skins] : model)
            for (const auto& [skin, image] : skins)
            {
                // Several keys can hold the same pixels; the set of pixel pointers lets only the
                // first of them add to the sum.
                if (! image.isValid() || ! counted.insert (image.getPixelData()).second)
                    continue;
                const int pixelSize = image.getFormat() == juce::Image::RGB ? 3 : (image.getFormat() == juce::Image::ARGB ? 4 : 1);
                bytes += (size_t) image.getWidth() * (size_t) image.getHeight() * (size_t) pixelSize;
            }
    return bytes;
}

} // namespace NORVELL_VEXEL
