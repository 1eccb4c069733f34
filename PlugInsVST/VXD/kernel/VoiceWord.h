#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The voice word of a note: up to four voice indexes of 6 bits from bit 0 up,
    the kernel id in bits 24-27 and the count of voices in bits 28-31. Words
    also arrive in event-stream words from outside, so every reader clamps the
    count and checks the indexes. */
struct VoiceWord
{
    static constexpr int maxVoices = 4;
    static constexpr int indexBits = 6;
    static constexpr uint32_t indexMask = 0x3f;
    static constexpr uint32_t indexesMask = 0x00ffffffu;
    static constexpr int kernelShift = 24;
    static constexpr uint32_t kernelMask = 0x0f;
    static constexpr int countShift = 28;

    static constexpr int GetCount (uint32_t word) noexcept
    {
        const int count = (int) (word >> countShift);
        return count < maxVoices ? count : maxVoices;
    }
    static constexpr int GetVoice (uint32_t word, int i) noexcept { return (int) ((word >> (indexBits * i)) & indexMask); }
    static constexpr int GetKernel (uint32_t word) noexcept { return (int) ((word >> kernelShift) & kernelMask); }
    static constexpr uint32_t WithKernel (uint32_t word, int kernelId) noexcept
    {
        return (word & ~(kernelMask << kernelShift)) | (((uint32_t) kernelId & kernelMask) << kernelShift);
    }

    /** Adds a voice in the lowest bits (the earlier ones move up). Words that
        hold four voices already are returned unchanged. */
    static constexpr uint32_t Append (uint32_t word, int voice) noexcept
    {
        const int count = GetCount (word);
        if (count >= maxVoices)
            return word;
        const uint32_t indexes = ((word & indexesMask) << indexBits) | ((uint32_t) voice & indexMask);
        return (indexes & indexesMask) | (word & (kernelMask << kernelShift)) | ((uint32_t) (count + 1) << countShift);
    }

    static constexpr bool Contains (uint32_t word, int voice) noexcept
    {
        for (int i = 0; i < GetCount (word); ++i)
            if (GetVoice (word, i) == voice)
                return true;
        return false;
    }

    /** The word without `voice` (the others keep their order); 0 when none is left. */
    static constexpr uint32_t Remove (uint32_t word, int voice) noexcept
    {
        uint32_t result = word & (kernelMask << kernelShift);
        int kept = 0;
        uint32_t indexes = 0;
        for (int i = GetCount (word) - 1; i >= 0; --i)
        {
            const int v = GetVoice (word, i);
            if (v == voice)
                continue;
            indexes = (indexes << indexBits) | (uint32_t) v;
            ++kept;
        }
        if (kept == 0)
            return 0;
        return result | (indexes & indexesMask) | ((uint32_t) kept << countShift);
    }
};

static_assert (VoiceWord::GetCount (VoiceWord::Append (VoiceWord::Append (0, 3), 5)) == 2);
static_assert (VoiceWord::GetVoice (VoiceWord::Append (VoiceWord::Append (0, 3), 5), 0) == 5, "the last taken sits lowest");
static_assert (VoiceWord::Remove (VoiceWord::Append (VoiceWord::Append (0, 3), 5), 5) == VoiceWord::Append (0, 3));

} // namespace NORVELL_VEXEL
