#pragma once

#include "BeatRepeaterCapture.h"
#include "EffectInputPair.h"
#include "RepeatTables.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The state of the BeatRepeater instance: its tables, the capture (whose
    buffers lie in the module-state object right after this part) and the
    playback state. */
struct BeatRepeaterState : ModuleSlot
{
    PortBuffer* ports[2] {};
    RepeatTables tables;
    BeatRepeaterCapture capture;
    int32_t writtenPair = 0;
    int32_t writePosition = 0;
    float peaks[2] {};        // of the pairs, since each was last restarted

    RepeatEvent current;
    double currentStart = 0.0;
    int32_t sliceLength = 0;
    float readPosition = 0.0f;
    float rate = 1.0f;
    float slowRate = 1.0f;
    bool slowArmed = true;
    int32_t lastAction = -2;
    int32_t lastEffect = -1;
    int32_t lastLength = -1;
    int32_t rememberedOffset = 0;
    int32_t rememberedAction = -1;
    int32_t rememberedEffect = -1;
    int32_t usedAction = -2;   // the pair of the previous block, for the restart
    int32_t usedEffect = -2;
    int32_t beat = -1;
    int32_t sixteenth = -1;
    int32_t sixtyFourth = -1;
    float previousBarPosition = 0.0f;
    int32_t patternIndex = 0;
    bool rearm = false;
    bool restart = true;
    bool fullyBypassed = true;
    int32_t rampCounter = 0;
    int32_t rampLength = 1;
    double storedPosition = 0.0;
    uint8_t slowToggle = 0;
    uint8_t blendToggle = 0;

    /** The bar tracking of the last block the transport stood still for: a
        stopped block that starts as it did ends as it did, so it is not run again. */
    struct StoppedBlock
    {
        double position = 0.0;
        double step = 0.0;
        int32_t frames = -1;   // none remembered
        float startBarPosition = 0.0f;
        int32_t startBeat = 0;
        float endBarPosition = 0.0f;
        int32_t endBeat = 0;
    };
    StoppedBlock stopped;
};

/** The live repeat effect of the master bus (kind 87, instance 1174), run by
    the kernel between the master effects and the master filter. It keeps
    recording the last bar of the master signal and, while an action is held,
    plays repeated, reversed, slowed, stretched or quantised slices of it,
    locked to the transport's beat grid, fading in and out over a short ramp.
    A stopped transport passes audio through without recording. */
class BeatRepeaterModule
{
public:
    static constexpr int kind = ModuleKinds::beatRepeater;
    /** Effect number bits. */
    static constexpr int stretchBit = 1, reverseBit = 2, slowDownBit = 4, blendBit = 8, softBit = 16;
    static constexpr float lowestTempo = 40.0f;

    static ModuleKindFunctions GetFunctions() noexcept;

    /** Attaches; capacity from the sample rate; clears the capture over it,
        resets the tables and the playback state. */
    static int Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept;

    /** One block from the input pair to the two outputs; the levels are not read.
        An output port without a buffer is skipped. */
    static void ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                               int frameCount) noexcept;

    /** Writes an effect's event into a pattern at (beat, s16, s64), stamped
        with that position and with the flags of the effect number; its slot. */
    static int RecordEvent (BeatRepeaterState& state, RepeatPattern& pattern, int beat, int s16, int s64,
                            const RepeatEvent& effect, int effectNumber) noexcept;
    /** Writes the effect one effect length after (beat, s16, s64), past the
        bar's end into its start (and, on a restart, into the next pattern). */
    static void RecordNextEvent (BeatRepeaterState& state, int beat, int s16, int s64, const RepeatEvent& effect,
                                 int effectNumber) noexcept;

    BeatRepeaterModule() = delete;

private:
    static void PassStoppedBlock (BeatRepeaterState& state, const EffectInputPair& inputs, float* const* out, double position,
                                  double step, int frameCount) noexcept;
};

} // namespace NORVELL_VEXEL
