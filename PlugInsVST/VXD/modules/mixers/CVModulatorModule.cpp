/*
 * Turns one control signal into a scaled, offset control value per block. GetFunctions hands
 * Process to the dispatcher; Process reads gain and offsets from the state's words, combines them
 * with its two inputs and writes only the first value and the base value of its single port. It
 * stores nothing else in the state, so blocks do not depend on each other here.
 */
#include "CVModulatorModule.h"

#include "CVModulatorWords.h"

#include "VXD/modules/effects/EffectModule.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/voice/VoiceModuleContext.h"

namespace NORVELL_VEXEL
{
namespace
{
/** Within -1 to 1; a broken value is 0. */
float Bounded (float v) noexcept
{
    if (v > 1.0f)
        return 1.0f;
    if (v < -1.0f)
        return -1.0f;
    // Not-a-number fails both comparisons above and is unequal to itself, so it ends here as 0.
    return v == v ? v : 0.0f;
}
} // namespace

ModuleKindFunctions CVModulatorModule::GetFunctions() noexcept
{
    CVModulatorState probe;
    ModuleKindFunctions functions;
    functions.init = &EffectModule::AttachOnly;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (CVModulatorState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

void CVModulatorModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                                 const uint8_t* inputCounts) noexcept
{
    CVModulatorState& state = static_cast<CVModulatorState&> (slot);
    PortBuffer* output = state.ports[0];
    if (! VoiceModuleContext::IsWritable (output))
        return;
    const ModuleStateWords values = VoiceModuleContext::GetBlock (state);
    const float gain = values.GetFloat (CVModulatorWords::gain);
    const float offset = values.GetFloat (CVModulatorWords::dcOffset);

    if (inputCounts == nullptr || connections == nullptr || sources == nullptr)
    {
        output->values[0] = Bounded (offset * gain);
        output->baseValue = 0.5f;
        return;
    }

    float sums[2][4];
    state.SumModulationInputs (connections, sources, inputCounts, 2, sums);
    const bool modulated = inputCounts[amplitudeInput] > 0;
    // An am_offset of 0.5 gives bias 0. Without an amplitude connection bias 0 and depth 1 leave
    // the gain unchanged.
    const float bias = modulated ? values.GetFloat (CVModulatorWords::amOffset) * 2.0f - 1.0f : 0.0f;
    const float depth = modulated ? sums[1][0] : 1.0f;
    output->baseValue = depth * 0.5f * gain;
    // The count is tested first because without a signal connection sources[0] may belong to the
    // amplitude input.
    const float x = inputCounts[signalInput] > 0 && sources[0] != nullptr ? sources[0]->values[0] : 0.0f;
    // With gain 0.5, dc_offset 0.75, signal 0.4 and no modulation this is 0.2 + 0.5 = 0.7.
    output->values[0] = Bounded ((bias + depth) * gain * x + (offset - 0.5f) * 2.0f);
}

} // namespace NORVELL_VEXEL
