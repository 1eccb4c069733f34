/*
 * Turns a picture into the bytes of a JPEG or PNG file, and tells from a block's leading bytes
 * whether it is such a file. The pixel layout chosen when encoding decides the PNG colour type
 * tested later, so the two choices must agree.
 */
#include "PictureEncoder.h"

namespace vexel_tools
{
using vexel_resources::PictureFormat;

juce::MemoryBlock PictureEncoder::Encode (const juce::Image& image, PictureFormat format)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    if (format == PictureFormat::jpeg)
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (jpegQuality);
        jpeg.writeImageToStream (image.convertedToFormat (juce::Image::RGB), out);
    }
    else
    {
        // The PNG writer stores RGBA for pictures with alpha and RGB otherwise.
        juce::PNGImageFormat png;
        png.writeImageToStream (image.convertedToFormat (format == PictureFormat::pngAlpha ? juce::Image::ARGB
                                                                                           : juce::Image::RGB),
                                out);
    }
    // Trims the block to the bytes written; the stream may have grown it further.
    out.flush();
    return bytes;
}

bool PictureEncoder::HasFormat (const juce::MemoryBlock& bytes, PictureFormat format)
{
    const auto* b = static_cast<const uint8_t*> (bytes.getData());
    const size_t n = bytes.getSize();
    if (format == PictureFormat::jpeg)
        return n > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
    // Signature, then the IHDR chunk: bit depth at byte 24, colour type at byte 25.
    static constexpr uint8_t signature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    // Byte 25 needs 26 bytes, and testing the length first keeps an empty block from being read.
    if (n < 26 || std::memcmp (b, signature, 8) != 0 || std::memcmp (b + 12, "IHDR", 4) != 0 || b[24] != 8)
        return false;
    return b[25] == (format == PictureFormat::pngAlpha ? 6 : 2);
}

} // namespace vexel_tools
