/*
 * Runs a stereo or ping-pong delay over two pooled delay lines that share one write index. Init
 * binds the lines and starts each delay at its target; ProcessEffect then reads both staging
 * windows, mixes feedback with the input, filters and soft-clips the result into the write
 * staging, and lets each delay glide toward its target. At the end of a block it hands the new
 * delay and write position back to the lines. The ready flag is set only once both lines are
 * bound, and is cleared whenever they are released.
 */
#include "DelayModule.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "DelayWords.h"
#include "EffectMemory.h"
#include "EffectModule.h"

#include "VXD/modules/filters/LadderMath.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/DelayMemoryPool.h"
#include "VXD/modules/voice/VoiceDsp.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int lineFrames = DelayMemoryPool::longLineFrames;
constexpr int blockFrames = EngineBlock::frames;
// Applied once per block, not per sample, so a tempo change takes on the order of a thousand
// blocks to settle.
constexpr float tempoSmoothing = 0.001f;
constexpr float highestSyncRate = 2000.0f;
constexpr float feedbackScale = 1.6f;
constexpr float feedScale = 0.6f;
/** Where a delay line's own loop stops: one trip round it at the top of the
    feedback knob keeps below unity gain, so no setting rings on for ever. */
constexpr float loopCeiling = 0.98f;
// The glide is 0.005 of the remaining distance per sample. Its limits bound the reading speed: 1 -
// 0.492 = 0.508 samples per sample while a delay grows, 1.96875 while it shrinks.
constexpr float glideRate = 0.005f;
constexpr float slowestGlide = -0.4920635f;
constexpr float fastestGlide = 0.96875f;

DelayState& StateOf (ModuleSlot& instance) noexcept { return static_cast<DelayState&> (instance); }

// Init runs this too, before binding, so an instance initialised again first gives up the lines it
// held.
void ReleaseLines (DelayState& state) noexcept
{
    for (DelayState::Side& side : state.sides)
        side.line.Release();
    state.ready = false;
}

/** The window read linearly at a fractional position. */
float ReadWindow (const float* window, float position) noexcept
{
    // The index stops two short of the window's length so that window[i + 1] stays inside it.
    // Position 3.25 gives window[3] plus a quarter of the step to window[4]; a position past the
    // end gives the last sample.
    const float whole = std::floor (position);
    const int i = std::clamp ((int) whole, 0, DelayMemoryPool::readStagingFrames - 2);
    const float t = std::clamp (position - (float) i, 0.0f, 1.0f);
    return window[i] + (window[i + 1] - window[i]) * t;
}

/** The state-variable filter of a line's input and the soft-clipped value written. */
float FilteredFeed (DelayState::Side& side, float in, float b, float g, float d, float dither) noexcept
{
    // The order matters: low takes the band value of the previous sample, high takes the new low,
    // and band then takes the new high.
    side.low += b * side.band;
    const float high = in - side.low - side.band;
    side.band += b * high;
    // g blends the plain input (0) with the band path (1). d scales the signal into the clip and 2
    // / d scales it out again, so small signals gain 2 whatever d is, while a smaller d clips
    // later.
    return TanhSoftClip (((dither + side.band + 0.5f * in) * g * 0.9f + in * (1.0f - g)) * d) * 2.0f / d;
}
} // namespace

ModuleKindFunctions DelayModule::GetFunctions() noexcept
{
    DelayState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &EffectModule::DispatchVoicePath<&ProcessEffect, true>;
    functions.effect = &EffectModule::DispatchEffect<&ProcessEffect>;
    functions.release = &Release;
    functions.stateSize = (uint32_t) sizeof (DelayState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

float DelayModule::GetTargetDelay (float time, bool synced, float syncValue, float tempo, float sampleRate) noexcept
{
    float delay = time;
    if (synced)
    {
        // syncValue counts as repeats per beat: 2 at 120 BPM is 4 Hz, or 11025 samples at 44100
        // Hz. A rate of zero or less gives the longest delay instead of a division by zero.
        const float rate = std::min (syncValue * tempo / 60.0f, highestSyncRate);
        delay = rate > 0.0f ? sampleRate / rate : longestDelay;
    }
    // Also takes a value that is not a number to the shortest delay.
    return delay >= shortestDelay ? std::min (delay, longestDelay) : shortestDelay;
}

int DelayModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    DelayState& state = StateOf (instance);
    ReleaseLines (state);
    state.Attach (record, voice, kind, &globals);
    // The tempo and the delays start where they stand: the first echo is already in time.
    state.tempo1 = state.tempo2 = EffectMemory::GetTempo (state);
    const ModuleStateWords values = EffectModule::GetValues (state);
    const bool synced = values.GetFloat (DelayWords::midiSync) != 0.0f;
    const float sampleRate = EffectMemory::GetSampleRate (state);
    // The same choice of words as in ProcessEffect, ping-pong overriding the lock; otherwise the
    // right side would start at one delay and at once glide to another.
    const bool sameSides = values.GetInt (DelayWords::lock) != 0 && values.GetFloat (DelayWords::pingPong) == 0.0f;
    const int rightTime = sameSides ? DelayWords::time1 : DelayWords::time2;
    const int rightSync = sameSides ? DelayWords::synced1 : DelayWords::synced2;
    const float times[2] { GetTargetDelay (values.GetFloat (DelayWords::time1), synced, values.GetFloat (DelayWords::synced1),
                                           state.tempo2, sampleRate),
                           GetTargetDelay (values.GetFloat (rightTime), synced, values.GetFloat (rightSync), state.tempo2, sampleRate) };
    for (int s = 0; s < 2; ++s)
    {
        DelayState::Side& side = state.sides[s];
        side.delay = times[s];
        side.readPosition = 0.0f;
        side.low = side.band = side.feedback = 0.0f;
        // No priming: a fresh line reads zeros until its own delay has passed.
        if (! EffectMemory::BindLine (side.line, state, DelayMemoryPool::lineTypeLong, 0))
        {
            ReleaseLines (state);
            return -1;
        }
        *side.line.GetDelay() = (int32_t) side.delay;
    }
    state.dither = 1e-25f;
    state.previousRightFeed = 0.0f;
    state.writeIndex = 0;
    state.ready = true;
    return 0;
}

void DelayModule::Release (ModuleSlot& instance) noexcept
{
    ReleaseLines (StateOf (instance));
}

void DelayModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&, int frameCount) noexcept
{
    DelayState& state = StateOf (instance);
    const EffectOutputPair out = EffectMemory::GetOutputsIfReady (state, state.ready, noOutputs, inputs, frameCount);
    if (out.IsEmpty())
        return;

    using namespace DelayWords;
    const ModuleStateWords values = EffectModule::GetValues (state);
    const float sampleRate = EffectMemory::GetSampleRate (state);
    const bool pingPong = values.GetFloat (DelayWords::pingPong) != 0.0f;
    const bool locked = values.GetInt (lock) != 0 && ! pingPong;
    const bool synced = values.GetFloat (midiSync) != 0.0f;

    // Two smoothers in series, and only the second feeds the delays, so a tempo jump starts
    // gently: from 120 to 130, the first block moves tempo1 to 120.01 and tempo2 to just
    // 120.00001.
    state.tempo1 += (EffectMemory::GetTempo (state) - state.tempo1) * tempoSmoothing;
    state.tempo2 += (state.tempo1 - state.tempo2) * tempoSmoothing;
    const int rightSource = locked ? 0 : 1;
    const float times[2] { values.GetFloat (time1), values.GetFloat (rightSource == 0 ? time1 : time2) };
    const float syncs[2] { values.GetFloat (synced1), values.GetFloat (rightSource == 0 ? synced1 : synced2) };
    const float feedbacks[2] { values.GetFloat (feedback1) * feedbackScale,
                               values.GetFloat (rightSource == 0 ? feedback1 : feedback2) * feedbackScale };
    // Tunes the band filter to 300 Hz; at a rate of 44100 Hz b is about 0.0427.
    const float b = 2.0f * std::sin (VoiceDsp::pi * 300.0f / sampleRate);
    const float d = pingPong ? 0.0375f : 0.25f;
    const float g = values.GetFloat (filterCutoff);
    // One trip round a line's loop per unit of feedback: the feed, the line's
    // input share, the written value's gain of 2, and the band filter's path,
    // whose peak is 1 + 0.35 g (its band gain 1 at 300 Hz, with half the input).
    const float trip = feedScale * (pingPong ? feedScale : 0.5f) * 2.0f * (1.0f + 0.35f * std::clamp (g, 0.0f, 1.0f));
    // Without ping-pong, g = 0 makes the trip 0.6 and the limit about 1.63, so the full knob's 1.6
    // passes; g = 1 makes them 0.81 and about 1.21. Ping-pong at g = 1 allows only about 1.01.
    const float highestFeedback = loopCeiling / trip;

    float target[2], feedback[2], feedbackStep[2];
    for (int s = 0; s < 2; ++s)
    {
        target[s] = GetTargetDelay (times[s], synced, syncs[s], state.tempo2, sampleRate);
        feedback[s] = state.sides[s].feedback;
        const float wanted = std::min (feedbacks[s], highestFeedback);
        // A linear ramp over blockFrames samples avoids a step in the gain. The wanted value is
        // stored as the next block's starting point, which fits a loop that runs blockFrames
        // times.
        feedbackStep[s] = (wanted - feedback[s]) / (float) blockFrames;
        state.sides[s].feedback = wanted;
    }

    const float dither = state.dither;
    DelayState::Side& left = state.sides[0];
    DelayState::Side& right = state.sides[1];
    for (int j = 0; j < frameCount; ++j)
    {
        feedback[0] += feedbackStep[0];
        feedback[1] += feedbackStep[1];
        const float delayedLeft = ReadWindow (left.line.GetReadStaging(), left.readPosition) + dither;
        const float delayedRight = ReadWindow (right.line.GetReadStaging(), right.readPosition) + dither;
        const float leftFeed = (feedback[0] * delayedLeft + (pingPong ? inputs.left[j] + inputs.right[j] : inputs.left[j])) * feedScale;
        const float rightFeed = (feedback[1] * delayedRight + (pingPong ? 0.0f : inputs.right[j])) * feedScale;
        // In ping-pong the sides feed each other. The input enters through leftFeed, which goes
        // into the right line, so the first echo sounds on the right; the right feed then reaches
        // the left line one sample later.
        const float leftIn = pingPong ? feedScale * state.previousRightFeed : 0.5f * leftFeed;
        const float rightIn = pingPong ? feedScale * leftFeed : 0.5f * rightFeed;
        state.previousRightFeed = rightFeed;
        left.line.GetWriteStaging()[j] = FilteredFeed (left, leftIn, b, g, d, dither);
        right.line.GetWriteStaging()[j] = FilteredFeed (right, rightIn, b, g, d, dither);
        out.left[j] = delayedLeft;
        out.right[j] = delayedRight;

        for (int s = 0; s < 2; ++s)
        {
            DelayState::Side& side = state.sides[s];
            // With a delay of 1000 and a target of 900 the glide is 0.5: the read position
            // advances by 1.5 and the delay drops to 999.5. Toward 1100 it would be -0.5, held at
            // about -0.492.
            const float glide = std::clamp (glideRate * (side.delay - target[s]), slowestGlide, fastestGlide);
            side.readPosition += 1.0f + glide;
            side.delay -= glide;
        }
    }

    state.writeIndex = (state.writeIndex + blockFrames) % lineFrames;
    for (DelayState::Side& side : state.sides)
    {
        side.readPosition -= std::floor (side.readPosition);
        side.delay = std::clamp (side.delay, shortestDelay, longestDelay);
        *side.line.GetDelay() = (int32_t) side.delay;
        *side.line.GetWritePosition() = state.writeIndex;
    }
    // The sign flips each block so that the tiny offset does not add up to a constant level in the
    // feedback loop.
    state.dither = -state.dither;
}

} // namespace NORVELL_VEXEL
