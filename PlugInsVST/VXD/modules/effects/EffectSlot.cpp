#include "EffectSlot.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/SilenceScan.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
EffectContainer& ContainerOf (ModuleSlot& instance) noexcept { return static_cast<EffectContainer&> (instance); }

void ForwardVoice (ModuleSlot& instance, const ModuleConnectionEntry* firstConnection,
                   PortBuffer* const* sources, const uint8_t* inputCounts) noexcept
{
    if (ModuleSlot* nested = ContainerOf (instance).nested)
        ModuleProcessVoice (*nested, firstConnection, sources, inputCounts);
}

int RecordByte (ModuleInstance* record, int offset, int fallback) noexcept
{
    const uint8_t* byte = record != nullptr ? record->GetDspBytes ((size_t) offset, 1) : nullptr;
    return byte != nullptr ? *byte : fallback;
}

float RecordMix (ModuleInstance* record) noexcept
{
    const uint8_t* bytes = record != nullptr ? record->GetDspBytes (EffectSlot::mixOffset, sizeof (float)) : nullptr;
    float mix = 0.0f;
    if (bytes != nullptr)
        std::memcpy (&mix, bytes, sizeof (mix));
    return mix;
}

/** FNV-1a over the record's value block. */
uint32_t DigestOf (ModuleInstance* record) noexcept
{
    uint32_t digest = 2166136261u;
    const uint8_t* bytes = record != nullptr ? record->GetDspBytes (0, record->dspCapacity) : nullptr;
    for (uint32_t i = 0; bytes != nullptr && i < record->dspCapacity; ++i)
        digest = (digest ^ bytes[i]) * 16777619u;
    return digest;
}

bool CanProcess (const EffectContainer& container) noexcept
{
    if (container.nested == nullptr || container.globals == nullptr || container.globals->dispatch == nullptr)
        return false;
    const ModuleKindFunctions* functions = container.globals->dispatch->Find (container.nestedKind);
    return functions != nullptr && functions->effect != nullptr;
}

/** Whether the slot plays its effect this block: not bypassed, and holding one. */
bool PlaysEffect (const EffectContainer& container) noexcept
{
    return RecordByte (container.record, EffectSlot::bypassByte, 1) == 0 && CanProcess (container);
}

void Raise (KernelGlobals& globals, FatalErrorCodes codes) noexcept
{
    if (globals.fatalError != nullptr)
        globals.fatalError->Raise (codes);
}
} // namespace

bool EffectSlot::Register (ModuleDispatchTable& table, const ModuleCatalogue* catalogue)
{
    EffectContainer probe;
    ModuleKindFunctions functions;
    functions.init = &EffectSlot::Init;
    functions.voice = &ForwardVoice;
    functions.release = &EffectSlot::Release;
    functions.stateSize = (uint32_t) sizeof (EffectContainer);
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return table.Register (effectKind, functions, catalogue);
}

int EffectSlot::Init (ModuleSlot& instance, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    EffectContainer& container = ContainerOf (instance);
    container.Attach (record, voice, effectKind, &globals);
    Release (container);
    // Set up or loaded, the slot sounds as its values say from its first block;
    // where it was sounding, that block takes over from what it left.
    container.smoothedMix = RecordMix (record);
    container.playsEffect = false;
    container.heardSound = false;
    container.crossfade.Prepare (globals.sampleRate);
    container.crossfade.Arrive();

    const int nestedKind = RecordByte (record, nestedKindByte, -1);
    if (nestedKind < 0)
        return 0;

    const int stateClass = globals.catalogue != nullptr ? globals.catalogue->GetModuleStateClass (nestedKind) : -1;
    if (stateClass < 0 || stateClass >= ModuleStatePools::classCount)
    {
        Raise (globals, EngineFatalCode::effectClassOutOfRange);
        return -1;
    }
    // The kind comes from a record: a kind this kernel runs without an effect process
    // (a voice module, another container) must not be initialised in the slot, which
    // stays empty. A kind with no functions here at all is kept and passes through.
    const ModuleKindFunctions* functions = globals.dispatch != nullptr ? globals.dispatch->Find (nestedKind) : nullptr;
    if (functions != nullptr && functions->effect == nullptr)
        return 0;
    ModuleSlot* nested = globals.statePools != nullptr ? globals.statePools->Allocate (stateClass, nestedKind) : nullptr;
    if (nested == nullptr)
    {
        Raise (globals, EngineFatalCode::noStateForEffect);
        return -1;
    }

    container.nested = nested;
    container.nestedKind = nestedKind;
    nested->flags &= ~ModuleSlot::keepStateFlag;
    nested->SetOutput (0, container.ports[0]);
    nested->SetOutput (1, container.ports[1]);
    // An effect refused its memory leaves the slot empty: the slot passes its input through.
    if (ModuleInit (*nested, nestedKind, record, voice, globals) < 0)
    {
        Release (container);
        return 0;
    }
    // Bound again: a kind may widen its port table in its Init (the plate,
    // listed with one output, is stereo).
    nested->SetOutput (0, container.ports[0]);
    nested->SetOutput (1, container.ports[1]);
    container.playsEffect = PlaysEffect (container);
    container.setUpValues = DigestOf (record);
    return 0;
}

void EffectSlot::Renew (ModuleSlot& instance) noexcept
{
    EffectContainer& container = ContainerOf (instance);
    ModuleSlot* nested = container.nested;
    if (nested == nullptr || container.globals == nullptr)
        return;
    // The outputs are the container's buffers: they must not go back to the pool.
    nested->SetOutput (0, SilentAudioBuffer());
    nested->SetOutput (1, SilentAudioBuffer());
    ModuleRelease (*nested);
    nested->SetOutput (0, container.ports[0]);
    nested->SetOutput (1, container.ports[1]);
    if (ModuleInit (*nested, container.nestedKind, container.record, container.GetVoice(), *container.globals) < 0)
    {
        Release (container);
        return;
    }
    nested->SetOutput (0, container.ports[0]);
    nested->SetOutput (1, container.ports[1]);
    container.setUpValues = DigestOf (container.record);
}

void EffectSlot::Release (ModuleSlot& instance) noexcept
{
    EffectContainer& container = ContainerOf (instance);
    if (ModuleSlot* nested = container.nested)
    {
        // The nested outputs are the container's buffers: they must not go back to the pool with it.
        nested->SetOutput (0, SilentAudioBuffer());
        nested->SetOutput (1, SilentAudioBuffer());
        ModuleRelease (*nested);
        if (container.globals != nullptr && container.globals->statePools != nullptr)
            container.globals->statePools->ReleaseModule (nested);
    }
    container.nested = nullptr;
    container.nestedKind = -1;
    // What comes next takes over from the output the slot left.
    container.playsEffect = false;
    container.crossfade.Arrive();
}

void EffectSlot::BindOutputs (ModuleSlot& instance, PortBuffer* left, PortBuffer* right) noexcept
{
    EffectContainer& container = ContainerOf (instance);
    container.ports[0] = left;
    container.ports[1] = right;
    if (container.nested != nullptr)
    {
        container.nested->SetOutput (0, left);
        container.nested->SetOutput (1, right);
    }
}

void EffectSlot::Process (ModuleSlot& instance, PortBuffer* const* inputs, PortBuffer* const* outputs, int frameCount) noexcept
{
    EffectContainer& container = ContainerOf (instance);
    if (outputs != nullptr)
        BindOutputs (container, outputs[0], outputs[1]);

    PortBuffer* out[2] = { container.ports[0], container.ports[1] };
    PortBuffer* in[2] = { inputs != nullptr && inputs[0] != nullptr ? inputs[0] : SilentAudioBuffer(),
                          inputs != nullptr && inputs[1] != nullptr ? inputs[1] : SilentAudioBuffer() };
    const int frames = std::clamp (frameCount, 0, PortBuffer::blockFrames);

    for (PortBuffer* buffer : out)
        if (buffer == nullptr || IsSilentBuffer (buffer))
            return;  // nowhere to write

    EffectSlotCrossfade& fade = container.crossfade;
    const bool plays = PlaysEffect (container);
    if (plays != container.playsEffect)
    {
        fade.Cross (container.playsEffect);
        container.playsEffect = plays;
    }
    // A kind just placed takes over from the output the slot left, which its
    // buffers still hold (a buffer that is also the input holds no such thing).
    const bool arrived = fade.TakeArrival();
    float previous[2] {};
    bool sounding = false;
    for (int channel = 0; arrived && channel < 2; ++channel)
        if (out[channel] != in[channel])
        {
            previous[channel] = out[channel]->values[PortBuffer::blockFrames - 1];
            sounding = sounding || ! SilenceScan::IsSilent (out[channel]->values, PortBuffer::blockFrames);
        }
    if (arrived && sounding && plays && container.nestedKind != ModuleKinds::bypass)
        fade.BeginWetEntry();

    // Silence into a slot that has heard nothing since its set-up: silence out,
    // the effect left as its Init made it (its modulators and generators do not
    // run on), so what follows does not depend on how long the slot waited.
    const bool silentIn = SilenceScan::IsSilent (in[0]->values, PortBuffer::blockFrames)
                       && SilenceScan::IsSilent (in[1]->values, PortBuffer::blockFrames);
    if (! container.heardSound && silentIn && ! sounding && fade.IsStill())
    {
        for (PortBuffer* buffer : out)
            std::memset (buffer->values, 0, (size_t) frames * sizeof (float));
        return;
    }
    if (! container.heardSound && ! silentIn)
    {
        container.heardSound = true;
        // Knobs turned since the set-up: the effect starts from them, not gliding there.
        if (DigestOf (container.record) != container.setUpValues)
            Renew (container);
    }

    // The dry signal must survive the nested effect writing over an input it shares with an output.
    float dry[2][PortBuffer::blockFrames];
    for (int channel = 0; channel < 2; ++channel)
        std::memcpy (dry[channel], in[channel]->values, (size_t) frames * sizeof (float));

    // A slot's effect runs on while it is bypassed, so that it is ready to be
    // heard again: its lines hold what it heard, and it comes back without a
    // jump from a state left behind.
    if (CanProcess (container))
    {
        ModuleDispatch::ProcessEffect (*container.nested, in, frames);

        float& x = container.smoothedMix;
        x = x + (RecordMix (container.record) - x) * mixSmoothing;
        if (fade.IsWetIn())
        {
            const float dryGain = 1.0f - x * x;
            const float wetGain = 2.0f * x - x * x;
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < frames; ++i)
                    out[channel]->values[i] = dry[channel][i] * dryGain + out[channel]->values[i] * wetGain;
        }
        else
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < frames; ++i)
                {
                    const float m = x * fade.WetShare (i);
                    out[channel]->values[i] = dry[channel][i] * (1.0f - m * m) + out[channel]->values[i] * (2.0f * m - m * m);
                }
        }
        for (int channel = 0; channel < 2; ++channel)
        {
            if (plays)
            {
                if (fade.IsCrossing())
                    fade.CrossChannel (out[channel]->values, dry[channel], frames);
                continue;
            }
            // Bypassed: the dry input, the effect fading out under it after the switch.
            float effect[PortBuffer::blockFrames];
            if (fade.IsCrossing())
                std::memcpy (effect, out[channel]->values, (size_t) frames * sizeof (float));
            std::memcpy (out[channel]->values, dry[channel], (size_t) frames * sizeof (float));
            if (fade.IsCrossing())
                fade.CrossChannel (out[channel]->values, effect, frames);
        }
    }
    else
    {
        for (int channel = 0; channel < 2; ++channel)
            if (out[channel] != in[channel])
                std::memcpy (out[channel]->values, dry[channel], (size_t) frames * sizeof (float));
    }

    if (arrived && sounding)
        for (int channel = 0; channel < 2; ++channel)
            if (out[channel] != in[channel])
                fade.BeginCarry (channel, previous[channel], out[channel]->values, frames);
    for (int channel = 0; channel < 2; ++channel)
        fade.CarryChannel (channel, out[channel]->values, frames);
    fade.EndBlock (frames);
}

} // namespace NORVELL_VEXEL
