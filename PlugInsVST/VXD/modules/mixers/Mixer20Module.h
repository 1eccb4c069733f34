#pragma once

#include "Mixer20Words.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of a Mixer20 instance (kind 33, instances 1161 to 1163): its main
    output pair, the smoothed gain of each of its 20 stereo inputs, the meters
    (inputs 0 to 19, then the main pair) and its 20 output buses. */
struct Mixer20State : ModuleSlot
{
    static constexpr int inputCount = Mixer20Words::inputCount;
    static constexpr int busCount = inputCount;
    static constexpr int meterCount = inputCount + 1;
    static constexpr int mainMeter = inputCount;
    static constexpr int frameCount = 32;

    PortBuffer* ports[2] {};
    float gains[inputCount] {};
    float meters[meterCount][2] {};
    /** Output n + 1: left and right. */
    PortBuffer buses[busCount][2];
    float smoothedMaster = 0.0f;
    int32_t meterReset = 0;
    int32_t clearedWord = 0;
    /** Bit n: bus n was written since it was last cleared (the others hold zeros already). */
    uint32_t busesWritten = 0;
    /** Bit k: input k was silent in the last block (its next sound needs no glide). */
    uint32_t silentLastBlock = 0;
    /** The input words and gain factors the last block ran with (valid once `inputsKept`). */
    uint32_t lastInputWords[inputCount * Mixer20Words::inputWords] {};
    float lastFactors[inputCount] {};
    uint8_t inputsKept = 0;
};

/** Sums 20 stereo inputs into a main pair and 20 buses, each input with its
    level, mute, solo and output number from the instance's values, its gain
    smoothed once per block and ramped across the block. The returns (inputs
    16 to 19) ignore mute and solo. The kernel runs it through ProcessBlock;
    in a program graph it renders nothing. */
class Mixer20Module
{
public:
    static constexpr int kind = ModuleKinds::mixer20;
    static constexpr int firstExemptInput = 16;
    static constexpr float gainSmoothing = 0.05f;
    static constexpr float masterSmoothing = 0.01f;

    /** One stereo input of a block: 32 samples per side. */
    struct Input
    {
        const float* left;
        const float* right;
    };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance; gains, meters, buses, the reset flag and the spare word to 0. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** The voice path: clears the main pair; the kernel does the mixing. */
    static void Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                         PortBuffer* const* sources, const uint8_t* inputCounts) noexcept;

    /** One block: 20 inputs (null sides read as silence), each input's gain
        factor and the "master" level the main meter is scaled by. Writes the
        main pair (the ports that have a buffer) and the buses. An output
        number outside 0 to 20 sends its input to the main pair. */
    static void ProcessBlock (ModuleSlot& instance, const Input* inputs, const float* inputGains, float masterLevel) noexcept;

    /** The 21 meter pairs; the next block clears them first. */
    static const float (*GetMeters (ModuleSlot& instance) noexcept)[2];

    /** Bit n set for each bus an input was added to in the last block; the
        others hold zeros. */
    static uint32_t GetWrittenBuses (const ModuleSlot& instance) noexcept;

    /** Left (side 0) or right buffer of bus `bus` (0 to 19, output bus + 1); null for any other. */
    static PortBuffer* GetBus (ModuleSlot& instance, int bus, int side) noexcept;

    Mixer20Module() = delete;
};

} // namespace NORVELL_VEXEL
