/*
 * Passes audio through, changed at most by a level for each side. ProcessEffect scales an input
 * pair into the two outputs, while ProcessVoice copies whole blocks and applies no level. The
 * state adds just the port table, so no signal carries over from one block to the next.
 */
#include "BypassModule.h"

#include "EffectModule.h"

#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include <cstring>

namespace NORVELL_VEXEL
{
ModuleKindFunctions BypassModule::GetFunctions() noexcept
{
    BypassState probe;
    ModuleKindFunctions functions;
    functions.init = &EffectModule::AttachOnly;
    functions.voice = &BypassModule::ProcessVoice;
    functions.effect = &EffectModule::DispatchEffect<&BypassModule::ProcessEffect>;
    functions.stateSize = (uint32_t) sizeof (BypassState);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

void BypassModule::ProcessEffect (ModuleSlot& instance, const EffectInputPair& inputs, const EffectLevels& levels,
                                  int frameCount) noexcept
{
    const EffectOutputPair out = EffectModule::GetOutputsOrRaise (instance, noOutputs);
    if (out.IsEmpty())
        return;
    for (int i = 0; i < frameCount; ++i)
    {
        out.left[i] = inputs.left[i] * levels.left;
        out.right[i] = inputs.right[i] * levels.right;
    }
}

void BypassModule::ProcessVoice (ModuleSlot& instance, const ModuleConnectionEntry*, PortBuffer* const* sources,
                                 const uint8_t* inputCounts) noexcept
{
    // Tested first because the right input's start is read from inputCounts below.
    if (inputCounts == nullptr || sources == nullptr)
        return;
    // The right input's connections follow the left input's.
    const int first[2] = { 0, inputCounts[0] };
    // The sources form one flat list: with counts of 2 and 1, the left input owns entries 0 and 1
    // and the right input starts at entry 2. The count is checked before the list is read, since
    // an unconnected input has no entry. A source that already is the output buffer is skipped, as
    // memcpy must not be given overlapping memory.
    for (int port = 0; port < 2; ++port)
    {
        float* out = EffectModule::GetWritableOutput (instance, port);
        const PortBuffer* source = inputCounts[port] > 0 ? sources[first[port]] : nullptr;
        if (out != nullptr && source != nullptr && out != source->values)
            std::memcpy (out, source->values, PortBuffer::blockFrames * sizeof (float));
    }
}

} // namespace NORVELL_VEXEL
