#pragma once

#include "resources/PictureCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace vexel_tools
{
/** Encodes a picture in its catalogue format. The encoders write no time
    stamps, so the same pixels always give the same bytes. */
class PictureEncoder
{
public:
    static constexpr float jpegQuality = 0.9f;

    static juce::MemoryBlock Encode (const juce::Image& image, vexel_resources::PictureFormat format);

    /** Whether `bytes` are a file of `format` (PNG colour type, JPEG start marker). */
    static bool HasFormat (const juce::MemoryBlock& bytes, vexel_resources::PictureFormat format);

    PictureEncoder() = delete;
};

} // namespace vexel_tools
