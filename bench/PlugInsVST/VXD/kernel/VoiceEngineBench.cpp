// One engine block with 16 voices of a small graph sounding: keyboard, envelope,
// two oscillators, a filter and a Vca per voice, rendered through the kernel's
// voice path (note lists, voice process, end-of-block passes).

#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/kernel/PluginSoftwareKernel.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/kernel/Program.h"
#include "VXD/kernel/Voice.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/connections/ConnectionManager.h"

#include "tests/support/QuietKernel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
// One state type serves all five kinds: the keyboard uses note, the oscillators phase, the filter
// state. The array ports holds the output buffers by output number, and an entry may be null.
struct BenchModule : ModuleSlot
{
    PortBuffer* ports[10] {};
    float phase = 0.0f;
    float state = 0.0f;
    int note = 60;
};

// The cast is unchecked. It holds only for slots of the kinds BenchKernel registers, since those
// ask for sizeof (BenchModule) bytes of state.
BenchModule& State (ModuleSlot& slot) { return static_cast<BenchModule&> (slot); }

// Clears what the oscillator and the filter carry from block to block. The ports and the note are
// left as they are.
int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals)
{
    slot.Attach (record, voice, slot.GetKind(), &globals);
    State (slot).phase = 0.0f;
    State (slot).state = 0.0f;
    return 0;
}

// Guards the outputs that are overwritten: a null pointer and a buffer that does not come from the
// pool are both refused.
bool Writable (const PortBuffer* buffer) { return buffer != nullptr && buffer->IsFromPool(); }

void ProcessModule (ModuleSlot& slot, const ModuleConnectionEntry* entries, PortBuffer* const* sources, const uint8_t* counts)
{
    BenchModule& m = State (slot);
    // Tells whether the first input has a source. The null checks come first because the arrays
    // may be missing; counts[0] is the number of connections on input 0.
    const bool input = counts != nullptr && counts[0] > 0 && sources != nullptr && sources[0] != nullptr;
    switch (slot.GetKind())
    {
        case 2:  // keyboard: pitch
            // Note 60 gives 60 / 128 = 0.46875. The pitch goes to output 1, because output 0
            // carries the gate that SetGate writes.
            if (Writable (m.ports[1]))
                m.ports[1]->values[0] = (float) m.note / 128.0f;
            break;
        case 3:  // oscillator: a ramp at the keyboard's pitch
        {
            float accumulators[4][4];
            // Sums the modulation of one input into row 0, which has four values for the block.
            // The oscillator reads only the first, so its pitch is fixed within a block.
            slot.SumModulationInputs (entries, sources, counts, 1, accumulators);
            const float step = 0.01f + accumulators[0][0] * 0.001f;
            if (Writable (m.ports[0]))
                for (float& sample : m.ports[0]->values)
                {
                    m.phase += step;
                    // One subtraction is enough to bring the phase back below 1 as long as the
                    // step is below 1. An unmodulated step of 0.01 repeats every 100 frames.
                    if (m.phase >= 1.0f)
                        m.phase -= 1.0f;
                    sample = m.phase - 0.5f;
                }
            break;
        }
        case 4:  // filter: one pole
            if (input && Writable (m.ports[0]))
                for (int i = 0; i < PortBuffer::blockFrames; ++i)
                {
                    // Each frame moves the state a fifth of the way to the input: from 0 with a
                    // constant input of 1 it goes 0.2, 0.36, 0.488. The state carries over to the
                    // next block.
                    m.state += (sources[0]->values[i] - m.state) * 0.2f;
                    m.ports[0]->values[i] = m.state;
                }
            break;
        case 6:  // envelope: full while the gate is high
            // Writes the four control values of the block, all from the first value of the gate,
            // so the level changes only between blocks.
            if (Writable (m.ports[0]))
                for (int q = 0; q < 4; ++q)
                    m.ports[0]->values[q] = input && sources[0]->values[0] > 0.0f ? 1.0f : 0.0f;
            break;
        case 7:  // vca: input x amplitude into the pair
        {
            if (! input)
                break;
            float accumulators[4][4];
            // The connections of all inputs lie one after another, so those of input 0 are skipped
            // to reach the amplitude. With one audio source the entries and sources start at index
            // 1, and counts + 1 makes input 1 the first one summed.
            slot.SumModulationInputs (entries + counts[0], sources + counts[0], counts + 1, 1, accumulators);
            // The samples are added, not assigned, so several voices can sum into the same pair.
            // Dividing the frame by 8 picks one of four amplitudes: frame 17 uses value 2. The
            // silent buffer is left alone, since adding to it would make it audible.
            for (int channel = 0; channel < 2; ++channel)
                if (PortBuffer* out = m.ports[channel]; out != nullptr && ! IsSilentBuffer (out))
                    for (int i = 0; i < PortBuffer::blockFrames; ++i)
                        out->values[i] += sources[0]->values[i] * accumulators[0][i / 8];
            break;
        }
        default:
            break;
    }
}

void SetNote (ModuleSlot& slot, int note, int, bool) { State (slot).note = note; }

// The gate is written straight to the keyboard's output 0, from where the envelope reads it in its
// next process call.
void SetGate (ModuleSlot& slot, int, float value)
{
    if (Writable (State (slot).ports[0]))
        State (slot).ports[0]->values[0] = value;
}

// The envelope reports that it is running whatever its gate says.
bool Running (const ModuleSlot&) { return true; }

class BenchKernel : public vexel_test::QuietKernel
{
public:
    explicit BenchKernel (const ModuleCatalogue* catalogue) : QuietKernel (nullptr, catalogue)
    {
        // The kinds are registered in the constructor, so the table is complete before the kernel
        // is started and a track is loaded. Only the keyboard takes notes and gates, and only the
        // envelope answers whether it is running.
        for (int kind : { 2, 3, 4, 6, 7 })
        {
            ModuleKindFunctions functions;
            functions.init = &Init;
            functions.voice = &ProcessModule;
            functions.stateSize = sizeof (BenchModule);
            functions.setNote = kind == 2 ? &SetNote : nullptr;
            functions.setRangedOutputs = kind == 2 ? &SetGate : nullptr;
            functions.isRunning = kind == 6 ? &Running : nullptr;
            GetModuleDispatchTable().Register (kind, functions, catalogue);
        }
    }

    void WriteOutputs (int channelCount, float* const* outputs, int frameCount) override
    {
        // Send buffer 0 has a left and a right side, so further channels are not written. The
        // frame count must not exceed the length of those buffers.
        for (int channel = 0; channel < channelCount && channel < 2; ++channel)
            std::memcpy (outputs[channel], GetSendBuffer (0, channel)->values, (size_t) frameCount * sizeof (float));
    }

    void Block()
    {
        float* outputs[2] = { left, right };
        Process (nullptr, 0, 2, outputs, blockFrames);
    }

    alignas (16) float left[blockFrames] {};
    alignas (16) float right[blockFrames] {};
};

/** Track 1 plays keyboard -> envelope, two oscillators through a filter into Vca 1. */
void LoadTrack (BenchKernel& kernel)
{
    auto manager = std::make_unique<ConnectionManager>();
    // Each row is source module, output, destination module, input. Row { 14, 0, 20, 1 } takes the
    // envelope to the Vca's amplitude, and { 10, 0, 20, 0 } takes the filter to its audio input.
    const int links[][4] = { { 0, 0, 14, 0 }, { 0, 1, 1, 0 }, { 0, 1, 2, 0 }, { 1, 0, 10, 0 }, { 2, 0, 10, 0 },
                             { 10, 0, 20, 0 }, { 14, 0, 20, 1 } };
    for (const auto& link : links)
    {
        PortKind kind {};
        // The signal kind of a connection is looked up from the source's output, because
        // AddConnection takes it as its first argument.
        ModuleKindTable::GetOutputPortKind (ModuleInstanceTable::GetKind (link[0]), link[1], kind);
        manager->AddConnection ((int) kind, link[0], link[1], 0, link[2], link[3], 16256, 0, 0);
    }
    // The record is 28 bytes of header, left at zero, and 8 bytes for each connection. Seven
    // connections make 84 bytes or 42 words, and the entries start at word 14, which is byte 28.
    std::vector<int16_t> record ((28 + 8 * (size_t) manager->GetConnectionCount()) / 2, 0);
    std::memcpy (&record[14], manager->GetEntries(), (size_t) manager->GetConnectionCount() * 8);

    // The track is held while ten blocks pass, then the connections are sent and the track is
    // released. The four blocks after that let the kernel work through both messages before notes
    // arrive.
    kernel.GetProxy().SendTrackHold (1);
    for (int block = 0; block < 10; ++block)
        kernel.Block();
    kernel.GetProxy().SendSampleData (50, 1, 1, 0, record.data(), (int) record.size() * 2, false);
    kernel.GetProxy().SendTrackRelease (1);
    for (int block = 0; block < 4; ++block)
        kernel.Block();
}
} // namespace

static void BM_BlockWithSixteenVoices (benchmark::State& state)
{
    auto kernel = std::make_unique<BenchKernel> (&ModuleLibraryCatalogue::Get());
    kernel->Start();
    LoadTrack (*kernel);
    for (int note = 0; note < 16; ++note)
        kernel->GetProxy().SendMidiEvent (0x90, 48 + note, 100);
    // The notes are only queued so far. These untimed blocks start them, so the loop measures
    // voices that already sound.
    kernel->Block();
    kernel->Block();
    int sounding = 0;
    for (int v = 0; v < KernelBase::voiceCount; ++v)
        sounding += kernel->GetVoices()[v].GetState() == 6 ? 1 : 0;
    // A run with fewer voices would look faster than it should, so it is reported as an error. The
    // check has to come before the loop, which then runs no iterations.
    if (sounding != 16)
        state.SkipWithError ("the 16 voices do not sound");

    for (auto _ : state)
    {
        kernel->Block();
        benchmark::DoNotOptimize (kernel->left[0]);
    }
    // An item is one voice for one block, so the rate can be read as a cost per voice.
    state.SetItemsProcessed (state.iterations() * 16);
}
BENCHMARK (BM_BlockWithSixteenVoices);

static void BM_NoteOnAndOffOfSixteenVoices (benchmark::State& state)
{
    auto kernel = std::make_unique<BenchKernel> (&ModuleLibraryCatalogue::Get());
    kernel->Start();
    LoadTrack (*kernel);
    for (auto _ : state)
    {
        // One iteration is two blocks and 32 messages, and sending them is timed too. The second
        // block releases the same keys, 48 to 63, that the first one started.
        for (int note = 0; note < 16; ++note)
            kernel->GetProxy().SendMidiEvent (0x90, 48 + note, 100);
        kernel->Block();
        for (int note = 0; note < 16; ++note)
            kernel->GetProxy().SendMidiEvent (0x80, 48 + note, 0);
        kernel->Block();
    }
}
BENCHMARK (BM_NoteOnAndOffOfSixteenVoices);
