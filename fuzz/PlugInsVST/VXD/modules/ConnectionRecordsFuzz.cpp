// Reads arbitrary bytes as a program's module records the way the program
// reader does: walks the records and hands the Connections record's stored
// connections to a connection table. Then checks what the table promises and
// that writing it back and reading it again gives the same table.

#include "FuzzSeeds.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/ModuleRecordWalker.h"
#include "VXD/modules/connections/ConnectionEndpoints.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionRecord.h"
#include "VXD/modules/connections/ConnectionWord.h"

#include <array>
#include <cstring>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
void Require (bool condition)
{
    if (! condition)
        __builtin_trap();
}

void CheckTable (const ConnectionManager& table)
{
    const int count = table.GetConnectionCount();
    Require (count >= 0 && count <= ConnectionManager::maxConnections);
    int perInput = 0;
    for (int slot = 0; slot < ModuleInstanceTable::inputSlotCapacity; ++slot)
        perInput += table.GetConnectionsPerInput (slot);
    Require (perInput == count);
    for (int i = 0; i < count; ++i)
    {
        const uint32_t word = table.GetEntries()[i].word;
        if (i > 0)
            Require (ConnectionWord::GetKey (table.GetEntries()[i - 1]) <= ConnectionWord::GetKey (word));
        Require (ConnectionEndpoints::AreValid (ConnectionWord::GetSourceInstance (word), ConnectionWord::GetSourcePort (word),
                                                ConnectionWord::GetDestinationInstance (word),
                                                ConnectionWord::GetDestinationPort (word)));
        const int sub = ConnectionWord::GetSubIndex (word);
        Require (sub == 0 || sub > 5);
        Require (table.GetFirstConnection (ConnectionWord::GetDestinationInstance (word)) <= i);
    }
    Require (table.GetTotalOrdered() <= ConnectionManager::maxOrdered);
    Require (table.GetVoiceCount() <= ConnectionManager::maxVoiceOrdered);
    Require (table.GetProgramCount() <= ConnectionManager::maxProgramOrdered);
    for (int p = 0; p < table.GetTotalOrdered(); ++p)
        Require (table.GetOrderPosition (table.GetOrderEntry (p)) == p);
}

void LoadConnections (const int16_t* words, int wordCount, int claimed)
{
    std::array<ConnectionEntry, ConnectionManager::maxConnections> entries {};
    ConnectionManager table;
    table.AddConnectionsFromRecords (words, wordCount, claimed, true, 0, entries.data());
    CheckTable (table);

    std::vector<int16_t> stored ((size_t) table.GetConnectionCount() * ConnectionRecord::wordCount);
    const int written = WriteConnectionRecords (table.GetEntries(), table.GetConnectionCount(), stored.data(), (int) stored.size());
    Require (written == table.GetConnectionCount());

    std::array<ConnectionEntry, ConnectionManager::maxConnections> again {};
    ConnectionManager reread;
    reread.AddConnectionsFromRecords (stored.data(), (int) stored.size(), written, true, 0, again.data());
    Require (reread.GetConnectionCount() == table.GetConnectionCount());
    for (int i = 0; i < written; ++i)
        Require (ConnectionWord::GetKey (again[(size_t) i]) == ConnectionWord::GetKey (entries[(size_t) i]));

    // Edits the kernel applies by index keep the promises too.
    ConnectionManager::RemapTable remap;
    if (table.GetConnectionCount() > 0)
    {
        table.RemoveConnectionAt (table.GetConnectionCount() / 2, &remap);
        CheckTable (table);
        for (uint8_t to : remap)
            Require (to == ConnectionManager::none || to < table.GetTotalOrdered());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::vector<int16_t> words (size / 2);
    if (! words.empty())
        std::memcpy (words.data(), data, words.size() * 2);

    bool sawConnections = false;
    ModuleRecordWalker walker (words.data(), words.size());
    ModuleRecordView record;
    while (walker.Next (record))
    {
        Require (record.words + record.lengthWords <= words.data() + words.size());
        if (record.kind == ModuleKinds::connections && record.headerForm == 1)
        {
            sawConnections = true;
            LoadConnections (record.GetPayload(), record.GetPayloadWords(), record.GetPayloadWords() / ConnectionRecord::wordCount);
        }
    }
    Require (walker.GetOffset() <= words.size());

    // Also as a bare list whose count claims more than the words hold.
    if (! sawConnections)
        LoadConnections (words.data(), (int) words.size(), (int) words.size() / 4 + 3);
    return 0;
}

namespace
{
// A program of an Oscillator record and a Connections record holding what the
// connection table's writer produces for the table.
std::vector<int16_t> Program (const ConnectionManager& table)
{
    std::vector<int16_t> words (3 + 20, 0);
    ModuleRecordHeader::WriteShort (words.data(), 0, ModuleKindTable::GetVersion (ModuleKinds::oscillator),
                                    ModuleKinds::oscillator, 0, 23);
    const size_t at = words.size();
    const int count = table.GetConnectionCount();
    words.resize (at + 3 + (size_t) count * 8);
    ModuleRecordHeader::WriteShort (&words[at], 1, ModuleKindTable::GetVersion (ModuleKinds::connections),
                                    ModuleKinds::connections, 0, 3 + 8 * count);
    WriteConnectionRecords (table.GetEntries(), count, &words[at + 3], count * 8);
    return words;
}

void AddSeed (std::vector<std::vector<uint8_t>>& seeds, const std::vector<int16_t>& words)
{
    const auto* bytes = reinterpret_cast<const uint8_t*> (words.data());
    seeds.emplace_back (bytes, bytes + words.size() * sizeof (int16_t));
}
} // namespace

// Seeds: an empty table, a typical voice and a full table of 80 connections.
void VexelFuzzSeeds (std::vector<std::vector<uint8_t>>& seeds)
{
    ConnectionManager empty;

    ConnectionManager voice;
    voice.AddConnection (4, 0, 0, 0, 14, 0, 16256, 0, 0);   // Keyboard trig into Envelope 1
    voice.AddConnection (3, 0, 1, 0, 1, 0, 16256, 0, 0);    // Keyboard pitch into Oscillator 1
    voice.AddConnection (1, 1, 0, 0, 10, 0, 16256, 0, 0);   // Oscillator 1 into Filter 1
    voice.AddConnection (0, 14, 0, 0, 10, 1, 4064, 0, 0);   // Envelope 1 into the cutoff
    voice.AddConnection (1, 10, 0, 0, 20, 0, 16256, 0, 0);  // Filter 1 into Vca 1
    voice.AddConnection (0, 14, 0, 0, 20, 1, 16256, 7, 2);  // inverted, second value 7
    voice.AddConnection (3, 48, 0, 3, 1, 1, -8128, 0, 1);   // ProgInputs with sub-index 3

    ConnectionManager full;
    for (int source = 1; source <= 9 && full.GetConnectionCount() < 80; ++source)
        for (int port = 0; port < 2; ++port)
            for (int destination = 49; destination <= 50; ++destination)
                for (int input = 0; input < 10 && full.GetConnectionCount() < 80; ++input)
                    full.AddConnection (port == 0 ? 1 : 5, source, port, 0, destination, input, 16256, 0, 0);

    AddSeed (seeds, Program (empty));
    AddSeed (seeds, Program (voice));
    AddSeed (seeds, Program (full));
}
