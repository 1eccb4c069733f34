#pragma once

#include "VXD/modules/handlers/ParameterWord.h"
#include "ConnectionEntry.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** Layout of the 32-bit connection word:
    bits 0-2 signal class (port kind of the source output), 3 flag,
    4-10 source instance, 11-14 source port, 15-16 mode,
    17-23 destination instance, 24-27 destination port, 28-31 sub-index.

    The normalised key orders connections by destination first:
    bits 20-26 destination instance, 16-19 destination port, 12-15 sub-index,
    4-10 source instance, 0-3 source port. */
struct ConnectionWord
{
    /** How the destination sums an input. */
    static constexpr int modeWithOffset = 0;
    static constexpr int modeWithoutOffset = 1;
    static constexpr int modeInverted = 2;

    /** Amount of a full-scale connection. */
    static constexpr int16_t fullAmount = ParameterWord::fullScale;

    static constexpr int GetSignalClass (uint32_t word) noexcept { return (int) (word & 7u); }
    static constexpr int GetFlag (uint32_t word) noexcept { return (int) ((word >> 3) & 1u); }
    static constexpr int GetSourceInstance (uint32_t word) noexcept { return (int) ((word >> 4) & 0x7fu); }
    static constexpr int GetSourcePort (uint32_t word) noexcept { return (int) ((word >> 11) & 0xfu); }
    static constexpr int GetMode (uint32_t word) noexcept { return (int) ((word >> 15) & 3u); }
    static constexpr int GetDestinationInstance (uint32_t word) noexcept { return (int) ((word >> 17) & 0x7fu); }
    static constexpr int GetDestinationPort (uint32_t word) noexcept { return (int) ((word >> 24) & 0xfu); }
    static constexpr int GetSubIndex (uint32_t word) noexcept { return (int) ((word >> 28) & 0xfu); }

    static constexpr uint32_t Pack (int signalClass, int sourceInstance, int sourcePort, int subIndex,
                                    int destinationInstance, int destinationPort, int mode, int flag) noexcept
    {
        return ((uint32_t) signalClass & 7u)
             | (((uint32_t) flag & 1u) << 3)
             | (((uint32_t) sourceInstance & 0x7fu) << 4)
             | (((uint32_t) sourcePort & 0xfu) << 11)
             | (((uint32_t) mode & 3u) << 15)
             | (((uint32_t) destinationInstance & 0x7fu) << 17)
             | (((uint32_t) destinationPort & 0xfu) << 24)
             | (((uint32_t) subIndex & 0xfu) << 28);
    }

    static constexpr uint32_t WithMode (uint32_t word, int mode) noexcept
    {
        return (word & ~(3u << 15)) | (((uint32_t) mode & 3u) << 15);
    }

    static constexpr uint32_t WithSubIndex (uint32_t word, int subIndex) noexcept
    {
        return (word & 0x0fffffffu) | (((uint32_t) subIndex & 0xfu) << 28);
    }

    /** The key of a connection with these endpoints. */
    static constexpr uint32_t MakeKey (int sourceInstance, int sourcePort, int subIndex,
                                       int destinationInstance, int destinationPort) noexcept
    {
        return (((uint32_t) destinationInstance & 0x7fu) << 20)
             | (((uint32_t) destinationPort & 0xfu) << 16)
             | (((uint32_t) subIndex & 0xfu) << 12)
             | (((uint32_t) sourceInstance & 0x7fu) << 4)
             | ((uint32_t) sourcePort & 0xfu);
    }

    static constexpr uint32_t GetKey (uint32_t word) noexcept
    {
        return MakeKey (GetSourceInstance (word), GetSourcePort (word), GetSubIndex (word),
                        GetDestinationInstance (word), GetDestinationPort (word));
    }

    static constexpr uint32_t GetKey (const ConnectionEntry& entry) noexcept { return GetKey (entry.word); }
};

/** Packs the fields (each masked to its width) into `out`'s word and stores the two values behind it. */
constexpr void MakeConnectionWord (ConnectionEntry& out, int signalClass, int sourceInstance, int sourcePort,
                                   int subIndex, int destinationInstance, int destinationPort, int amount,
                                   int value2, int mode, int flag) noexcept
{
    out.word = ConnectionWord::Pack (signalClass, sourceInstance, sourcePort, subIndex, destinationInstance,
                                     destinationPort, mode, flag);
    out.amount = (int16_t) amount;
    out.value2 = (int16_t) value2;
}

} // namespace NORVELL_VEXEL
