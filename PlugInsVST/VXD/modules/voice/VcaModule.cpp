/*
 * Plays one amplifier for one block of a voice: it takes the DC out of the audio input, applies a
 * gliding gain and a pan ramp, and adds the result into up to two output buffers. Prepare turns
 * connections and parameters into a VcaBlockJob, VcaGlideLanes::Run fills in the job's gains and
 * dc, and Mix makes the samples. The steps must run in that order, the last two only after Prepare
 * returned true. VcaState carries the smoothed values from block to block, while a job serves a
 * single block.
 */
#include "VcaModule.h"

#include "VcaGlideLanes.h"
#include "VcaWords.h"
#include "VoiceDsp.h"
#include "VoiceModuleContext.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
VcaState& StateOf (ModuleSlot& slot) noexcept { return static_cast<VcaState&> (slot); }

// The value both pan curves in Prepare give at the centre: 1 - 0.5 * 0.5.
constexpr float initialPanGain = 0.75f;
constexpr float silentGain = 1e-10f;
/** From here up x + 1e-25 - 1e-25 is x (half a step of 2^-59 is above 1e-25); with room to spare. */
constexpr float guardFreeGain = 1e-17f;

/** The fade of a block after gate-off: (1 + cos (pi j / 32)) / 2. */
const float* FadeOutCurve() noexcept
{
    static const auto curve = []
    {
        std::array<float, VoiceDsp::blockFrames> values {};
        // Falls from 1 at j = 0 through 0.5 at j = 16 to about 0.0024 at j = 31.
        for (int j = 0; j < VoiceDsp::blockFrames; ++j)
            values[(size_t) j] = (1.0f + std::cos (VoiceDsp::pi * (float) j / 32.0f)) * 0.5f;
        return values;
    }();
    return curve.data();
}

} // namespace

ModuleKindFunctions VcaModule::GetFunctions() noexcept
{
    // The port offset is measured on a real object, because offsetof is only guaranteed for
    // standard-layout types and VcaState adds members to those of its base.
    VcaState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (VcaState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    functions.laneWork = ModuleKindFunctions::LaneWork::amplifier;
    return functions;
}

int VcaModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    VcaState& state = StateOf (slot);
    state.Attach (record, voice, ModuleKinds::vca, &globals);
    state.noise = VoiceModuleContext::GetNoiseSeed (&globals);
    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    // With the flag set, the DC blocker's state, the pan gains and the output gain carry on from
    // the slot's earlier use. The gain, the level and firstBlock below start afresh either way.
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        state.smoothedGain = 0.0f;
        state.leftGain = initialPanGain;
        state.rightGain = initialPanGain;
        // Applied once per frame, this decays to a quarter in sampleRate / 64 frames: at 48000 Hz
        // that is 750 frames and a coefficient of about 0.99815.
        state.dcCoefficient = std::pow (4.0f, -64.0f / globals.sampleRate);
        state.dcComplement = 1.0f - state.dcCoefficient;
        state.dcState = 0.0f;
        state.smoothedOutputGain = block.GetFloat (VcaWords::outputGain);
    }
    state.smoothedGain = 0.0f;
    state.smoothedLevel = block.GetFloat (VcaWords::level);
    // Makes the next successful Prepare jump to its target gain and pan instead of gliding there
    // from the values set here.
    state.firstBlock = 1;
    return 0;
}

void VcaModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept
{
    VcaBlockJob job;
    if (! Prepare (slot, connections, sources, inputCounts, job))
        return;
    VcaBlockJob* const jobs[1] = { &job };
    VcaGlideLanes::Run (jobs, 1);
    Mix (job);
}

// Moves the level, pan and output gain on by one block, so call it once per amplifier and block; a
// second call would smooth twice.
bool VcaModule::Prepare (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts, VcaBlockJob& job) noexcept
{
    VcaState& state = StateOf (slot);
    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    // The null tests come first because the later ones index the arrays. Leaving here changes no
    // state, so firstBlock stays pending and the smoothing resumes where it stopped.
    if (inputCounts == nullptr || connections == nullptr || sources == nullptr || block.GetInt (VcaWords::enable) == 0
        || inputCounts[audioInput] == 0 || connections[0].amount == 0 || sources[0] == nullptr)
        return false;

    const int audioCount = inputCounts[audioInput];
    const PortBuffer& audio = *sources[0];
    const float amount = (float) connections[0].amount * VoiceDsp::amountScale;

    float sums[3][4];
    // Connections lie input after input, so the modulation entries start behind all the audio
    // ones, though only the first audio source is heard. Row 0 is then the amplitude input, row 1
    // level and row 2 pan.
    state.SumModulationInputs (connections + audioCount, sources + audioCount, inputCounts + 1, 3, sums);
    const float amplitude = inputCounts[amplitudeInput] > 0 ? sums[0][0] : 1.0f;
    const float levelModulation = sums[1][0];
    const float panModulation = sums[2][0];

    const float level = block.GetFloat (VcaWords::level);
    // Closes a fifth of the distance per block: from 0 towards 1 it gives 0.2, 0.36, 0.488.
    state.smoothedLevel = VoiceDsp::Guard (state.smoothedLevel + (level - state.smoothedLevel) * 0.2f);
    // A level modulation of 0.25 doubles the gain, and -0.25 brings it to zero.
    const float targetGain = (levelModulation * 4.0f + 1.0f) * amplitude * state.smoothedLevel;
    if (state.firstBlock != 0)
        state.smoothedGain = targetGain;
    if (state.smoothedGain <= silentGain)
        state.smoothedGain = 0.0f;

    // The clamp keeps pan on the rising part of both parabolas; beyond 0.5 the right gain would
    // fall again. Pan -0.5 gives left 1 and right 0, pan 0 gives 0.75 each.
    const float pan = std::clamp (panModulation * 2.0f + block.GetFloat (VcaWords::pan), -0.5f, 0.5f);
    const float rightGain = 1.0f - (pan - 0.5f) * (pan - 0.5f);
    const float leftGain = 1.0f - (pan + 0.5f) * (pan + 0.5f);
    if (state.firstBlock != 0)
    {
        state.leftGain = leftGain;
        state.rightGain = rightGain;
    }
    state.smoothedOutputGain += (block.GetFloat (VcaWords::outputGain) - state.smoothedOutputGain) * 0.25f;

    job.state = &state;
    job.outputGain = state.smoothedOutputGain;
    job.fadeOut = state.GetModeByte() == fadeOutMode;
    job.left = VoiceModuleContext::IsWritable (state.ports[0]) ? state.ports[0]->values : nullptr;
    job.right = VoiceModuleContext::IsWritable (state.ports[1]) ? state.ports[1]->values : nullptr;
    // The ramps start where the last block's ended, so these copies must be taken before the state
    // receives the new gains.
    job.leftFrom = state.leftGain;
    job.leftTo = leftGain;
    job.rightFrom = state.rightGain;
    job.rightTo = rightGain;
    state.leftGain = leftGain;
    state.rightGain = rightGain;
    state.firstBlock = 0;

    // A source that is not audio holds one value per eight frames: frames 0 to 7 read values[0],
    // frames 24 to 31 values[3].
    if (audio.IsAudio())
        for (int j = 0; j < VoiceDsp::blockFrames; ++j)
            job.x[j] = audio.values[j] * amount;
    else
        for (int j = 0; j < VoiceDsp::blockFrames; ++j)
            job.x[j] = audio.values[j >> 3] * amount;

    // The glide moves from the gain towards the target without passing it, so
    // when both lie at or above guardFreeGain every value of the block does,
    // and there the guard gives back what it was given (1e-25 is under half a
    // step of the value): the glide then runs without it.
    job.startGain = state.smoothedGain;
    job.targetGain = targetGain;
    // Being a negated test, it also picks the guarded glide when either gain is NaN.
    job.guarded = ! (state.smoothedGain >= guardFreeGain && targetGain >= guardFreeGain);
    job.dcCoefficient = state.dcCoefficient;
    job.dcComplement = state.dcComplement;
    job.dcStart = state.dcState;
    return true;
}

void VcaModule::Mix (const VcaBlockJob& job) noexcept
{
    alignas (16) float y[VoiceDsp::blockFrames];
    for (int j = 0; j < VoiceDsp::blockFrames; ++j)
        y[j] = VoiceDsp::Guard ((job.x[j] - job.dc[j]) * job.gains[j] * 0.5f);
    if (job.fadeOut)
    {
        const float* fade = FadeOutCurve();
        for (int j = 0; j < VoiceDsp::blockFrames; ++j)
            y[j] *= fade[j];
    }

    const float outputGain = job.outputGain;
    const auto mixInto = [&y, outputGain] (float* out, float from, float to) noexcept {
        for (int j = 0; j < VoiceDsp::blockFrames; ++j)
        {
            // The ramp stops one step short of its end, which the next block's first frame
            // supplies. From 0.75 to 1, frame 16 has 0.875 and frame 31 about 0.992.
            const float ramp = (float) j / 32.0f;
            out[j] += (from + (to - from) * ramp) * y[j] * outputGain;
        }
    };
    if (job.left != nullptr)
        mixInto (job.left, job.leftFrom, job.leftTo);
    if (job.right != nullptr)
        mixInto (job.right, job.rightFrom, job.rightTo);
}

} // namespace NORVELL_VEXEL
