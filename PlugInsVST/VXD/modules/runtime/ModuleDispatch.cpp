/*
 * Forwards calls on a module instance to the functions registered for its kind code. Init takes
 * kind and globals from its caller, because a slot only gets its globals when the kind's own init
 * attaches it; the other entries read both from the slot. Missing globals, a missing table, an
 * unregistered kind or a null function pointer turns the forwarded call into a no-op or a neutral
 * result. Release does more than forward: it also empties the output ports and resets the slot
 * word.
 */
#include "ModuleDispatch.h"

#include "KernelGlobals.h"
#include "ModuleCatalogue.h"
#include "ModuleDispatchTable.h"
#include "ModuleSlot.h"
#include "PortBuffer.h"
#include "PortBufferPool.h"

namespace NORVELL_VEXEL
{
namespace
{
// Find does the range check on the kind code, so only the two pointers are tested here.
const ModuleKindFunctions* FunctionsOf (const KernelGlobals* globals, int kind) noexcept
{
    return globals != nullptr && globals->dispatch != nullptr ? globals->dispatch->Find (kind) : nullptr;
}
} // namespace

int ModuleDispatch::Init (ModuleSlot& instance, int kind, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    const ModuleKindFunctions* functions = FunctionsOf (&globals, kind);
    // A successful init also returns 0, so the result alone does not tell a skipped kind from an
    // initialised one.
    if (functions == nullptr || functions->init == nullptr)
        return 0;
    return functions->init (instance, record, voice, globals);
}

void ModuleDispatch::ProcessVoice (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                   PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    const ModuleKindFunctions* functions = FunctionsOf (instance.globals, instance.GetKind());
    if (functions != nullptr && functions->voice != nullptr)
        functions->voice (instance, firstConnection, sources, inputCounts);
}

void ModuleDispatch::ProcessEffect (ModuleSlot& instance, PortBuffer* const* inputs, int frameCount) noexcept
{
    const ModuleKindFunctions* functions = FunctionsOf (instance.globals, instance.GetKind());
    if (functions != nullptr && functions->effect != nullptr)
        functions->effect (instance, inputs, frameCount);
}

void ModuleDispatch::Release (ModuleSlot& instance) noexcept
{
    // Kind and globals are read before the hook runs, so the port loop and the final slot word do
    // not depend on what the hook leaves in the slot.
    const int kind = instance.GetKind();
    KernelGlobals* globals = instance.globals;
    if (const ModuleKindFunctions* functions = FunctionsOf (globals, kind); functions != nullptr && functions->release != nullptr)
        functions->release (instance);

    const ModuleCatalogue* catalogue = globals != nullptr ? globals->catalogue : nullptr;
    for (int port = 0; port < instance.outputCount; ++port)
    {
        // This is a reference into the table, so the assignment below replaces the port's own
        // pointer and no port keeps a buffer that has gone back to the pool.
        PortBuffer*& buffer = instance.outputTable[port];
        if (globals != nullptr && globals->portPool != nullptr)
            globals->portPool->Release (buffer);
        // Without a catalogue each port counts as Audio and ends up null. With one, a port of kind
        // 3 gets the silent control buffer and a port of kind 5 gets null.
        const int portKind = catalogue != nullptr ? catalogue->GetOutputPortKind (kind, port) : ModuleSlot::audioPortKind;
        buffer = portKind == ModuleSlot::audioPortKind || portKind == ModuleSlot::syncPortKind ? nullptr : SilentControlBuffer();
    }
    instance.flags = 0;
    // Mode byte, voice, attached bit and gate bits go in one step: kind 8 leaves 8 << 16 =
    // 0x80000. The port table and its size stay, so GetOutput still works afterwards.
    instance.slotWord = ((uint32_t) kind & ModuleSlot::kindMask) << ModuleSlot::kindShift;
}

void ModuleDispatch::SetNote (ModuleSlot& instance, int note, int velocity, bool withVelocity) noexcept
{
    const ModuleKindFunctions* functions = FunctionsOf (instance.globals, instance.GetKind());
    if (functions != nullptr && functions->setNote != nullptr)
        functions->setNote (instance, note, velocity, withVelocity);
}

void ModuleDispatch::SetRangedOutputs (ModuleSlot& instance, int note, float value) noexcept
{
    const ModuleKindFunctions* functions = FunctionsOf (instance.globals, instance.GetKind());
    if (functions != nullptr && functions->setRangedOutputs != nullptr)
        functions->setRangedOutputs (instance, note, value);
}

bool ModuleDispatch::IsRunning (const ModuleSlot& instance) noexcept
{
    const ModuleKindFunctions* functions = FunctionsOf (instance.globals, instance.GetKind());
    return functions != nullptr && functions->isRunning != nullptr && functions->isRunning (instance);
}

ModuleKindFunctions::LaneWork ModuleDispatch::GetLaneWork (const ModuleSlot& instance) noexcept
{
    const ModuleKindFunctions* functions = FunctionsOf (instance.globals, instance.GetKind());
    return functions != nullptr ? functions->laneWork : ModuleKindFunctions::LaneWork::none;
}

} // namespace NORVELL_VEXEL
