#pragma once

#include <bit>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** Packed words of the engine are read and written through 16-bit field
    descriptors: low byte = width in bits (1 to 32), next byte = shift. */
constexpr uint16_t MakeFieldDescriptor (int width, int shift) noexcept
{
    return (uint16_t) ((width & 0xff) | ((shift & 0xff) << 8));
}

namespace BitFieldDetail
{
    constexpr int Width (uint16_t descriptor) noexcept { return descriptor & 0xff; }
    constexpr int Shift (uint16_t descriptor) noexcept { return (descriptor >> 8) & 0xff; }

    /** The field's mask before shifting; a descriptor outside the word gives 0. */
    constexpr uint32_t Mask (uint16_t descriptor) noexcept
    {
        const int width = Width (descriptor);
        if (width <= 0 || Shift (descriptor) >= 32)
            return 0;
        return width >= 32 ? 0xffffffffu : ((1u << width) - 1u);
    }
} // namespace BitFieldDetail

constexpr uint32_t GetBitField (uint32_t word, uint16_t descriptor) noexcept
{
    const uint32_t mask = BitFieldDetail::Mask (descriptor);
    return mask == 0 ? 0 : (word >> BitFieldDetail::Shift (descriptor)) & mask;
}

constexpr int32_t GetSignedBitField (uint32_t word, uint16_t descriptor) noexcept
{
    const int width = BitFieldDetail::Width (descriptor);
    const uint32_t value = GetBitField (word, descriptor);
    if (width <= 0 || width >= 32)
        return (int32_t) value;
    const uint32_t sign = 1u << (width - 1);
    return (int32_t) ((value ^ sign) - sign);
}

constexpr uint32_t BitSetField (uint32_t word, uint32_t value, uint16_t descriptor) noexcept
{
    const uint32_t mask = BitFieldDetail::Mask (descriptor);
    if (mask == 0)
        return word;
    const int shift = BitFieldDetail::Shift (descriptor);
    return (word & ~(mask << shift)) | ((value & mask) << shift);
}

constexpr int BitCount (uint32_t word) noexcept { return std::popcount (word); }

/** Byte `index` of a table of 32-bit words holding four bytes each, low byte first. */
constexpr uint32_t GetPackedByte (const uint32_t* table, int index) noexcept
{
    return GetBitField (table[index >> 2], MakeFieldDescriptor (8, (index & 3) * 8));
}

constexpr int32_t GetPackedSignedByte (const uint32_t* table, int index) noexcept
{
    return GetSignedBitField (table[index >> 2], MakeFieldDescriptor (8, (index & 3) * 8));
}

} // namespace NORVELL_VEXEL
