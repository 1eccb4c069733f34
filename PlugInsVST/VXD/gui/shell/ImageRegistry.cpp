#include "ImageRegistry.h"

namespace NORVELL_VEXEL
{
ImageRegistry* ImageRegistry::instance = nullptr;

ImageRegistry::ImageRegistry() = default;

ImageRegistry* ImageRegistry::GetInstance()
{
    if (instance == nullptr)
        instance = new ImageRegistry();
    return instance;
}

void ImageRegistry::ReleaseInstance()
{
    delete instance;
    instance = nullptr;
}

void ImageRegistry::Register (int model, int imageId, int skin, const void* bytes, int size)
{
    if (model >= 0 && model < modelCount && bytes != nullptr && size > 0)
        data[model][imageId][skin] = { bytes, size };
}

const ImageRegistry::EmbeddedImageData* ImageRegistry::Resolve (int imageId, int& skin, int& model) const
{
    if (model < 0 || model >= modelCount)
        model = 0;
    const auto ids = data[model].find (imageId);
    if (ids == data[model].end() || ids->second.count (skin) == 0)
    {
        skin = 0;
        if (ids == data[model].end())
            model = 0;
    }
    const auto& table = data[model];
    const auto id = table.find (imageId);
    if (id == table.end())
        return nullptr;
    const auto entry = id->second.find (skin);
    return entry != id->second.end() ? &entry->second : nullptr;
}

juce::Image* ImageRegistry::GetImage (int imageId, int skin, int model)
{
    ImageRegistry* registry = GetInstance();
    const EmbeddedImageData* entry = registry->Resolve (imageId, skin, model);
    if (entry == nullptr)
        return nullptr;
    juce::Image& image = registry->decoded[model][imageId][skin];
    if (! image.isValid())
        image = juce::ImageCache::getFromMemory (entry->data, entry->size);
    return image.isValid() ? &image : nullptr;
}

const void* ImageRegistry::GetImageData (int imageId, int skin, int model)
{
    GetImage (imageId, skin, model); // decoded first, as every image user expects
    const EmbeddedImageData* entry = GetInstance()->Resolve (imageId, skin, model);
    return entry != nullptr ? entry->data : nullptr;
}

int ImageRegistry::GetImageDataSize (int imageId, int skin, int model)
{
    const EmbeddedImageData* entry = GetInstance()->Resolve (imageId, skin, model);
    return entry != nullptr ? entry->size : 0;
}

} // namespace NORVELL_VEXEL
