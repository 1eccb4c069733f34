#include "BeatRepeaterModule.h"

#include "EffectModule.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"

#include <cstring>

namespace NORVELL_VEXEL
{
ModuleKindFunctions BeatRepeaterModule::GetFunctions() noexcept
{
    BeatRepeaterState probe;
    ModuleKindFunctions functions;
    functions.init = &BeatRepeaterModule::Init;
    functions.effect = &EffectModule::DispatchEffect<&BeatRepeaterModule::ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (BeatRepeaterState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int BeatRepeaterModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    instance.Attach (record, voice, kind, &globals);
    return 0;
}

void BeatRepeaterModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels&,
                                        int frameCount) noexcept
{
    const float* in[2] = { inputs.left, inputs.right };
    for (int port = 0; port < 2; ++port)
        if (float* out = EffectModule::GetWritableOutput (instance, port); out != nullptr && out != in[port])
            std::memmove (out, in[port], (size_t) frameCount * sizeof (float));
}

} // namespace NORVELL_VEXEL
