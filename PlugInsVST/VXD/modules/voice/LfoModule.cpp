/*
 * Runs a voice's low-frequency oscillator within the module kernel. GetFunctions hands out Init
 * and Process with the state size and port offset; Init has to attach the slot first, because
 * Process returns at once while the slot has no globals. Process turns the gate and modulation
 * inputs into one LfoCore step, writes the result to the output port and, when messaging is
 * enabled, reports it at intervals.
 */
#include "LfoModule.h"

#include "LfoWords.h"
#include "VoiceModuleContext.h"

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/KernelMessenger.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
LfoState& StateOf (ModuleSlot& slot) noexcept { return static_cast<LfoState&> (slot); }

void ReportValue (LfoState& state, float value) noexcept
{
    KernelMessenger* kernel = state.globals != nullptr ? state.globals->kernel : nullptr;
    KernelMessage* message = kernel != nullptr ? kernel->AllocOutgoing (LfoModule::valueReportBytes) : nullptr;
    if (message == nullptr || state.record == nullptr)
        return;  // no slot this block: the report is skipped
    const ModuleInstance& header = *state.record;
    message->words[0] = (uint32_t) LfoModule::valueReportBytes;
    message->words[1] = LfoModule::valueReportEvent;
    // The step through int32_t keeps the sign: converting a negative float straight to an unsigned
    // type is undefined. With the full scale of 16256, -0.5 becomes -8128 and is sent as
    // 0xFFFFE040.
    message->words[2] = (uint32_t) (int32_t) (value * (float) ParameterWord::fullScale);
    // Number 3, kind 8, level 1 and row 2 pack to 0x03080102.
    message->words[3] = ((uint32_t) (header.number & 0xff) << 24) | ((uint32_t) header.kind << 16)
                      | ((uint32_t) header.level << 8) | (uint32_t) header.trackRow;
}
} // namespace

ModuleKindFunctions LfoModule::GetFunctions() noexcept
{
    LfoState probe;
    ModuleKindFunctions functions;
    functions.init = &Init;
    functions.voice = &Process;
    functions.stateSize = (uint32_t) sizeof (LfoState);
    // The offset is measured on a real object because offsetof is not guaranteed for a type that
    // inherits data members.
    functions.portTableOffset = (uint32_t) (reinterpret_cast<uint8_t*> (probe.ports) - reinterpret_cast<uint8_t*> (&probe));
    return functions;
}

int LfoModule::Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals) noexcept
{
    LfoState& state = StateOf (slot);
    state.Attach (record, voice, ModuleKinds::lfo, &globals);
    // With the keep flag set, the gate state and the core carry on from where the slot left them,
    // so the cycle is not restarted.
    if ((state.flags & ModuleSlot::keepStateFlag) == 0)
    {
        state.running = 0;
        state.legatoHold = 0;
        state.core.Reset();
        state.core.noise = VoiceModuleContext::GetNoiseSeed (&globals);
    }
    return 0;
}

void LfoModule::Process (ModuleSlot& slot, const ModuleConnectionEntry* connections, PortBuffer* const* sources,
                         const uint8_t* inputCounts) noexcept
{
    LfoState& state = StateOf (slot);
    if (state.globals == nullptr)
        return;
    const ModuleStateWords block = VoiceModuleContext::GetBlock (state);
    PortBuffer* output = VoiceModuleContext::IsWritable (state.ports[0]) ? state.ports[0] : nullptr;

    LfoCore::Inputs inputs;
    int gateCount = 0;
    if (inputCounts != nullptr && connections != nullptr && sources != nullptr)
    {
        gateCount = inputCounts[gateInput];
        if (gateCount > 0)
        {
            // Worked out before the edge is handled, while running still tells whether an earlier
            // gate is open. A falling edge clears running, so the next rising edge restarts the
            // core even in legato.
            state.legatoHold = VoiceModuleContext::GetProgramHeader (state).HoldsLegato() && state.running != 0 ? 1 : 0;
            const int edge = state.DetectGate (sources, gateCount);
            if (edge == ModuleSlot::risingGateEdge && state.legatoHold == 0)
            {
                state.running = 1;
                state.core.Reset();
            }
            else if (edge == ModuleSlot::fallingGateEdge)
            {
                state.running = 0;
            }
        }
        float sums[3][4];
        // Skipping the gate's connections and its count makes amplitude group 0, so the sums are
        // indexed one below the input numbers.
        state.SumModulationInputs (connections + gateCount, sources + gateCount, inputCounts + 1, 3, sums);
        inputs.amplitude = sums[0][0];
        inputs.rate = sums[1][0];
        inputs.width = sums[2][0];
        inputs.amplitudeConnected = inputCounts[amplitudeInput] > 0;
        inputs.rateConnected = inputCounts[rateInput] > 0;
        inputs.widthConnected = inputCounts[widthInput] > 0;
    }
    if (output != nullptr)
        output->baseValue = (inputs.amplitudeConnected ? inputs.amplitude : 1.0f) * 0.5f;

    // Steps even without a writable output, so that the cycle, delay and fade keep their time and
    // a report has a current value.
    state.core.Step (inputs, block, *state.globals);
    if (output != nullptr)
        output->values[0] = state.core.output;

    const uint32_t messaging = block.GetBits (LfoWords::messaging);
    // The test is "greater than", so a message rate of 3 reports on every fourth block and 0 on
    // every block. The counter also runs while messaging is off.
    ++state.messageCounter;
    if (GetBitField (messaging, LfoWords::messagingEnableField) != 0
        && state.messageCounter > GetBitField (messaging, LfoWords::messageRateField))
    {
        state.messageCounter = 0;
        ReportValue (state, state.core.output);
    }
}

} // namespace NORVELL_VEXEL
