#include "VcaModule.h"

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

constexpr float initialPanGain = 0.75f;
constexpr float silentGain = 1e-10f;

/** The fade of a block after gate-off: (1 + cos (pi j / 32)) / 2. */
const float* FadeOutCurve() noexcept
{
    static const auto curve = []
    {
        std::array<float, VoiceDsp::blockFrames> values {};
        for (int j = 0; j < VoiceDsp::blockFrames; ++j)
            values[(size_t) j] = (1.0f + std::cos (VoiceDsp::pi * (float) j / 32.0f)) * 0.5f;
        return values;
    }();
    return curve.data();
}

float InputSample (const PortBuffer& source, int frame) noexcept
{
    // An audio source gives one value per frame, a control source one per 8 frames.
    return source.IsAudio() ? source.values[frame] : source.values[frame >> 3];
}
} // namespace

ModuleKindFunctions VcaModule::GetFunctions() noexcept
{
    VcaState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (VcaState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int VcaModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    VcaState& state = StateOf (slot);
    state.Attach (record, voice, ModuleKinds::vca, &globals);
    state.noise = VoiceModuleContext::GetClockSeed (&globals);
    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        state.smoothedGain = 0.0f;
        state.leftGain = initialPanGain;
        state.rightGain = initialPanGain;
        state.dcCoefficient = std::pow (4.0f, -64.0f / globals.sampleRate);
        state.dcComplement = 1.0f - state.dcCoefficient;
        state.dcState = 0.0f;
        state.smoothedOutputGain = block.GetFloat (VcaWords::outputGain);
    }
    state.smoothedGain = 0.0f;
    state.smoothedLevel = block.GetFloat (VcaWords::level);
    state.firstBlock = 1;
    return 0;
}

void VcaModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept
{
    VcaState& state = StateOf (slot);
    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    if (inputCounts == nullptr || connections == nullptr || sources == nullptr || block.GetInt (VcaWords::enable) == 0
        || inputCounts[audioInput] == 0 || connections[0].amount == 0 || sources[0] == nullptr)
        return;

    const int audioCount = inputCounts[audioInput];
    const PortBuffer& audio = *sources[0];
    const float amount = (float) connections[0].amount * VoiceDsp::amountScale;

    float sums[3][4];
    state.SumModulationInputs (connections + audioCount, sources + audioCount, inputCounts + 1, 3, sums);
    const float amplitude = inputCounts[amplitudeInput] > 0 ? sums[0][0] : 1.0f;
    const float levelModulation = sums[1][0];
    const float panModulation = sums[2][0];

    const float level = block.GetFloat (VcaWords::level);
    state.smoothedLevel = VoiceDsp::Guard (state.smoothedLevel + (level - state.smoothedLevel) * 0.2f);
    const float targetGain = (levelModulation * 4.0f + 1.0f) * amplitude * state.smoothedLevel;
    if (state.firstBlock != 0)
        state.smoothedGain = targetGain;
    if (state.smoothedGain <= silentGain)
        state.smoothedGain = 0.0f;

    const float pan = std::clamp (panModulation * 2.0f + block.GetFloat (VcaWords::pan), -0.5f, 0.5f);
    const float rightGain = 1.0f - (pan - 0.5f) * (pan - 0.5f);
    const float leftGain = 1.0f - (pan + 0.5f) * (pan + 0.5f);
    if (state.firstBlock != 0)
    {
        state.leftGain = leftGain;
        state.rightGain = rightGain;
    }
    state.smoothedOutputGain += (block.GetFloat (VcaWords::outputGain) - state.smoothedOutputGain) * 0.25f;
    const float outputGain = state.smoothedOutputGain;

    const bool fadeOut = state.GetModeByte() == fadeOutMode;
    const float* fade = FadeOutCurve();
    PortBuffer* left = VoiceModuleContext::IsWritable (state.ports[0]) ? state.ports[0] : nullptr;
    PortBuffer* right = VoiceModuleContext::IsWritable (state.ports[1]) ? state.ports[1] : nullptr;
    const float a = state.dcCoefficient;
    const float complement = state.dcComplement;
    for (int j = 0; j < VoiceDsp::blockFrames; ++j)
    {
        const float x = InputSample (audio, j) * amount;
        state.smoothedGain = VoiceDsp::Guard (state.smoothedGain + (targetGain - state.smoothedGain) * 0.01f);
        state.dcState = state.dcState * a + x * complement;
        float y = VoiceDsp::Guard ((x - state.dcState) * state.smoothedGain * 0.5f);
        if (fadeOut)
            y *= fade[j];
        const float ramp = (float) j / 32.0f;
        if (left != nullptr)
            left->values[j] += (state.leftGain + (leftGain - state.leftGain) * ramp) * y * outputGain;
        if (right != nullptr)
            right->values[j] += (state.rightGain + (rightGain - state.rightGain) * ramp) * y * outputGain;
    }
    state.leftGain = leftGain;
    state.rightGain = rightGain;
    state.firstBlock = 0;
}

} // namespace NORVELL_VEXEL
