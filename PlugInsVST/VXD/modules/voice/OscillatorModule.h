#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The 64-entry sample ring of one wave output: the generators write at the
    write index, the output stage reads 32 entries behind it, so the output
    lags the generator by 32 samples and a band-limited correction can still
    reach back before a discontinuity. */
struct OscillatorRing
{
    static constexpr int size = 64;
    static constexpr int mask = size - 1;

    float samples[size];
    int32_t write;
    int32_t read;
    int32_t dc;
};

/** A further wave output (outputs 2 to 4): its own port and ring. It shares the
    oscillator's single phase and gain state, so it is coherent only while one
    output is active; nothing in the engine attaches one yet. */
struct OscillatorOutput
{
    PortBuffer* port;
    OscillatorRing ring;
};

/** The Oscillator's (kind 3) module state: port 0 audio (wave output 1), port 1 sync. */
struct OscillatorState : ModuleSlot
{
    static constexpr int portCount = 2;
    static constexpr int extraOutputCount = 3;

    PortBuffer* ports[portCount];
    OscillatorRing ring;
    OscillatorOutput* extraOutputs[extraOutputCount];

    float sawPhase;
    float syncPhase;
    float lastIncrement;
    float currentFrequency;
    float previousFrequency;
    float period;
    float period64;
    float pulseLevel;
    float pulseCounter;       ///< in 1/64 sample
    float sinePhase;
    float sineY1;
    float sineY2;
    float parabolaPhase[2];
    float parabolaSquare[2];
    float integrator;
    float leak;
    float lowRangeDirection;
    uint32_t waveNoise;
    uint32_t driftNoise;
    float driftValue;
    float pink[3];
    float tone[2];
    float smoothedWidth;
    float previousWidth;
    float gain;
    float oneShotGain;
    float pwmPhase;
    int32_t previousWave;
    int32_t previousRange;
    uint8_t resetFrequency;
    uint8_t resetIntegrator;
    uint8_t resetParabola;
    const float* stepTable;
    /** The first saw of the per-sample pulse, which the triangles mix back in. */
    float scratch[32];
};

/** The analog-style tone source: eight waveforms, band-limited by step
    corrections (block family) or differentiated parabolas (per-sample family),
    hard sync, width modulation with an internal PWM LFO, and per-model drift,
    detune and tone filter. */
class OscillatorModule
{
public:
    static constexpr int pitchInput = 0;
    static constexpr int amplitudeInput = 1;
    static constexpr int widthInput = 2;
    static constexpr int syncInput = 3;

    static constexpr float minimumFrequency = 0.5f;
    static constexpr float maximumFrequency = 18000.0f;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;

    OscillatorModule() = delete;
};

} // namespace NORVELL_VEXEL
