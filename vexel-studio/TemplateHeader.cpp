/*
 * Converts the header between its fields and 28 little-endian bytes: version in 0 to 3, name in 4
 * to 19, offsets in 20 to 27.
 */
#include "TemplateHeader.h"

#include <cstring>

namespace NORVELL_STUDIO
{
TemplateHeader::TemplateHeader()
{
    // Copies 15 characters without the terminator; the last of the 16 bytes is already zero.
    std::memcpy (name.data(), newTemplateName, std::strlen (newTemplateName));
}

juce::String TemplateHeader::GetName() const
{
    // 8-bit characters, each its own code point.
    juce::String text;
    // The size test ends a name that fills all 16 bytes. The uint8_t cast keeps 0xE9 as 233 where
    // char is signed.
    for (size_t i = 0; i < name.size() && name[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (uint8_t) name[i]);
    return text;
}

std::array<uint8_t, TemplateHeader::size> TemplateHeader::Serialize() const noexcept
{
    std::array<uint8_t, size> bytes {};
    const auto stored = (uint32_t) version;
    for (int i = 0; i < 4; ++i)
        bytes[(size_t) i] = (uint8_t) (stored >> (8 * i));
    std::memcpy (bytes.data() + 4, name.data(), nameBytes);
    for (size_t t = 0; t < offsets.size(); ++t)
    {
        // Low byte first: 2040 (0x07F8) is stored as F8 07.
        bytes[20 + 2 * t] = (uint8_t) (offsets[t] & 0xff);
        bytes[21 + 2 * t] = (uint8_t) (offsets[t] >> 8);
    }
    return bytes;
}

void TemplateHeader::Deserialize (const uint8_t* bytes) noexcept
{
    version = (int32_t) ((uint32_t) bytes[0] | (uint32_t) bytes[1] << 8 | (uint32_t) bytes[2] << 16 | (uint32_t) bytes[3] << 24);
    std::memcpy (name.data(), bytes + 4, nameBytes);
    for (size_t t = 0; t < offsets.size(); ++t)
        offsets[t] = (uint16_t) (bytes[20 + 2 * t] | bytes[21 + 2 * t] << 8);
}

} // namespace NORVELL_STUDIO
