/*
 * Turns a program's connection table into module states and output buffers, and keeps the module
 * tables in step when the order changes. Module tables are indexed by order position, with the
 * voice level first and the program level after it, while `sources` is indexed by connection
 * number. Modules have to be in their tables before connections are bound, because binding looks
 * up each source there and puts a pool buffer on its output when it is first read. Processing then
 * hands a module its part of the same `sources` array. Each bound connection adds one reference to
 * its buffer.
 */
#include "ModuleGraph.h"

#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "ModulePort.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/ModuleStatePools.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"
#include "Program.h"

#include "VXD/modules/connections/ConnectionWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr FatalErrorCodes effectAsSource { -14, 15 };
constexpr int audioPortKind = 1;
constexpr int syncPortKind = 5;

bool IsEffectKind (int kind) noexcept { return kind == ModuleGraph::effectKind || kind == ModuleGraph::fxMixerKind; }

// A program without globals or without a catalogue is answered by the empty catalogue, so the
// callers here can query the result without a null test.
const ModuleCatalogue& CatalogueOf (const Program& program) noexcept
{
    const KernelGlobals* globals = program.GetGlobals();
    return globals != nullptr && globals->catalogue != nullptr ? *globals->catalogue : EmptyModuleCatalogue::Get();
}

void Raise (const Program& program, FatalErrorCodes codes) noexcept
{
    if (KernelGlobals* globals = program.GetGlobals(); globals != nullptr && globals->fatalError != nullptr)
        globals->fatalError->Raise (codes);
}

/** The first and past-the-last order position of a level. */
void LevelRange (const ConnectionManager& manager, int level, int& begin, int& end) noexcept
{
    const int v = manager.GetVoiceCount();
    if (level == ModuleGraph::voiceLevel)
    {
        begin = 0;
        end = v;
    }
    else
    {
        // Any level other than the voice level gets the range behind the voices: with 5 voice and
        // 3 program entries it runs from 5 to 8, the end not included.
        begin = v;
        end = v + manager.GetProgramCount();
    }
}
} // namespace

int ModuleGraph::InstanceKind (const Program& program, int instance) noexcept
{
    return CatalogueOf (program).GetInstanceKind (instance);
}

int ModuleGraph::InstanceLevel (const Program& program, int instance) noexcept
{
    return CatalogueOf (program).GetInstanceLevel (instance);
}

bool ModuleGraph::IsAudioPort (const Program& program, int kind, int port) noexcept
{
    const int portKind = CatalogueOf (program).GetOutputPortKind (kind, port);
    return portKind == audioPortKind || portKind == syncPortKind;
}

ModuleSlot* ModuleGraph::AllocateModule (Program& program, int instance) noexcept
{
    const int kind = InstanceKind (program, instance);
    const int stateClass = CatalogueOf (program).GetModuleStateClass (kind);
    ModuleStatePools* pools = program.GetPools();
    // A negative kind or a state class outside 0 to classCount - 1 stops here, before it can be
    // used to pick a pool.
    if (kind < 0 || pools == nullptr || stateClass < 0 || stateClass >= ModuleStatePools::classCount)
        return nullptr;
    ModuleSlot* module = pools->Allocate (stateClass, kind);
    if (module != nullptr)
        module->globals = program.GetGlobals();  // so that hooks reach the kind before its Init
    return module;
}

void ModuleGraph::ReleaseModule (Program& program, ModuleSlot* module, bool runRelease) noexcept
{
    if (module == nullptr)
        return;
    // The hook has to run before the state goes back to the pools, since from then on it can be
    // given to another instance.
    if (runRelease)
        ModuleRelease (*module);
    if (ModuleStatePools* pools = program.GetPools())
        pools->ReleaseModule (module);
}

// On -1 the modules placed so far stay in the table, so the caller still holds them and has to
// release them.
int ModuleGraph::AllocateLevelModules (Program& program, ModuleSlot** table, int level) noexcept
{
    const ConnectionManager& manager = program.GetManager();
    int begin = 0, end = 0;
    LevelRange (manager, level, begin, end);
    const int tableSize = level == voiceLevel ? voiceTableSize : programTableSize;
    for (int position = begin; position < end; ++position)
    {
        const int index = position - begin;
        // Positions beyond the table get no module and cause no error: with 22 voice instances,
        // positions 20 and 21 are left out, and connections from them are later bound to a silent
        // buffer.
        if (index >= tableSize)
            break;
        const int instance = manager.GetOrderEntry (position);
        if (IsEffectKind (InstanceKind (program, instance)) && ! program.RunsOwnEffects())
        {
            table[index] = nullptr;
            continue;
        }
        ModuleSlot* module = AllocateModule (program, instance);
        if (module == nullptr)
            return -1;
        table[index] = module;
    }
    return 0;
}

PortBuffer* ModuleGraph::MakeOutputBuffer (Program& program, ModuleSlot& module, int port, bool audio) noexcept
{
    KernelGlobals* globals = program.GetGlobals();
    PortBufferPool* pool = globals != nullptr ? globals->portPool : nullptr;
    PortBuffer* buffer = pool != nullptr ? pool->Allocate (audio) : nullptr;
    if (buffer == nullptr)
        return nullptr;
    if (! module.SetOutput (port, buffer))
    {
        pool->Release (buffer);  // a kind whose outputs the kernel reaches some other way
        return nullptr;
    }
    return buffer;
}

void ModuleGraph::DropSourceReference (Program& program, ModuleSlot* module, int port, PortBuffer* buffer, bool audio) noexcept
{
    // A buffer that is not from the pool is never counted down, although binding adds references
    // to the shared silent buffers too. When three connections read one pool buffer, the first two
    // drops end here and the third goes on to release it.
    if (buffer == nullptr || ! buffer->IsFromPool() || buffer->DropReference() > 0)
        return;
    // The output lets go of the buffer before the pool takes it back, so the module cannot write
    // into a buffer that has a new owner. The comparison spares an output that holds a different
    // buffer by now.
    if (module != nullptr && module->GetOutput (port) == buffer)
        module->SetOutput (port, audio ? nullptr : SilentControlBuffer());
    if (KernelGlobals* globals = program.GetGlobals(); globals != nullptr && globals->portPool != nullptr)
        globals->portPool->Release (buffer);
}

// When this returns -2, the connections before the failing one keep their buffers and references,
// and `sources` is not written from the failing one on.
int ModuleGraph::BindConnections (Program& program, int level, ModuleSlot* const* voiceTable,
                                  ModuleSlot* const* programTable, PortBuffer** sources) noexcept
{
    const ConnectionManager& manager = program.GetManager();
    const int v = manager.GetVoiceCount();
    const ConnectionEntry* entries = manager.GetEntries();
    for (int c = 0; c < manager.GetConnectionCount(); ++c)
    {
        const uint32_t word = entries[c].word;
        const int source = ConnectionWord::GetSourceInstance (word);
        const int port = ConnectionWord::GetSourcePort (word);
        const int sourceLevel = InstanceLevel (program, source);
        const int kind = InstanceKind (program, source);
        const int position = manager.GetOrderPosition (source);

        ModuleSlot* module = nullptr;
        if (sourceLevel == voiceLevel)
        {
            // A program-level pass leaves `sources[c]` as it was for a voice-level source, so the
            // caller must not take that entry as bound by this call.
            if (level != voiceLevel)
                continue;
            module = voiceTable != nullptr && position < voiceTableSize ? voiceTable[position] : nullptr;
        }
        else
        {
            // Program modules follow the voices in the order but have a table of their own: with 5
            // voice entries, position 7 is found at programTable[2].
            const int index = position - v;
            module = programTable != nullptr && index >= 0 && index < programTableSize ? programTable[index] : nullptr;
        }

        // This holds even when the program runs its own effects, and it is tested before any
        // buffer is made or counted for the connection.
        if (IsEffectKind (kind))
        {
            Raise (program, effectAsSource);
            return -2;
        }

        // The buffer's sort follows the source port's kind, which a stored
        // signal class cannot contradict.
        const bool audio = IsAudioPort (program, kind, port);
        PortBuffer* buffer = module != nullptr ? module->GetOutput (port) : nullptr;
        // A null or shared silent output has no private buffer yet. The first connection that
        // reads it makes one, and later connections find that buffer and share it, so an output
        // read three times takes one buffer and gains three references.
        if (module != nullptr && (buffer == nullptr || IsSilentBuffer (buffer)))
        {
            PortBuffer* made = MakeOutputBuffer (program, *module, port, audio);
            if (made != nullptr)
                buffer = made;
            else if (module->GetOutputTable() != nullptr && port < module->outputCount)
                return -2;  // the pool is empty
        }
        if (buffer == nullptr)
            buffer = audio ? SilentAudioBuffer() : SilentControlBuffer();  // a source left out of the order
        buffer->AddReference();
        sources[c] = buffer;
    }
    return 0;
}

void ModuleGraph::ResetConnectionSources (Program& program, PortBuffer* const* sources) noexcept
{
    const ConnectionManager& manager = program.GetManager();
    const ConnectionEntry* entries = manager.GetEntries();
    KernelGlobals* globals = program.GetGlobals();
    EngineFatalError* errors = globals != nullptr ? globals->fatalError : nullptr;
    for (int c = 0; c < manager.GetConnectionCount(); ++c)
    {
        const int source = ConnectionWord::GetSourceInstance (entries[c].word);
        // Sources without an order position are passed over. An output read by several connections
        // is filled once for each of them, which gives the same result.
        if (InstanceLevel (program, source) == voiceLevel && manager.GetOrderPosition (source) != ConnectionManager::none)
            ModulePort::Fill (sources[c], 0.0f, errors);
    }
}

void ModuleGraph::ReleaseLevelModules (Program& program, ModuleSlot** table, int tableSize, int releaseFlag) noexcept
{
    for (int i = 0; i < tableSize; ++i)
    {
        ReleaseModule (program, table[i], releaseFlag == 1);
        // Emptying the entry means a second call finds null, which ReleaseModule ignores, and does
        // not return the same state twice.
        table[i] = nullptr;
    }
}

// Only the places of listed modules are written. Other entries of the program table keep what they
// held, so a caller that needs them null has to clear the table beforehand.
void ModuleGraph::PlaceProgramModules (Program& program, ModuleSlot* const* list, ModuleSlot** programTable) noexcept
{
    if (list == nullptr)
        return;
    const ConnectionManager& manager = program.GetManager();
    for (int i = 0; i < Program::moduleListCapacity && list[i] != nullptr; ++i)
    {
        const ModuleInstance* record = list[i]->record;
        if (record == nullptr)
            continue;
        const int index = manager.GetOrderPosition (record->instanceIndex) - manager.GetVoiceCount();
        if (index >= 0 && index < programTableSize && manager.GetOrderPosition (record->instanceIndex) != ConnectionManager::none)
            programTable[index] = list[i];
    }
}

void ModuleGraph::RemapModuleTable (Program& program, const ConnectionManager::RemapTable& remap, ModuleSlot** table,
                                    int tableSize, int oldBase, int oldCount, int newBase, int newCount) noexcept
{
    // The old and new places can overlap, so a move within the table could overwrite a module not
    // yet read. This array has voiceTableSize entries, so `tableSize` must not be above 20.
    ModuleSlot* moved[voiceTableSize] {};
    for (int i = 0; i < oldCount && i < tableSize; ++i)
    {
        ModuleSlot* module = table[i];
        if (module == nullptr)
            continue;
        const int oldPosition = oldBase + i;
        const int newPosition = oldPosition >= 0 && oldPosition < (int) remap.size() ? remap[(size_t) oldPosition] : ConnectionManager::none;
        // With oldBase 5 and newBase 4, table[1] stands for old position 6. If the remap gives 5,
        // the module goes to index 1; if it gives 3, the index is -1 and the module is released.
        const int index = newPosition - newBase;
        if (newPosition != ConnectionManager::none && index >= 0 && index < newCount && index < tableSize)
            moved[index] = module;
        else
            ReleaseModule (program, module, true);  // its instance left the order
    }
    for (int i = 0; i < tableSize; ++i)
        table[i] = moved[i];
}

ModuleGraph::ConnectionView ModuleGraph::GetModuleConnections (const Program& program, int instance) noexcept
{
    ConnectionView view;
    const int first = program.GetManager().GetFirstConnection (instance);
    // The default view, with `first` at -1, is what tells ProcessModule that the instance has no
    // connections.
    if (first == ConnectionManager::none || first >= program.GetManager().GetConnectionCount())
        return view;
    view.first = first;
    view.entry = program.GetModuleEntries() + first;
    const int slot = ModuleInstanceTable::GetFirstInputIndex (instance);
    view.counts = slot >= 0 ? program.GetInputCounts() + slot : nullptr;
    return view;
}

void ModuleGraph::ProcessModule (const Program& program, ModuleSlot& module, int instance, PortBuffer* const* sources) noexcept
{
    const ConnectionView view = GetModuleConnections (program, instance);
    // Entries and sources share the connection number, so both start at `view.first` and stay
    // aligned while the module steps through its inputs.
    if (view.first < 0)
        ModuleProcessVoice (module, nullptr, nullptr, nullptr);
    else
        ModuleProcessVoice (module, view.entry, sources + view.first, view.counts);
}

} // namespace NORVELL_VEXEL
