#pragma once

#include "VXD/modules/ModuleRecordDefaults.h"

namespace NORVELL_VEXEL
{
/** One slot of a track's assignable parameters inside its VXDProgSpec record
    (6 parameters x 4 slots of 15 words from word 4 on): what a slot drives,
    a word of a module record (Type 1) or the amount of a connection (Type 2),
    and the range the parameter sweeps it over. */
struct AssignmentSlot
{
    static constexpr int parameterCount = 6;
    static constexpr int slotsPerParameter = 4;
    static constexpr int words = ModuleRecordDefaults::progSpecSlotWords;
    static constexpr int firstWord = ModuleRecordDefaults::progSpecFirstSlotWord;

    // Slot types.
    static constexpr int freeType = 0;
    static constexpr int moduleParameterType = 1;
    static constexpr int connectionAmountType = 2;

    // Words of a slot.
    static constexpr int type = 0;
    static constexpr int target = 1;
    static constexpr int moduleLevel = 2;
    static constexpr int moduleKind = 3;
    static constexpr int moduleInstance = 4;
    static constexpr int parameterId = 5;
    static constexpr int precision = 6;
    static constexpr int start = 7;
    static constexpr int end = 8;
    static constexpr int destinationLevel = 9;
    static constexpr int destinationKind = 10;
    static constexpr int destinationInstance = 11;
    static constexpr int sourceOutputPort = 12;
    static constexpr int destinationInputPort = 13;
    static constexpr int mode = 14;

    static constexpr bool IsSlot (int parameter, int slot) noexcept
    {
        return parameter >= 0 && parameter < parameterCount && slot >= 0 && slot < slotsPerParameter;
    }

    /** Record word of the first word of a slot. */
    static constexpr int FirstWordOf (int parameter, int slot) noexcept
    {
        return firstWord + (parameter * slotsPerParameter + slot) * words;
    }
};

static_assert (AssignmentSlot::FirstWordOf (5, 3) + AssignmentSlot::words == 364,
               "the 24 slots fill the VXDProgSpec record to its end");

} // namespace NORVELL_VEXEL
