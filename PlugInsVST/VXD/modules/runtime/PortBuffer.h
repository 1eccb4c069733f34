#pragma once

#include "EngineBlock.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** A signal buffer between a module output and the inputs that read it: a
    16-byte header, then the values. Audio buffers carry one 32-frame block,
    control buffers one value per 8 frames (4 values); both have room for 32 so
    that a reader never leaves the buffer whatever its layout says. */
struct PortBuffer
{
    static constexpr int blockFrames = EngineBlock::frames;
    static constexpr int controlValues = 4;

    // Bits 0-3 of layoutAndFlags: the layout code.
    static constexpr uint16_t layoutOneValue = 0;
    static constexpr uint16_t layoutFourValues = 4;
    static constexpr uint16_t layoutBlock = 8;
    static constexpr uint16_t layoutMask = 0x0f;
    static constexpr uint16_t freeListFlag = 0x10;
    static constexpr uint16_t poolFlag = 0x20;

    static constexpr float initialBase = 0.5f;

    int16_t nextFree = -1;
    /** Index within its pool; -1 for the shared silent buffers. */
    int16_t ownIndex = -1;
    /** Connections that read this buffer. */
    uint16_t referenceCount = 0;
    uint16_t layoutAndFlags = 0;
    /** Added by the modulation summing to every value read (unless the connection's mode is 1). */
    float baseValue = initialBase;
    uint32_t reserved = 0;
    alignas (16) float values[blockFrames] {};

    constexpr PortBuffer() = default;
    constexpr explicit PortBuffer (uint16_t layout) : layoutAndFlags (layout) {}

    int GetLayout() const noexcept { return layoutAndFlags & layoutMask; }
    bool IsAudio() const noexcept { return GetLayout() == layoutBlock; }
    bool IsFromPool() const noexcept { return (layoutAndFlags & poolFlag) != 0; }
    bool IsOnFreeList() const noexcept { return (layoutAndFlags & freeListFlag) != 0; }

    /** Values the layout says the buffer holds: 1, 4 or 32; 0 for an unknown layout. */
    int GetValueCount() const noexcept;

    /** One more connection reads this buffer. The shared silent buffers are never
        written (several kernels read them on their own threads), so their count
        stays as it is. */
    void AddReference() noexcept
    {
        if (IsFromPool())
            ++referenceCount;
    }

    /** One connection less; the count left (0 for buffers outside a pool). */
    int DropReference() noexcept
    {
        if (! IsFromPool())
            return 0;
        if (referenceCount > 0)
            --referenceCount;
        return referenceCount;
    }

    /** The four means of values 0-7, 8-15, 16-23 and 24-31: an audio signal read
        as a control signal. */
    void AverageQuarters (float out[controlValues]) const noexcept;
};

static_assert (sizeof (PortBuffer) == 16 + 4 * PortBuffer::blockFrames, "a port buffer is its 16-byte header and one block");

/** The process-wide silent buffers: 32 zeros (layout 8) and 4 zeros (layout 4),
    base 0.5, own index -1, in no pool. Unconnected outputs point at the control
    one, unconnected effect inputs at the audio one. Nothing writes them. */
extern PortBuffer silentAudioBuffer;
extern PortBuffer silentControlBuffer;
inline PortBuffer* SilentAudioBuffer() noexcept { return &silentAudioBuffer; }
inline PortBuffer* SilentControlBuffer() noexcept { return &silentControlBuffer; }
inline bool IsSilentBuffer (const PortBuffer* buffer) noexcept
{
    return buffer == &silentAudioBuffer || buffer == &silentControlBuffer;
}

/** 32 zero floats that modules read in place of an unconnected audio input.
    Inline: the mixers and effects compare their inputs with it many times a block. */
extern const float silentSampleBlock[PortBuffer::blockFrames];
inline const float* SilentSamples() noexcept { return silentSampleBlock; }

} // namespace NORVELL_VEXEL
