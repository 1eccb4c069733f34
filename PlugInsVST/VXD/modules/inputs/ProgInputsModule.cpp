/*
 * Puts a program's inputs into their no-signal state when the instance starts. Init attaches the
 * slot, then resets the pressure arrays that the voices share through the globals, and last the
 * instance's own outputs, held values and counters. The mark is -0.5 and not 0, so a value of 0
 * stays distinct from no signal.
 */
#include "ProgInputsModule.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/effects/EffectModule.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
ModuleKindFunctions ProgInputsModule::GetFunctions() noexcept
{
    ProgInputsState probe;
    ModuleKindFunctions functions;
    functions.init = &ProgInputsModule::Init;
    functions.stateSize = (uint32_t) sizeof (ProgInputsState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int ProgInputsModule::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    ProgInputsState& state = static_cast<ProgInputsState&> (instance);
    state.Attach (record, voice, kind, &globals);

    // The limit keeps the loop within voiceCount entries of the pressure arrays; a count of 0 or
    // less leaves them untouched.
    const int voices = std::clamp (globals.registeredVoiceCount, 0, KernelGlobals::voiceCount);
    for (int v = 0; v < voices; ++v)
    {
        if (globals.currentPressure != nullptr)
            globals.currentPressure[v] = noSignal;
        if (globals.targetPressure != nullptr)
            globals.targetPressure[v] = noSignal;
    }
    for (int port = 0; port < state.outputCount; ++port)
        if (float* out = EffectModule::GetWritableOutput (state, port))
            out[0] = noSignal;
    for (float& value : state.heldValues)
        value = noSignal;
    state.counters[0] = 0;
    state.counters[1] = 0;
    return 0;
}

} // namespace NORVELL_VEXEL
