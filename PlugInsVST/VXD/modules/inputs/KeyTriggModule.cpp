/*
 * Supplies the kernel functions of a trigger source: Init ties the slot to its record and voice,
 * the voice function does nothing, and Release writes 0 to the output.
 */
#include "KeyTriggModule.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/effects/EffectModule.h"
#include "VXD/modules/handlers/ModuleStateWords.h"

namespace NORVELL_VEXEL
{
ModuleKindFunctions KeyTriggModule::GetFunctions() noexcept
{
    KeyTriggState probe;
    ModuleKindFunctions functions;
    functions.init = &KeyTriggModule::Init;
    functions.voice = &EffectModule::NoOpModuleProcess;
    functions.release = &KeyTriggModule::Release;
    functions.stateSize = (uint32_t) sizeof (KeyTriggState);
    // The offset is measured on a real object, as offsetof is only conditionally supported for a
    // type that adds data to a base with data.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int KeyTriggModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    KeyTriggState& state = static_cast<KeyTriggState&> (instance);
    state.Attach (record, voice, kind, &globals);
    // A record whose DSP block holds no whole word also gives 0, because GetBits reads 0 outside
    // the block.
    state.firstValue = record != nullptr ? ModuleStateWords (*record).GetBits (ModuleStateWords::firstWord) : 0;
    return 0;
}

void KeyTriggModule::Release (ModuleSlot& instance) noexcept
{
    if (float* out = EffectModule::GetWritableOutput (instance, 0))
        out[0] = 0.0f;
}

} // namespace NORVELL_VEXEL
