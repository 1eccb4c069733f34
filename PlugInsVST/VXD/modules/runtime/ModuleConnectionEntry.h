#pragma once

#include "BitField.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One connection of a program's connection table as the modules read it: the
    packed connection word, the signed 16-bit amount (raw 16256 = 1.0) and a
    second 16-bit value. Eight bytes, the stored layout. */
struct ModuleConnectionEntry
{
    static constexpr uint16_t signalClassField = MakeFieldDescriptor (3, 0);
    static constexpr uint16_t sourceInstanceField = MakeFieldDescriptor (7, 4);
    static constexpr uint16_t sourcePortField = MakeFieldDescriptor (4, 11);
    static constexpr uint16_t modeField = MakeFieldDescriptor (2, 15);
    static constexpr uint16_t destinationInstanceField = MakeFieldDescriptor (7, 17);
    static constexpr uint16_t destinationPortField = MakeFieldDescriptor (4, 24);

    /** Modes of the destination's summing. */
    static constexpr int modeWithBase = 0;
    static constexpr int modeWithoutBase = 1;
    static constexpr int modeInverted = 2;

    uint32_t word = 0;
    int16_t amount = 0;
    int16_t secondValue = 0;

    int GetSourceInstance() const noexcept { return (int) GetBitField (word, sourceInstanceField); }
    int GetSourcePort() const noexcept { return (int) GetBitField (word, sourcePortField); }
    int GetMode() const noexcept { return (int) GetBitField (word, modeField); }
    int GetDestinationInstance() const noexcept { return (int) GetBitField (word, destinationInstanceField); }
    int GetDestinationPort() const noexcept { return (int) GetBitField (word, destinationPortField); }
};

static_assert (sizeof (ModuleConnectionEntry) == 8, "a connection entry is 8 bytes");

} // namespace NORVELL_VEXEL
