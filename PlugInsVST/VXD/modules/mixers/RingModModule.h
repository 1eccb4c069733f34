#pragma once

#include "VXD/modules/effects/TwiceOversamplingFilters.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What the ring modulator keeps between blocks: the sine's phase, the
    smoothed frequency and depth, its noise and the oversampling filters. */
struct RingModCore
{
    float phase;
    float frequency;
    float depth;
    uint32_t noise;
    OversamplingFilterState carrierUp;
    OversamplingStereoState pairUp;
    OversamplingFilterState down;

    /** Frequency "rate" x 0.5 (the sine runs at twice the rate), depth "dry wet", phase 0, filters cleared. */
    void Init (float rate, float dryWet, uint32_t seed) noexcept;
};

/** The RingMod's (kind 13) module state. */
struct RingModState : ModuleSlot
{
    PortBuffer* ports[1];
    RingModCore core;
};

/** Ring modulation at twice the rate (kind 13): the carrier on input 1 times
    an inner sine of "rate" Hz, or times the signal on input 2 when that is
    connected, blended with the carrier by "dry wet" (0 the carrier alone,
    1 the product alone). Input 0 is not read. */
class RingModModule
{
public:
    static constexpr int kind = ModuleKinds::ringMod;
    static constexpr int carrierInput = 1;
    static constexpr int modulatorInput = 2;
    /** A missing output without anything to render, and with a carrier to render. */
    static constexpr FatalErrorCodes missingOutput { 28, 14 };
    static constexpr FatalErrorCodes missingOutputWithCarrier { 28, 15 };
    /** Per oversampled sample, the inner sine's frequency and depth move this part of the way. */
    static constexpr float innerSmoothing = 0.001f;
    /** Per block, the depth with an outer modulator moves this part of the way. */
    static constexpr float outerSmoothing = 0.05f;
    /** Hz of noise on the inner sine's frequency, full scale. */
    static constexpr float frequencyNoise = 20.0f;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches; unless the instance keeps its state, sets the core up, its
        noise seeded from the engine's generator. */
    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    /** The carrier times the inner sine into `output`. */
    static void RenderInternal (RingModState& state, const float* input, float* output) noexcept;
    /** The carrier times the outer modulator into `output`. */
    static void RenderExternal (RingModState& state, const float* input, float* output, const float* modulator) noexcept;

    RingModModule() = delete;
};

} // namespace NORVELL_VEXEL
