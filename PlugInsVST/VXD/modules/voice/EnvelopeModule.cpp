/*
 * Runs an envelope as a stage machine that advances a few control steps per block. Each block
 * finds the gate edge, sums the modulation inputs, derives times and levels from them, lets the
 * edge change the stage, and then steps the current segment and writes the output. Stage, current
 * value and segment live in the slot and carry over between blocks, so Init has to prepare the
 * slot before the first Process. Levels are kept unshifted inside and moved down by 0.5 only when
 * written.
 */
#include "EnvelopeModule.h"

#include "EnvelopeWords.h"
#include "VoiceDsp.h"
#include "VoiceModuleContext.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/VoiceStates.h"
#include "VXD/modules/ModuleKind.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
// Valid only for slots of this kind, whose memory is sized by the stateSize given in GetFunctions.
EnvelopeState& StateOf (ModuleSlot& slot) noexcept { return static_cast<EnvelopeState&> (slot); }

/** The levels of one block by the envelope's mode. */
struct Levels
{
    float preDecayTime;   // m
    float peak;           // P
    float sustain;        // u
    float preDecayTarget; // o
    float floor;          // t
};

// Bipolar mode reads two parameters differently: the pre-decay level becomes the peak and the
// pre-decay time becomes the floor, each mapped from -1..1 to 0..1. A level of 0 gives 0.5, which
// is 0 at the output. The target equals the peak there, so pre-decay is skipped.
Levels ComputeLevels (EnvelopeState& state, const ModuleStateWords& block, bool sustainConnected, float sustainSum) noexcept
{
    Levels levels;
    if (block.GetInt (EnvelopeWords::mode) == EnvelopeWords::bipolarMode)
    {
        levels.preDecayTime = 0.0f;
        levels.peak = (block.GetFloat (EnvelopeWords::preDecayLevel) + 1.0f) / 2.0f;
        levels.sustain = 0.5f;
        levels.floor = (block.GetFloat (EnvelopeWords::preDecayTime) + 1.0f) / 2.0f;
        levels.preDecayTarget = levels.peak;
        return levels;
    }
    levels.preDecayTime = std::max (0.5f, block.GetFloat (EnvelopeWords::preDecayTime));
    const float v = std::clamp (block.GetFloat (EnvelopeWords::preDecayLevel), 0.01f, 1.0f);
    // The smoothed sustain closes 99.9 percent of the gap per block and is advanced only in the
    // other mode, as bipolar mode returns earlier.
    state.smoothedSustain += (block.GetFloat (EnvelopeWords::sustainLevel) - state.smoothedSustain) * 0.999f;
    float u = std::min (1.0f, state.smoothedSustain);
    // The cap at 1 comes before the modulation: 0.8 with a sum of 0.25 gives 1.0, and a larger sum
    // goes above it.
    if (sustainConnected)
        u = (sustainSum + 1.0f) * u;
    levels.sustain = u;
    levels.peak = 1.0f;
    // Places the target between sustain and peak: with u = 0.4 and v = 0.5 it is 0.6 * 0.5 + 0.4 =
    // 0.7.
    levels.preDecayTarget = (1.0f - u) * v + u;
    levels.floor = 0.0f;
    return levels;
}

void FillOutput (PortBuffer* buffer, float value) noexcept
{
    if (VoiceModuleContext::IsWritable (buffer))
        for (int i = 0; i < VoiceDsp::controlSteps; ++i)
            buffer->values[i] = value;
}
} // namespace

ModuleKindFunctions EnvelopeModule::GetFunctions() noexcept
{
    EnvelopeState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.isRunning = &IsRunning;
    functions.stateSize = (uint32_t) sizeof (EnvelopeState);
    // Measured on a real object, so the offset follows the layout of EnvelopeState when fields are
    // added.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int EnvelopeModule::GetStage (const ModuleSlot& slot) noexcept
{
    return static_cast<const EnvelopeState&> (slot).stage;
}

// The end stage still counts as running; only the step that handles it in Process turns the
// envelope idle.
bool EnvelopeModule::IsRunning (const ModuleSlot& slot) noexcept
{
    return GetStage (slot) != idle;
}

int EnvelopeModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    EnvelopeState& state = StateOf (slot);
    state.Attach (record, voice, ModuleKinds::envelope, &globals);

    // A voice kept for a legato note keeps its gate, so the held gate does not retrigger.
    bool holdGate = false;
    if ((state.flags & ModuleSlot::keepStateFlag) != 0 && VoiceModuleContext::GetProgramHeader (state).HoldsLegato())
        holdGate = state.stage != idle && state.stage != release && state.stage != end;
    // Both gate bits are rewritten on every Init. With the any-bit set, a gate that is still high
    // is not seen as a new rising edge.
    state.slotWord = (state.slotWord & ~(ModuleSlot::gateAnyBit | ModuleSlot::gateAllBit)) | (holdGate ? ModuleSlot::gateAnyBit : 0u);

    // Without the keep flag the envelope starts from idle at value 0; with it, stage, value and
    // segment go on from where they were.
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        state.stage = idle;
        state.value = 0.0f;
        state.segment.progress = 0.0f;
    }
    return 0;
}

void EnvelopeModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                              const uint8_t* inputCounts) noexcept
{
    EnvelopeState& state = StateOf (slot);
    PortBuffer* output = state.ports[0];
    PortBuffer* endTrigger = state.ports[1];
    // Without a gate connection no stage advances. The -0.5 is what a value of 0 gives without
    // inversion.
    if (inputCounts == nullptr || inputCounts[gateInput] == 0 || connections == nullptr || sources == nullptr)
    {
        FillOutput (output, -0.5f);
        return;
    }

    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    // Milliseconds per control step, a quarter of the block: 32 frames at 44100 Hz last about
    // 0.726 ms, so a step is about 0.181 ms. A 10 ms attack with curve 1 then spans about 55
    // steps.
    const float step = (state.globals != nullptr ? state.globals->blockMilliseconds : 32000.0f / 44100.0f) / 4.0f;

    const int gateCount = inputCounts[gateInput];
    int edge = state.DetectGate (sources, gateCount);
    // A voice that is already releasing takes no new start; falling edges still pass.
    if (edge == ModuleSlot::risingGateEdge && VoiceModuleContext::GetVoiceState (state) == VoiceStates::stateReleasing)
        edge = ModuleSlot::noGateEdge;

    float sums[inputCount - 1][4];
    // The gate's connections come first in both lists, so they are skipped, and the input counts
    // move on by one to match. Of each sum only the first value is used, which holds times and
    // levels constant over the block.
    state.SumModulationInputs (connections + gateCount, sources + gateCount, inputCounts + 1, inputCount - 1, sums);
    const float s1 = sums[0][0], s2 = sums[1][0], s3 = sums[2][0], s4 = sums[3][0], s5 = sums[4][0];
    const float gain = inputCounts[amplitudeInput] > 0 ? std::max (0.0f, s5) : 1.0f;
    // Modulation scales the time: a 10 ms attack with a sum of 0.5 lasts 15 ms, and a sum of -1 or
    // less falls back to the minimum. The minimum also keeps the segment's length above zero.
    const float attackTime = std::max (0.5f, (s1 + 1.0f) * block.GetFloat (EnvelopeWords::attackTime));
    const float decayTime = std::max (0.5f, (s2 + 1.0f) * block.GetFloat (EnvelopeWords::decayTime));
    const float releaseTime = std::max (1.0f, (s3 + 1.0f) * block.GetFloat (EnvelopeWords::releaseTime));
    const float attackCurve = block.GetFloat (EnvelopeWords::attackCurve);
    const float decayCurve = block.GetFloat (EnvelopeWords::decayCurve);
    const float releaseCurve = block.GetFloat (EnvelopeWords::releaseCurve);
    const bool noSustain = block.GetInt (EnvelopeWords::noSustain) != 0;
    const bool invert = block.GetInt (EnvelopeWords::invert) != 0;
    const Levels levels = ComputeLevels (state, block, inputCounts[sustainInput] > 0, s4);

    auto startDecayOrPreDecay = [&] (float from)
    {
        // With the target at the peak there is nothing to fall through, so the decay begins at
        // once. Pre-decay borrows the decay curve.
        if (levels.preDecayTarget == levels.peak)
        {
            state.stage = decay;
            state.segment.Start (from, levels.sustain, decayTime / (step * decayCurve), decayCurve);
        }
        else
        {
            state.stage = preDecay;
            state.segment.Start (from, levels.preDecayTarget, levels.preDecayTime / (step * decayCurve), decayCurve);
        }
    };

    // Under legato a new gate does not restart an envelope between attack and sustain. From idle,
    // delay, release or end it still does.
    if (edge == ModuleSlot::risingGateEdge && VoiceModuleContext::GetProgramHeader (state).HoldsLegato()
        && (state.stage == attack || state.stage == preDecay || state.stage == decay || state.stage == sustain))
        edge = ModuleSlot::noGateEdge;

    if (edge == ModuleSlot::risingGateEdge)
    {
        if (block.GetFloat (EnvelopeWords::delayTime) > 0.0f)
        {
            state.stage = delay;
            state.value = 0.0f;
            state.delayCounter = 0.0f;
        }
        else if (block.GetFloat (EnvelopeWords::attackTime) > 0.0f)
        {
            state.stage = attack;
            state.segment.Start (levels.floor, levels.peak, attackTime / (step * attackCurve), attackCurve);
        }
        else
        {
            startDecayOrPreDecay (levels.peak);
            state.value = levels.peak;
        }
    }
    else if (edge == ModuleSlot::fallingGateEdge && ! noSustain)
    {
        if (state.stage == attack || state.stage == preDecay || state.stage == decay || state.stage == sustain)
        {
            state.stage = release;
            state.segment.Start (state.value, levels.floor, releaseTime / (step * releaseCurve), releaseCurve);
        }
        else if (state.stage == delay)
        {
            state.stage = end;
        }
    }

    auto write = [&] (int index, float value)
    {
        // Inversion mirrors the output around 0: a value of 0.75 at gain 1 gives 0.25, or -0.25
        // when inverted.
        if (VoiceModuleContext::IsWritable (output))
            output->values[index] = invert ? 0.5f - value * gain : value * gain - 0.5f;
    };

    // Steps fill the buffer backwards: the first step writes the last index and the final step
    // writes index 0.
    for (int l = 0; l < VoiceDsp::controlSteps; ++l)
    {
        switch (state.stage)
        {
            case delay:
                // A delay of 1 ms at 0.181 ms per step ends on the sixth step, which still outputs
                // 0.
                state.delayCounter += step;
                state.value = 0.0f;
                if (state.delayCounter >= block.GetFloat (EnvelopeWords::delayTime))
                {
                    state.stage = attack;
                    state.segment.Start (0.0f, levels.peak, attackTime / (step * attackCurve), attackCurve);
                }
                break;
            case attack:
                // Setting the rate again on each step lets a changed attack time act on a segment
                // that is already under way. Decay and release do the same, while pre-decay keeps
                // the rate it started with.
                state.segment.SetRate (attackTime / (step * attackCurve), attackCurve);
                state.value = state.segment.Next();
                if (state.segment.IsFinished())
                    startDecayOrPreDecay (levels.peak);
                break;
            case preDecay:
                state.value = state.segment.Next();
                if (state.segment.IsFinished())
                {
                    state.stage = decay;
                    state.segment.Start (levels.preDecayTarget, levels.sustain, decayTime / (step * decayCurve), decayCurve);
                }
                break;
            case decay:
                state.segment.SetRate (decayTime / (step * decayCurve), decayCurve);
                state.value = state.segment.Next();
                if (state.segment.IsFinished())
                {
                    if (noSustain)
                    {
                        state.stage = release;
                        state.segment.Start (levels.sustain, levels.floor, releaseTime / (step * releaseCurve), releaseCurve);
                    }
                    else
                    {
                        state.stage = sustain;
                    }
                }
                break;
            case sustain:
                // Taken from the levels again each time, so a held note follows sustain
                // modulation.
                state.value = levels.sustain;
                break;
            case release:
                state.segment.SetRate (releaseTime / (step * releaseCurve), releaseCurve);
                state.value = state.segment.Next();
                // A release that finishes later in a block is acted on at the first step of the
                // next one. The trigger then goes to 1 at index 0, and the following step handles
                // the end stage and clears its own index, leaving index 0 alone.
                if (state.segment.IsFinished() && l == 0)
                {
                    state.value = levels.floor;
                    state.stage = end;
                    if (VoiceModuleContext::IsWritable (endTrigger))
                        endTrigger->values[0] = 1.0f;
                }
                break;
            case end:
                state.value = levels.floor;
                state.stage = idle;
                if (VoiceModuleContext::IsWritable (endTrigger))
                    endTrigger->values[l] = 0.0f;
                // The rest of the block holds the final value.
                for (int rest = l; rest < VoiceDsp::controlSteps; ++rest)
                    write (VoiceDsp::controlSteps - 1 - rest, state.value);
                // The loop above has filled every remaining index, so stepping further would only
                // write them again.
                return;
            // Idle changes nothing, so the output keeps repeating the last value.
            default:
                break;
        }
        write (VoiceDsp::controlSteps - 1 - l, state.value);
    }
}

} // namespace NORVELL_VEXEL
