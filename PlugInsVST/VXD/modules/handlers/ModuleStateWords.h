#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
struct ModuleInstance;

/** The module state a parameter handler or a module reads and writes, seen as
    the 32-bit words of an engine record: words 0 to 5 are the instance header,
    the kind's own words start at word 6 (the DSP value block). The view only
    reaches the DSP block and the header's version byte (byte 11); a word
    outside the block reads as 0 and is never written, so a word number taken
    from a caller cannot leave the block.

    It is made either over a kernel instance header (whose DSP block lives
    elsewhere) or over a contiguous wire image (24-byte header then the block),
    as the editing copies and the state nested in an effect slot are. */
class ModuleStateWords
{
public:
    static constexpr int firstWord = 6;
    static constexpr int headerBytes = 24;
    static constexpr int versionByteOffset = 11;

    ModuleStateWords() noexcept = default;
    /** A view of a kernel record: its DSP block and its version byte. */
    explicit ModuleStateWords (ModuleInstance& instance) noexcept;
    /** A view of `dspWords` words at `dsp` (word 6 on) with the version byte elsewhere (may be null). */
    ModuleStateWords (uint8_t* dsp, int dspWords, uint8_t* version) noexcept
        : block (dsp), blockWords (dsp != nullptr && dspWords > 0 ? dspWords : 0), versionByte (version) {}

    /** A view of a wire image of `bytes` bytes: header, then the DSP block. */
    static ModuleStateWords OfImage (uint8_t* image, size_t bytes) noexcept;

    bool IsEmpty() const noexcept { return blockWords == 0; }
    /** Words of the record the view reaches: 6 + the DSP block's words. */
    int GetWordCount() const noexcept { return blockWords > 0 ? firstWord + blockWords : 0; }
    bool Has (int word) const noexcept { return word >= firstWord && word < firstWord + blockWords; }

    uint32_t GetBits (int word) const noexcept
    {
        uint32_t bits = 0;
        if (Has (word))
            std::memcpy (&bits, block + (size_t) (word - firstWord) * 4, 4);
        return bits;
    }
    void SetBits (int word, uint32_t bits) noexcept
    {
        if (Has (word))
            std::memcpy (block + (size_t) (word - firstWord) * 4, &bits, 4);
    }

    float GetFloat (int word) const noexcept
    {
        const uint32_t bits = GetBits (word);
        float value;
        std::memcpy (&value, &bits, 4);
        return value;
    }
    void SetFloat (int word, float value) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &value, 4);
        SetBits (word, bits);
    }

    int32_t GetInt (int word) const noexcept { return (int32_t) GetBits (word); }
    void SetInt (int word, int32_t value) noexcept { SetBits (word, (uint32_t) value); }

    /** The DSP block as bytes: `size` bytes at byte `offset` of word 6, or null
        when they do not lie wholly inside it. */
    uint8_t* GetBlockBytes (size_t offset, size_t size) const noexcept;

    /** The record format version kept in the header's byte 11 (0 when the view has none). */
    int GetVersion() const noexcept { return versionByte != nullptr ? *versionByte : 0; }
    void SetVersion (int version) noexcept
    {
        if (versionByte != nullptr)
            *versionByte = (uint8_t) version;
    }

    /** The view of a state nested in this one at `word` (its own header included),
        reaching to the end of this block: nested word n is word n + `word` here. */
    ModuleStateWords Nested (int word) const noexcept;

private:
    uint8_t* block = nullptr;
    int blockWords = 0;
    uint8_t* versionByte = nullptr;
};

} // namespace NORVELL_VEXEL
