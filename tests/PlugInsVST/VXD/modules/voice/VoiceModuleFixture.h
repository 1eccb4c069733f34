/*
 * Lets tests run voice modules without a kernel. VoiceModuleFixture prepares the globals, dispatch
 * table and sample rate and builds blank stored records. A TestModule takes such a record and the
 * globals, loads the record into its engine record, and gives the slot its output buffers. Tests
 * then call Connect to wire inputs, Init to prepare the state and Process once for each block. The
 * fixture must outlive its modules, which keep a reference to its globals.
 */
#pragma once

#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/ModuleConnectionEntry.h"
#include "VXD/modules/runtime/ModuleDispatch.h"
#include "VXD/modules/runtime/ModuleDispatchTable.h"
#include "VXD/modules/runtime/ModuleInstance.h"
#include "VXD/modules/runtime/ModuleSlot.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/ProgramRecordSource.h"
#include "VXD/modules/ModuleLibrary.h"
#include "VXD/modules/ModuleLibraryCatalogue.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/ModuleKindTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vexel_test
{
/** A track program that only carries a ProgramHeader record. */
class HeaderProgram : public NORVELL_VEXEL::ProgramRecordSource
{
public:
    HeaderProgram() { header.header.Init (1, 47, nullptr); }
    NORVELL_VEXEL::ModuleInstance* GetInstanceRecord (int instance) noexcept override
    {
        // Instances other than 47 give null, so callers find no further records in this program.
        return instance == 47 ? &header.header : nullptr;
    }
    NORVELL_VEXEL::ModuleInstanceStorage<64> header;
};

/** One module instance outside a kernel: its state (a ModuleSlot and the
    kind's own part), its engine record filled by the kind's LOAD handler from
    a stored record, and test-owned output buffers. */
class TestModule
{
public:
    // The slot points into this object's storage and outputs, so a TestModule must stay where it
    // was built; a copy would still use the first one's buffers. The storage is 512 units of 16
    // bytes, 8192 bytes in all, and starts zeroed.
    TestModule (NORVELL_VEXEL::KernelGlobals& globals, int kind, int instance, std::vector<int16_t> record)
        : kind (kind), globals (globals), storage (8192 / 16)
    {
        // The engine hands a module one count per input port.
        inputCountsSize = NORVELL_VEXEL::ModuleKindTable::GetInputCount (kind);
        using namespace NORVELL_VEXEL;
        slot = new (storage.data()) ModuleSlot();
        // Init comes before the output loop below, which relies on the slot's outputCount.
        slot->Init (kind, &globals);
        engineRecord.header.Init (1, instance, &globals);
        ModuleStateWords words (engineRecord.header);
        ModuleParameterHandlers::LoadRecord (record.data(), (int) record.size(), words, ModuleHandlerContext::FromGlobals (globals));
        for (int port = 0; port < slot->outputCount; ++port)
        {
            // The kind stays Audio unless the table lookup changes it.
            PortKind portKind = PortKind::Audio;
            ModuleKindTable::GetOutputPortKind (kind, port, portKind);
            outputs[port] = PortBuffer (ModuleKindTable::IsBufferPort (portKind) ? PortBuffer::layoutBlock : PortBuffer::layoutFourValues);
            // The count is set after the assignment above, which replaces the whole buffer.
            outputs[port].referenceCount = 1;
            slot->SetOutput (port, &outputs[port]);
        }
    }

    int Init (int voice = 0) { return NORVELL_VEXEL::ModuleInit (*slot, kind, &engineRecord.header, voice, globals); }
    void Process()
    {
        if (! counts.empty() && (int) counts.size() < inputCountsSize)
            counts.resize ((size_t) inputCountsSize, 0);
        // Inputs with no connections at all are passed as a null count pointer, not as a row of
        // zeros.
        NORVELL_VEXEL::ModuleProcessVoice (*slot, connections.data(), sources.data(), counts.empty() ? nullptr : counts.data());
    }
    NORVELL_VEXEL::ModuleStateWords Words() { return NORVELL_VEXEL::ModuleStateWords (engineRecord.header); }
    template <typename State>
    State& As() { return static_cast<State&> (*slot); }

    /** Connects `source` to input `input` (inputs must be connected in order). */
    void Connect (int input, NORVELL_VEXEL::PortBuffer* source, int amount = 16256, int mode = 1, int sourceInstance = 0,
                  int sourcePort = 0)
    {
        using namespace NORVELL_VEXEL;
        // The first connection sizes counts for every input the kind has, so Process need not grow
        // it later.
        if ((int) counts.size() <= input)
            counts.resize ((size_t) std::max (input + 1, inputCountsSize), 0);
        ModuleConnectionEntry entry;
        entry.word = BitSetField (0, (uint32_t) mode, ModuleConnectionEntry::modeField);
        entry.word = BitSetField (entry.word, (uint32_t) sourceInstance, ModuleConnectionEntry::sourceInstanceField);
        entry.word = BitSetField (entry.word, (uint32_t) sourcePort, ModuleConnectionEntry::sourcePortField);
        entry.amount = (int16_t) amount;
        // Connections and sources are parallel flat lists, and counts says how many entries belong
        // to each input in turn. Connecting inputs 0 and 2 gives counts 1, 0, 1 and two entries;
        // connecting 2 before 0 would give each input the other's source.
        connections.push_back (entry);
        sources.push_back (source);
        ++counts[(size_t) input];
    }
    /** An input port with no connection before a connected one. */
    void Skip (int input)
    {
        // No entry is pushed, so the input's count stays as it was, normally 0.
        if ((int) counts.size() <= input)
            counts.resize ((size_t) std::max (input + 1, inputCountsSize), 0);
    }

    const int kind;
    NORVELL_VEXEL::KernelGlobals& globals;
    std::vector<std::aligned_storage_t<16, 16>> storage;
    // Starts out in storage, but a test may point it at a state held elsewhere, provided that
    // state gets the outputs too.
    NORVELL_VEXEL::ModuleSlot* slot = nullptr;
    NORVELL_VEXEL::ModuleInstanceStorage<512> engineRecord;
    NORVELL_VEXEL::PortBuffer outputs[15];
    std::vector<NORVELL_VEXEL::ModuleConnectionEntry> connections;
    // Not owned: the source buffers must live as long as the module is processed.
    std::vector<NORVELL_VEXEL::PortBuffer*> sources;
    std::vector<uint8_t> counts;
    int inputCountsSize = 0;
};

/** Kernel globals with the module library registered, and record builders. */
class VoiceModuleFixture
{
public:
    explicit VoiceModuleFixture (double rate = 44100.0) : globals (std::make_unique<NORVELL_VEXEL::KernelGlobals>())
    {
        // The catalogue and the table pointer are set first, as registration reads the one and
        // fills the table behind the other. The globals point at this fixture's own table, so the
        // fixture must not move.
        globals->catalogue = &NORVELL_VEXEL::ModuleLibraryCatalogue::Get();
        globals->dispatch = &table;
        NORVELL_VEXEL::ModuleLibrary::RegisterModuleKinds (table, globals->catalogue);
        NORVELL_VEXEL::SetSampleRateConstants (*globals, rate);
    }

    /** A stored record of a kind at its current version, parameters zero. */
    static std::vector<int16_t> Record (int kind)
    {
        const int words = NORVELL_VEXEL::ModuleKindTable::GetWordCount (kind);
        // Three header words come before the kind's own words, so record[3] is the first
        // parameter.
        std::vector<int16_t> record ((size_t) (3 + words), 0);
        NORVELL_VEXEL::ModuleRecordHeader::WriteShort (record.data(), 0, NORVELL_VEXEL::ModuleKindTable::GetVersion (kind), kind, 0,
                                                       (int) record.size());
        return record;
    }

    /** Puts a program header on track 1 with these flags and values. */
    void SetProgramHeader (uint32_t flags, float portamento = 0.0f, float voiceDetune = 0.0f, float unisonDetune = 0.0f)
    {
        // The words write straight into the program's header record, so a second call replaces the
        // earlier values.
        NORVELL_VEXEL::ModuleStateWords words (program.header.header);
        words.SetBits (6, flags);
        words.SetFloat (7, portamento);
        words.SetFloat (9, voiceDetune);
        words.SetFloat (10, unisonDetune);
        globals->programs[0] = &program;
    }

    std::unique_ptr<NORVELL_VEXEL::KernelGlobals> globals;
    NORVELL_VEXEL::ModuleDispatchTable table;
    HeaderProgram program;
};

} // namespace vexel_test
