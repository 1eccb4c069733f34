/*
 * Sets up the engine part of a module instance and does the per-block input work that kinds share.
 * Init comes first and finds the port table inside the object; Attach then links record, globals
 * and voice, relying on the table and flags already there. SumModulationInputs leaves the slot
 * unchanged, while DetectGate keeps its last result in two bits of the slot word to compare with
 * the next call.
 */
#include "ModuleSlot.h"

#include "VXD/modules/handlers/ParameterWord.h"
#include "EngineFatalError.h"
#include "KernelGlobals.h"
#include "ModuleCatalogue.h"
#include "ModuleConnectionEntry.h"
#include "ModuleDispatchTable.h"
#include "PortBuffer.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr float amountScale = ParameterWord::scale;
} // namespace

void ModuleSlot::Init (int kind, const KernelGlobals* tables) noexcept
{
    slotWord = ((uint32_t) kind & kindMask) << kindShift;
    flags = 0;
    outputTable = nullptr;
    outputCount = 0;

    // From here on, each early return leaves the slot without a port table, so GetOutput gives
    // null and SetOutput false.
    if (tables == nullptr || tables->dispatch == nullptr || tables->catalogue == nullptr)
        return;
    const ModuleKindFunctions* functions = tables->dispatch->Find (kind);
    if (functions == nullptr || functions->portTableOffset == ModuleKindFunctions::noPortTable)
        return;
    const int count = tables->catalogue->GetOutputPortCount (kind);
    if (count <= 0 || count > ModuleCatalogue::maxOutputPorts)
        return;

    // The table lies in the kind's state struct behind this part, so the object must have the full
    // registered stateSize; on a bare ModuleSlot the writes below would run past its end.
    const uint32_t offset = functions->portTableOffset == 0 ? (uint32_t) sizeof (ModuleSlot) : functions->portTableOffset;
    outputTable = reinterpret_cast<PortBuffer**> (reinterpret_cast<uint8_t*> (this) + offset);
    outputCount = (uint8_t) count;
    for (int port = 0; port < count; ++port)
    {
        const int portKind = tables->catalogue->GetOutputPortKind (kind, port);
        outputTable[port] = portKind == audioPortKind || portKind == syncPortKind ? nullptr : SilentControlBuffer();
    }
}

void ModuleSlot::Attach (ModuleInstance* parameterRecord, int voice, int kind, KernelGlobals* kernelGlobals) noexcept
{
    globals = kernelGlobals;
    record = parameterRecord;
    // Only the voice and kind fields are replaced; mode byte and gate bits survive. Voice 5 and
    // kind 8 give 0x1400 | 0x80000 = 0x81400, and the attached bit makes it 0x881400.
    slotWord = (slotWord & ~((voiceMask << voiceShift) | (kindMask << kindShift)))
             | (((uint32_t) voice & voiceMask) << voiceShift)
             | (((uint32_t) kind & kindMask) << kindShift);
    // Only pool buffers are reset, because the silent control buffer is shared between ports and
    // must not be written through one of them.
    if ((flags & keepStateFlag) != 0)
        for (int port = 0; port < outputCount; ++port)
            if (PortBuffer* buffer = outputTable[port]; buffer != nullptr && buffer->IsFromPool())
                buffer->baseValue = PortBuffer::initialBase;
    slotWord |= attachedBit;
}

void ModuleSlot::SetVoice (int voice) noexcept
{
    slotWord = (slotWord & ~(voiceMask << voiceShift)) | (((uint32_t) voice & voiceMask) << voiceShift);
}


int ModuleSlot::SumModulationInputs (const ModuleConnectionEntry* entries, PortBuffer* const* sources,
                                     const uint8_t* counts, int inputCount, float (*accumulators)[4]) const noexcept
{
    // Clearing comes before the early return, so the caller gets zeros even when nothing is
    // connected.
    for (int i = 0; i < inputCount; ++i)
        for (int q = 0; q < 4; ++q)
            accumulators[i][q] = 0.0f;
    if (counts == nullptr || entries == nullptr || sources == nullptr)
        return 0;

    const ModuleCatalogue* catalogue = globals != nullptr ? globals->catalogue : nullptr;
    const int voice = GetVoice();
    // The voice field can hold 0 to 63, so it is checked against the voice count before it indexes
    // the pressure array.
    const float pressure = globals != nullptr && globals->currentPressure != nullptr && voice < KernelGlobals::voiceCount
                         ? globals->currentPressure[voice] : 0.0f;

    // Runs on across the inputs: counts {2, 0, 1} use entries 0 and 1 for input 0 and entry 2 for
    // input 2. A null source still advances it, which keeps entries and sources in step.
    int read = 0;
    for (int input = 0; input < inputCount; ++input)
    {
        for (int c = 0; c < counts[input]; ++c, ++read)
        {
            const ModuleConnectionEntry& entry = entries[read];
            const PortBuffer* source = sources[read];
            if (source == nullptr)
                continue;

            float v[4];
            if (source->GetLayout() == PortBuffer::layoutFourValues)
                for (int q = 0; q < 4; ++q)
                    v[q] = source->values[q];
            else
                source->AverageQuarters (v);

            const int mode = entry.GetMode();
            const float base = mode == ModuleConnectionEntry::modeWithoutBase ? 0.0f : source->baseValue;

            // Pressure belongs to a single voice, so it is added only for destinations on voice
            // level. It enters before the mode is applied, so an inverted connection inverts it
            // too.
            if (entry.GetSourceInstance() == progInputsInstance && entry.GetSourcePort() == pressurePort
                && catalogue != nullptr && catalogue->GetInstanceLevel (entry.GetDestinationInstance()) == 0)
                for (int q = 0; q < 4; ++q)
                    v[q] += pressure + base;

            const float amount = (float) entry.amount * amountScale;
            for (int q = 0; q < 4; ++q)
            {
                // With value 0.25, base 0 and amount 0.5 the inverted mode adds 0.375 and the
                // others add 0.125. Mode 3, which the two-bit field can also hold, acts like mode
                // 0.
                if (mode == ModuleConnectionEntry::modeInverted)
                    accumulators[input][q] += (1.0f - v[q] - base) * amount;
                else
                    accumulators[input][q] += (v[q] + base) * amount;
            }
        }
    }
    return read;
}

int ModuleSlot::DetectGate (PortBuffer* const* sources, int count) noexcept
{
    bool any = false;
    bool all = true;
    for (int i = 0; i < count; ++i)
    {
        if (sources == nullptr || sources[i] == nullptr)
        {
            // Leaving here skips the slot word update, so the next call still compares with the
            // last complete result.
            if (globals != nullptr && globals->fatalError != nullptr)
                globals->fatalError->Raise (EngineFatalCode::nullGateSource);
            return noGateEdge;
        }
        const bool high = sources[i]->values[0] > 0.0f;
        any = any || high;
        all = all && high;
    }

    const bool wasAny = (slotWord & gateAnyBit) != 0;
    const bool wasAll = (slotWord & gateAllBit) != 0;
    int edge = noGateEdge;
    // With two sources, the first going high raises any and the second raises all, so both report
    // a rising edge; each drop reports a falling one. If one falls as the other rises, neither bit
    // changes and there is no edge.
    if ((any && ! wasAny) || (all && ! wasAll))
        edge = risingGateEdge;
    else if ((wasAny && ! any) || (wasAll && ! all))
        edge = fallingGateEdge;

    slotWord = (slotWord & ~(gateAnyBit | gateAllBit)) | (any ? gateAnyBit : 0u) | (all ? gateAllBit : 0u);
    return edge;
}

} // namespace NORVELL_VEXEL
