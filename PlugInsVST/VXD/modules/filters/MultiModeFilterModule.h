#pragma once

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of a MultiModeFilter instance: its two output ports, the values
    smoothed from block to block, and each channel's filter and post stage. */
struct MultiModeFilterState : ModuleSlot
{
    struct Channel
    {
        float band = 0.0f;      // s1
        float low = 0.0f;       // s2
        float previousInput = 0.0f;
        /** The filter's output of the previous sample, before the post stage. */
        float previousOutput = 0.0f;
    };

    PortBuffer* ports[2] {};
    float cutoff = 0.0f;        // Hz
    float frequency = 0.0f;     // prewarped, at twice the rate
    float damping = 2.0f;
    float mode = 0.0f;          // 0 low-pass .. 1 high-pass
    float bandSwitch = 0.0f;    // 1 band-pass, 0 the low/high crossfade
    Channel channels[2];
    uint32_t noise = 0;
    float postPhase = 0.0f;     // radians of the 50 Hz post-stage sine
    int32_t firstBlock = 1;
    float bypassFade = 1.0f;    // 1 filtered .. 0 the halved input
};

/** What one block of the multimode filter reads: the two channels' 32 samples
    and the cutoff, resonance and mode modulations. */
struct MultiModeFilterInputs
{
    const float* left = nullptr;
    const float* right = nullptr;
    float cutoffModulation = 0.0f;
    float resonanceModulation = 0.0f;
    float modeModulation = 0.0f;
};

/** The multimode filter (kind 51): a stereo state-variable filter run at twice
    the sample rate with a tanh in its loop, crossfading from low-pass to
    high-pass or giving band-pass, and a slight 50 Hz-modulated post stage. Its
    one instance is the engine's master filter for the filter types 3 to 7. It
    works on the halved input in buffers of its own and never writes the
    buffers it reads. */
class MultiModeFilterModule
{
public:
    static constexpr int kind = ModuleKinds::multiModeFilter;
    enum Input { leftInput = 0, rightInput, cutoffInput, resonanceInput, modeInput, inputCount };

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches the instance; unless the keep-state flag is set clears the
        smoothed frequency, mode, band switch, channels, post stage and seeds the
        noise from the engine clock, with the damping at 2. Always: the cutoff
        from the values, the bypass fade at 1, the next block a first block. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** The voice-path entry: both audio inputs connected, or it filters silence. */
    static void Process (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                         PortBuffer* const* sources, const uint8_t* inputCounts) noexcept;

    /** One block into each output port that has a buffer; null inputs read as silence. */
    static void ProcessBlock (ModuleSlot& instance, const MultiModeFilterInputs& inputs) noexcept;

    MultiModeFilterModule() = delete;
};

} // namespace NORVELL_VEXEL
