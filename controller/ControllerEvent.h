#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** One event that the controller link queues for the audio thread of the
    bound instance: four signed integers, pushed as one record into the
    processor's controller-event queue. */
struct ControllerEvent
{
    static constexpr int recordSize = 4;
    static constexpr int queueCapacity = 1024;
    static constexpr int32_t emptyMarker = -1;

    enum Kind : int32_t
    {
        absoluteFloat = 0,   // value: the bits of a float
        absoluteInteger = 1, // value: an integer, converted to float
        controlEvent = 2,    // value: status | data1 << 8 | data2 << 16
        padPressure = 3,     // target: pad 0..15, value: pressure (low byte)
        relativeFloat = 4    // value: the bits of a float added to the current value, kept to 0..1
    };

    // Flags of kinds 0, 1 and 4.
    static constexpr int32_t flagGui = 1;
    static constexpr int32_t flagKernel = 2;
    static constexpr int32_t flagController = 4;
    static constexpr int32_t flagHost = 8;
    static constexpr int32_t flagRecord = 16;

    int32_t kind = 0;
    int32_t target = 0;
    int32_t value = 0;
    int32_t flags = 0;
};

} // namespace NORVELL_VEXEL
