#include "EffectModule.h"

#include "EffectSlot.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"

#include <cstring>

namespace NORVELL_VEXEL
{
ModuleStateWords EffectModule::GetValues (const ModuleSlot& instance) noexcept
{
    if (instance.record == nullptr)
        return {};
    const ModuleStateWords own (*instance.record);
    // The Effect container hands its own record to the effect it holds.
    if (instance.record->kind == EffectSlot::effectKind && instance.GetKind() != EffectSlot::effectKind)
        return own.Nested (nestedStateWord);
    return own;
}

EffectInputPair EffectModule::InputsOf (PortBuffer* const* inputs) noexcept
{
    EffectInputPair pair;
    if (inputs != nullptr)
    {
        if (inputs[0] != nullptr)
            pair.left = inputs[0]->values;
        if (inputs[1] != nullptr)
            pair.right = inputs[1]->values;
    }
    return pair;
}

void EffectModule::ProcessVoicePath (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                                     PortBuffer* const* sources, const uint8_t* inputCounts,
                                     EffectProcessFunction process, bool withLevels) noexcept
{
    if (inputCounts == nullptr || process == nullptr)
    {
        for (int port = 0; port < 2; ++port)
            if (float* out = GetWritableOutput (instance, port))
                std::memset (out, 0, blockFrames * sizeof (float));
        return;
    }

    EffectInputPair pair;
    EffectLevels levels { 0.0f, 0.0f };
    // The right input's connections follow the left input's.
    const int first[2] = { 0, inputCounts[0] };
    for (int channel = 0; channel < 2; ++channel)
    {
        const int index = first[channel];
        if (inputCounts[channel] == 0 || sources == nullptr || sources[index] == nullptr)
            continue;
        const float level = firstConnection != nullptr ? (float) firstConnection[index].amount * amountScale : 0.0f;
        (channel == 0 ? pair.left : pair.right) = sources[index]->values;
        (channel == 0 ? levels.left : levels.right) = level;
    }
    process (instance, pair, withLevels ? levels : EffectLevels(), blockFrames);
}

int EffectModule::AttachOnly (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    instance.Attach (record, voice, instance.GetKind(), &globals);
    return 0;
}

float* EffectModule::GetWritableOutput (const ModuleSlot& instance, int port) noexcept
{
    PortBuffer* buffer = instance.GetOutput (port);
    return buffer != nullptr && ! IsSilentBuffer (buffer) ? buffer->values : nullptr;
}

void EffectModule::RaiseFatal (const ModuleSlot& instance, FatalErrorCodes codes) noexcept
{
    if (instance.globals != nullptr && instance.globals->fatalError != nullptr)
        instance.globals->fatalError->Raise (codes);
}

} // namespace NORVELL_VEXEL
