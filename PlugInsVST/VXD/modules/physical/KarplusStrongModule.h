#pragma once

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The KarplusStrong's (kind 82) module state. The line itself lies in the
    kernel's work buffer, in the region of the instance's voice and number. */
struct KarplusStrongState : ModuleSlot
{
    PortBuffer* ports[1];
    float onePole;
    float twoPole;
    float damping;
    float smoothedDamping;
    float delay;
    float delayStage1;
    float delayStage2;
    float envelope;
    uint32_t noise;
    float* line;
    int32_t writePosition;
    int32_t length;
    int32_t mask;
    /** Zeros written into the line in a row: at `length` the whole line is silent. */
    int32_t silentRun;
};

/** The plucked string (kind 82): a line as long as one period of "frequency"
    read with cubic interpolation, damped by "damping" through 0, 1 or 2
    poles, given noise that follows the string's level and saturation near
    full damping; the excitation on input 0 is added to what goes back in.
    Input 1 bends the pitch (192 semitones per unit), input 2 the damping. */
class KarplusStrongModule
{
public:
    static constexpr int kind = ModuleKinds::karplusStrong;
    static constexpr int excitationInput = 0;
    static constexpr int pitchInput = 1;
    static constexpr int dampingInput = 2;
    static constexpr float lowestFrequency = 11.76f;
    static constexpr float highestFrequency = 20000.0f;
    static constexpr float maxDamping = 0.999f;
    static constexpr float startDelay = 100.0f;
    static constexpr uint32_t noiseSeed = 10000000u;
    /** The line at 44.1 to 96 kHz; longer at higher rates, up to the region. */
    static constexpr int shortestLine = 8192;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;
    static void Release (ModuleSlot& slot) noexcept;
    static void ClearLine (KarplusStrongState& state) noexcept;

    /** The line's length at `rate`: a power of two that holds the longest
        period (rate / 11.76) and the interpolation's reach. */
    static int LineLengthFor (double rate) noexcept;

    KarplusStrongModule() = delete;
};

} // namespace NORVELL_VEXEL
