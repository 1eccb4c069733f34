#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace NORVELL_STUDIO
{
/** The 28 bytes at the start of a template file: the format version (1),
    the template's name (8-bit characters, zero-terminated within 16 bytes)
    and the absolute offsets of the four name tables, 0 until the template is
    first written. */
struct TemplateHeader
{
    static constexpr int size = 28;
    static constexpr int nameBytes = 16;
    static constexpr int32_t currentVersion = 1;
    static constexpr const char* newTemplateName = " New Template  ";

    enum NameTable
    {
        switchNames,
        knobNames,
        padNames,
        touchPadNames,
        nameTableCount
    };

    TemplateHeader();

    /** The name up to its zero byte (at most 16 characters). */
    juce::String GetName() const;

    std::array<uint8_t, size> Serialize() const noexcept;
    /** Takes the 28 bytes as they stand: the version is not checked. */
    void Deserialize (const uint8_t* bytes) noexcept;

    int32_t version = currentVersion;
    std::array<char, nameBytes> name {};
    std::array<uint16_t, nameTableCount> offsets {};
};

} // namespace NORVELL_STUDIO
