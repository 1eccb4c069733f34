// Plays arbitrary bytes through one kernel track the way the editing side and
// the player would: a connection list (built by the connection table from
// endpoints taken from the bytes, so that it is a list the editing side could
// send) loaded as the track's Connections record, a program header, then notes,
// live connection inserts and removals and blocks. Afterwards the track is held
// until it is ready again: unless the kernel stopped with a fatal error, every
// pool must be back where it started.

#include "FuzzSeeds.h"

#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/kernel/PluginSoftwareKernel.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/kernel/Program.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionRecord.h"

#include "tests/support/QuietKernel.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        __builtin_trap();
}

template <int Ports>
struct FuzzModule : ModuleSlot
{
    PortBuffer* ports[Ports] {};
};

int Init (ModuleSlot& slot, ModuleInstance* record, int voice, KernelGlobals& globals)
{
    slot.Attach (record, voice, slot.GetKind(), &globals);
    return 0;
}

/** Every kind writes its outputs and reads its inputs, as real modules do. */
void ProcessModule (ModuleSlot& slot, const ModuleConnectionEntry* entries, PortBuffer* const* sources, const uint8_t* counts)
{
    float sums[16][4];
    slot.SumModulationInputs (entries, sources, counts, 0, sums);
    float in = 0.0f;
    if (counts != nullptr && counts[0] > 0 && sources != nullptr && sources[0] != nullptr)
        in = sources[0]->values[0];
    for (int port = 0; port < slot.outputCount; ++port)
        if (PortBuffer* out = slot.GetOutputTable()[port]; out != nullptr && ! IsSilentBuffer (out))
            for (int i = 0; i < out->GetValueCount(); ++i)
                out->values[i] += 0.5f + in * 0.25f;
}

class FuzzKernel : public vexel_test::QuietKernel
{
public:
    explicit FuzzKernel (const ModuleCatalogue* catalogue) : QuietKernel (nullptr, catalogue)
    {
        for (int kind = 0; kind < ModuleKinds::count; ++kind)
        {
            if (kind == ModuleKinds::effect || ModuleKindTable::GetStateClass (kind) >= ModuleStatePools::classCount)
                continue;
            ModuleKindFunctions functions;
            functions.init = &Init;
            functions.voice = &ProcessModule;
            functions.stateSize = ModuleKindTable::GetStateClass (kind) == 1 ? sizeof (FuzzModule<8>) : sizeof (FuzzModule<15>);
            GetModuleDispatchTable().Register (kind, functions, catalogue);
        }
    }


    void Block() { Process (nullptr, 0, 0, nullptr, blockFrames); }

};

struct Counts
{
    int audio, control, classes[ModuleStatePools::classCount];
};

Counts CountPools (FuzzKernel& kernel)
{
    Counts counts { kernel.GetPortBufferPool().GetFreeCount (true), kernel.GetPortBufferPool().GetFreeCount (false), {} };
    for (int c = 0; c < ModuleStatePools::classCount; ++c)
        counts.classes[c] = kernel.GetModuleStatePools().GetFreeCount (c);
    return counts;
}

bool Same (const Counts& a, const Counts& b) { return std::memcmp (&a, &b, sizeof (Counts)) == 0; }

/** Reads the input one byte at a time; 0 past its end. */
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    int Next() { return at < size ? data[at++] : 0; }
};

/** Connection endpoints from four bytes: any connectable instance, a port its
    kind has. The index the table put it at, or -1. */
int MakeConnection (Reader& in, ConnectionManager& table)
{
    const int source = in.Next() % 56;
    const int sourcePort = in.Next();
    const int destination = in.Next() % 56;
    const int destinationPort = in.Next();
    const int sourceKind = ModuleInstanceTable::GetKind (source);
    const int outputs = ModuleKindTable::GetOutputCount (sourceKind);
    const int inputs = ModuleInstanceTable::GetInputCount (destination);
    if (outputs <= 0 || inputs <= 0)
        return -1;
    PortKind kind {};
    ModuleKindTable::GetOutputPortKind (sourceKind, sourcePort % outputs, kind);
    return table.AddConnection ((int) kind, source, sourcePort % outputs, 0, destination, destinationPort % inputs,
                                16256, 0, 0);
}

std::unique_ptr<FuzzKernel> kernel;
Counts idle;

void MakeKernel()
{
    kernel.reset();
    kernel = std::make_unique<FuzzKernel> (&ModuleLibraryCatalogue::Get());
    kernel->Start();
    idle = CountPools (*kernel);
}

bool WaitFor (int state)
{
    for (int block = 0; block < 16 && kernel->GetTrackState (0) != state && ! kernel->IsStopped(); ++block)
        kernel->Block();
    return kernel->GetTrackState (0) == state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (kernel == nullptr || kernel->IsStopped())
        MakeKernel();
    Reader in { data, size };

    // The track's program: a header and a connection list.
    const uint32_t mode = (uint32_t) (in.Next() & 7) | ((uint32_t) (in.Next() & 7) << 16) | ((uint32_t) (in.Next() & 1) << 10);
    auto table = std::make_unique<ConnectionManager>();
    const int wanted = in.Next() % (ConnectionManager::maxConnections + 1);
    for (int c = 0; c < wanted && in.More(); ++c)
        MakeConnection (in, *table);

    kernel->GetProxy().SendTrackHold (1);
    Require (WaitFor (KernelBase::trackProgramReady));
    std::vector<int16_t> header (14, 0);
    std::memcpy (&header[12], &mode, sizeof (mode));
    kernel->GetProxy().SendSampleData (45, 1, 1, 0, header.data(), 28, false);
    std::vector<int16_t> record ((28 + 8 * (size_t) table->GetConnectionCount()) / 2, 0);
    std::memcpy (&record[14], table->GetEntries(), (size_t) table->GetConnectionCount() * 8);
    kernel->GetProxy().SendSampleData (50, 1, 1, 0, record.data(), (int) record.size() * 2, false);
    kernel->GetProxy().SendTrackRelease (1);
    WaitFor (KernelBase::trackPlayable);

    // Playing and editing.
    while (in.More() && ! kernel->IsStopped())
    {
        const int op = in.Next() % 8;
        switch (op)
        {
            case 0: case 1: kernel->GetProxy().SendMidiEvent (0x90, in.Next() & 0x7f, 1 + (in.Next() & 0x7f)); break;
            case 2:         kernel->GetProxy().SendMidiEvent (0x80, in.Next() & 0x7f, 0); break;
            case 3:
            {
                // At the index the editing side's table gave it.
                if (const int index = MakeConnection (in, *table); index >= 0)
                {
                    int16_t stored[ConnectionRecord::wordCount];
                    ConnectionRecord::Encode (table->GetEntries()[index], stored);
                    uint16_t values[ConnectionRecord::wordCount];
                    std::memcpy (values, stored, sizeof (values));
                    kernel->GetProxy().SendConnectionBlock (1, index, values);
                }
                break;
            }
            case 4:
                if (table->GetConnectionCount() > 0)
                {
                    const int index = in.Next() % table->GetConnectionCount();
                    table->RemoveConnectionAt (index, nullptr);
                    kernel->GetProxy().SendModuleCommand16 (1, index);
                }
                break;
            default:
                for (int block = 0; block <= op - 5; ++block)
                    kernel->Block();
                break;
        }
        kernel->Block();
    }

    // Back to an empty track: nothing may stay behind.
    if (! kernel->IsStopped() && kernel->GetTrackState (0) == KernelBase::trackPlayable)
    {
        kernel->GetProxy().SendTrackHold (1);
        if (WaitFor (KernelBase::trackProgramReady) && ! kernel->IsStopped())
            Require (Same (CountPools (*kernel), idle));
    }
    return 0;
}

// Seeds: a typical voice played and edited, and a larger graph with two Vcas.
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    seeds.push_back ({ 0, 1, 0, 3, 0, 0, 14, 0, 1, 0, 20, 0, 14, 0, 20, 1,
                       0, 60, 100, 5, 0, 64, 90, 6, 3, 22, 0, 1, 1, 7, 2, 60, 4, 3, 7, 2, 64, 7, 7 });
    seeds.push_back ({ 4, 2, 1, 8, 0, 0, 14, 0, 0, 1, 1, 0, 1, 0, 10, 0, 10, 0, 20, 0, 2, 0, 21, 0, 14, 0, 20, 1,
                       15, 0, 21, 1, 46, 0, 15, 0, 0, 48, 100, 1, 50, 100, 7, 7, 4, 0, 2, 48, 7, 7, 7 });
}
