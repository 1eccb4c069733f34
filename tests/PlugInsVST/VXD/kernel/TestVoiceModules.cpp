/*
 * Supplies simple voice modules whose output can be predicted by hand. Register enters their
 * functions into a dispatch table, through which a slot is initialised, processed and released. In
 * a block, the oscillator's constant passes through the filter unchanged and is added to the
 * output by the vca, while the envelope decides how long it reports itself as running. Counters
 * and settings are static and shared by all voices, so a test calls Reset to keep earlier values
 * out of its results.
 */
#include "TestVoiceModules.h"

#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"

#include <algorithm>
#include <iterator>

using namespace NORVELL_VEXEL;

namespace vexel_test
{
int TestVoiceModules::initCount[128];
int TestVoiceModules::processCount[128];
int TestVoiceModules::releaseCount[128];
float TestVoiceModules::oscillatorLevel = 0.25f;
int TestVoiceModules::releaseBlocks = 2;
int TestVoiceModules::holdBlocks = 0;

namespace
{
constexpr int keyTrigg = 1, keyboard = 2, oscillator = 3, filter = 4, envelope = 6, vca = 7, lfo = 8;

TestVoiceModule& State (ModuleSlot& slot) { return static_cast<TestVoiceModule&> (slot); }

int InstanceOf (const ModuleSlot& slot)
{
    // A slot without a record, or with an instance above 127, is counted under 0, so that entry
    // can mix several sources.
    const int instance = slot.record != nullptr ? slot.record->instanceIndex : -1;
    return instance >= 0 && instance < 128 ? instance : 0;
}

void Write (PortBuffer* buffer, float value, int count)
{
    // Leaves unconnected ports and buffers from outside the pool alone.
    if (buffer != nullptr && buffer->IsFromPool())
        std::fill (buffer->values, buffer->values + count, value);
}

/** KeyTrigg draws from the smallest class: a port and nothing else. */
struct TestKeyTrigger : ModuleSlot
{
    PortBuffer* ports[1] {};
};

int InitKeyTrigger (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals)
{
    slot.Attach (record, voice, keyTrigg, &globals);
    ++TestVoiceModules::initCount[InstanceOf (slot)];
    return 0;
}

void ProcessKeyTrigger (ModuleSlot& slot, const ModuleConnectionEntry*, PortBuffer* const*, const uint8_t*)
{
    ++TestVoiceModules::processCount[InstanceOf (slot)];
    // Needs its own function because this slot is smaller than TestVoiceModule; reading it through
    // State would reach past its end.
    Write (static_cast<TestKeyTrigger&> (slot).ports[0], 0.25f, PortBuffer::controlValues);
}

int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals)
{
    TestVoiceModule& state = State (slot);
    // One function serves six kinds, so the kind is read from the slot and handed back to Attach.
    const int kind = slot.GetKind();
    slot.Attach (record, voice, kind, &globals);
    ++TestVoiceModules::initCount[InstanceOf (slot)];
    state.blocks = 0;
    state.running = kind == envelope;
    // Copied here, so a later change of releaseBlocks affects only voices initialised after it.
    state.releaseLeft = TestVoiceModules::releaseBlocks;
    return 0;
}

void Process (ModuleSlot& slot, const ModuleConnectionEntry*, PortBuffer* const* sources, const uint8_t* counts)
{
    TestVoiceModule& state = State (slot);
    ++TestVoiceModules::processCount[InstanceOf (slot)];
    const bool firstInput = counts != nullptr && counts[0] > 0 && sources != nullptr && sources[0] != nullptr;
    switch (slot.GetKind())
    {
        case keyboard:
            // Port 0 is left out because SetRangedOutputs writes it. Note 64 gives 0.5, and a
            // negative note is raised to 0.
            for (int port = 1; port <= 4; ++port)
                Write (state.ports[port], (float) std::max (state.note, 0) / 128.0f, PortBuffer::controlValues);
            break;
        case oscillator:
            Write (state.ports[0], TestVoiceModules::oscillatorLevel, PortBuffer::blockFrames);
            break;
        case filter:
            if (firstInput && state.ports[0] != nullptr && state.ports[0]->IsFromPool())
                std::copy (sources[0]->values, sources[0]->values + PortBuffer::blockFrames, state.ports[0]->values);
            break;
        case envelope:
        {
            // Without a gate input the envelope acts as if the gate were held open.
            const float gateValue = firstInput ? sources[0]->values[0] : 1.0f;
            ++state.blocks;
            // A positive holdBlocks ends the envelope whatever the gate says: with 3, the third
            // block is the first one not running.
            if (TestVoiceModules::holdBlocks > 0 && state.blocks >= TestVoiceModules::holdBlocks)
                state.running = false;
            else if (gateValue <= 0.0f)
                state.running = state.releaseLeft-- > 0;
            Write (state.ports[0], state.running ? 1.0f : 0.0f, PortBuffer::controlValues);
            break;
        }
        case vca:
        {
            if (! firstInput)
                break;
            const float gain = slot.GetModeByte() == 2 ? 0.5f : 1.0f;
            // Adds to the buffer instead of overwriting it, so voices that share an output are
            // mixed. The silent buffer is skipped, as a write would put sound into what others
            // read as silence.
            for (int channel = 0; channel < 2; ++channel)
                if (PortBuffer* out = state.ports[channel]; out != nullptr && ! IsSilentBuffer (out))
                    for (int i = 0; i < PortBuffer::blockFrames; ++i)
                        out->values[i] += sources[0]->values[i] * gain;
            break;
        }
        case lfo:
            Write (state.ports[0], 0.25f, PortBuffer::controlValues);
            break;
        default:
            break;
    }
}

void Release (ModuleSlot& slot)
{
    ++TestVoiceModules::releaseCount[InstanceOf (slot)];
}

void SetNote (ModuleSlot& slot, int note, int velocity, bool withVelocity)
{
    State (slot).note = note;
    // Without the flag the previous velocity stays.
    if (withVelocity)
        State (slot).velocity = velocity;
}

void SetRangedOutputs (ModuleSlot& slot, int, float value)
{
    // Written at once; processing the keyboard leaves port 0 alone, so the value lasts until the
    // next call.
    State (slot).gate = value;
    Write (State (slot).ports[0], value, PortBuffer::controlValues);
}

bool IsRunning (const ModuleSlot& slot)
{
    return static_cast<const TestVoiceModule&> (slot).running;
}
} // namespace

bool TestVoiceModules::Register (ModuleDispatchTable& table, const ModuleCatalogue* catalogue)
{
    ModuleKindFunctions keyTrigger;
    keyTrigger.init = &InitKeyTrigger;
    keyTrigger.voice = &ProcessKeyTrigger;
    keyTrigger.release = &Release;
    keyTrigger.stateSize = sizeof (TestKeyTrigger);
    bool registered = table.Register (keyTrigg, keyTrigger, catalogue);

    for (int kind : { keyboard, oscillator, filter, envelope, vca, lfo })
    {
        ModuleKindFunctions functions;
        functions.init = &Init;
        functions.voice = &Process;
        functions.release = &Release;
        functions.stateSize = sizeof (TestVoiceModule);
        if (kind == keyboard)
        {
            functions.setNote = &SetNote;
            functions.setRangedOutputs = &SetRangedOutputs;
        }
        if (kind == envelope)
            functions.isRunning = &IsRunning;
        // The call stands left of &&, so an earlier failure does not skip the remaining kinds but
        // still makes the result false.
        registered = table.Register (kind, functions, catalogue) && registered;
    }
    return registered;
}

void TestVoiceModules::Reset()
{
    std::fill (std::begin (initCount), std::end (initCount), 0);
    std::fill (std::begin (processCount), std::end (processCount), 0);
    std::fill (std::begin (releaseCount), std::end (releaseCount), 0);
    // These three must match the initial values at the definitions above, or the first test would
    // run with other settings than the later ones.
    oscillatorLevel = 0.25f;
    releaseBlocks = 2;
    holdBlocks = 0;
}

} // namespace vexel_test
