#pragma once

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The SampleOscillator's (kind 75) module state: port 0 left and port 1 right audio. */
struct SampleOscillatorState : ModuleSlot
{
    static constexpr int portCount = 2;

    PortBuffer* ports[portCount];
    /** Sample frames per output frame, 0.25 to 4, and the last block's. */
    float ratio;
    float previousRatio;
    int32_t quality;
    /** Raw frames the bank renders per block: 32 / ratio. */
    float framesPerBlock;
    /** In the bank's registry; -1 when not registered. */
    int32_t registryIndex;
    /** 1 in the block whose gate rose. */
    uint8_t noteOn;
    uint8_t pendingNoteOn;
    float velocity;
    /** Input 3's modulation, kept. */
    float velocityValue;
    /** The track's instrument (track - 1). */
    int32_t instrument;
};

/** Plays the track's in-memory sample instrument: at note start the bank
    chooses the velocity layers, every block it renders the raw frames of
    the block at the sample's own rate, and the oscillator resamples them to
    32 output frames at the played pitch. */
class SampleOscillatorModule
{
public:
    static constexpr int gateInput = 0;
    static constexpr int pitchInput = 1;
    static constexpr int velocityInput = 3;
    static constexpr int inputCount = 4;
    static constexpr float minimumRatio = 0.25f;
    static constexpr float maximumRatio = 4.0f;
    static constexpr float pitchRange = 24.0f;

    static ModuleKindFunctions GetFunctions() noexcept;

    static int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;
    static void Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept;
    static void Release (ModuleSlot& slot) noexcept;
    static void ClearOutputs (SampleOscillatorState& state) noexcept;

    /** The playback ratio for a pitch in semitones: 2^(-semitones / 12) over
        the narrow table, limited to 0.25 to 4. */
    static float GetRatio (float semitones) noexcept;

    SampleOscillatorModule() = delete;
};

} // namespace NORVELL_VEXEL
