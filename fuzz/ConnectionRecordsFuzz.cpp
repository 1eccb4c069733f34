// Reads arbitrary bytes as a program's module records the way the program
// reader does: walks the records and hands the Connections record's stored
// connections to a connection table. Then checks what the table promises and
// that writing it back and reading it again gives the same table.

#include "VXD/modules/ModuleKind.h"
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
    // A trap ends the process at once, so libFuzzer reports the input that broke the rule; unlike
    // assert, it also works in builds with NDEBUG.
    if (! condition)
        __builtin_trap();
}

void CheckTable (const ConnectionManager& table)
{
    const int count = table.GetConnectionCount();
    Require (count >= 0 && count <= ConnectionManager::maxConnections);
    int perInput = 0;
    // A connection ends at exactly one input slot, so the counts per slot must add up to the
    // table's count; a stale counter after an edit shows up here.
    for (int slot = 0; slot < ModuleInstanceTable::inputSlotCapacity; ++slot)
        perInput += table.GetConnectionsPerInput (slot);
    Require (perInput == count);
    for (int i = 0; i < count; ++i)
    {
        const uint32_t word = table.GetEntries()[i].word;
        // The entries stay sorted by key. Equal neighbours pass, so this does not prove that keys
        // are unique.
        if (i > 0)
            Require (ConnectionWord::GetKey (table.GetEntries()[i - 1]) <= ConnectionWord::GetKey (word));
        Require (ConnectionEndpoints::AreValid (ConnectionWord::GetSourceInstance (word), ConnectionWord::GetSourcePort (word),
                                                ConnectionWord::GetDestinationInstance (word),
                                                ConnectionWord::GetDestinationPort (word)));
        // A sub-index from 1 to 5 must not remain in the table: 0 and 6 pass, 3 traps.
        const int sub = ConnectionWord::GetSubIndex (word);
        Require (sub == 0 || sub > 5);
        // The first connection recorded for a destination instance can't lie after one that is
        // known to end there.
        Require (table.GetFirstConnection (ConnectionWord::GetDestinationInstance (word)) <= i);
    }
    Require (table.GetTotalOrdered() <= ConnectionManager::maxOrdered);
    Require (table.GetVoiceCount() <= ConnectionManager::maxVoiceOrdered);
    Require (table.GetProgramCount() <= ConnectionManager::maxProgramOrdered);
    // Order entries and order positions must be inverses of each other. This also rules out an
    // entry listed twice: at positions 2 and 5 its single stored position could match only one of
    // them.
    for (int p = 0; p < table.GetTotalOrdered(); ++p)
        Require (table.GetOrderPosition (table.GetOrderEntry (p)) == p);
}

void LoadConnections (const int16_t* words, int wordCount, int claimed)
{
    // The read also hands its connections back through this array, which has room for a full table
    // whatever count the input claims.
    std::array<ConnectionEntry, ConnectionManager::maxConnections> entries {};
    ConnectionManager table;
    table.AddConnectionsFromRecords (words, wordCount, claimed, true, 0, entries.data());
    CheckTable (table);

    // Sized to exactly what the table needs, so the writer has no spare room and must still write
    // every connection.
    std::vector<int16_t> stored ((size_t) table.GetConnectionCount() * ConnectionRecord::wordCount);
    const int written = WriteConnectionRecords (table.GetEntries(), table.GetConnectionCount(), stored.data(), (int) stored.size());
    Require (written == table.GetConnectionCount());

    std::array<ConnectionEntry, ConnectionManager::maxConnections> again {};
    ConnectionManager reread;
    reread.AddConnectionsFromRecords (stored.data(), (int) stored.size(), written, true, 0, again.data());
    Require (reread.GetConnectionCount() == table.GetConnectionCount());
    // Both reads must give the same keys in the same order; only the keys are compared.
    for (int i = 0; i < written; ++i)
        Require (ConnectionWord::GetKey (again[(size_t) i]) == ConnectionWord::GetKey (entries[(size_t) i]));

    // Edits the kernel applies by index keep the promises too.
    ConnectionManager::RemapTable remap;
    if (table.GetConnectionCount() > 0)
    {
        // Takes out the middle entry, index 2 of 5 or index 0 of 1. The remap is checked against
        // the order as it is after the removal, so no target may point past the shortened list.
        table.RemoveConnectionAt (table.GetConnectionCount() / 2, &remap);
        CheckTable (table);
        for (uint8_t to : remap)
            Require (to == ConnectionManager::none || to < table.GetTotalOrdered());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // An odd last byte is dropped: 7 bytes give 3 words. The bytes are copied because the fuzzer's
    // buffer need not be aligned for 16-bit reads.
    std::vector<int16_t> words (size / 2);
    if (! words.empty())
        std::memcpy (words.data(), data, words.size() * 2);

    // If this stays false, the whole input is read as a bare list instead, so inputs without a
    // usable Connections record still exercise the table. With 16 words the claimed count is then
    // 16 / 4 + 3 = 7.
    bool sawConnections = false;
    ModuleRecordWalker walker (words.data(), words.size());
    ModuleRecordView record;
    while (walker.Next (record))
    {
        // Checked before the payload is touched, since LoadConnections relies on the record lying
        // wholly inside the words.
        Require (record.words + record.lengthWords <= words.data() + words.size());
        if (record.kind == ModuleKinds::connections && record.headerForm == 1)
        {
            sawConnections = true;
            LoadConnections (record.GetPayload(), record.GetPayloadWords(), record.GetPayloadWords() / ConnectionRecord::wordCount);
        }
    }
    // However the walk ended, the walker must not have moved past the end of the words.
    Require (walker.GetOffset() <= words.size());

    // Also as a bare list whose count claims more than the words hold.
    if (! sawConnections)
        LoadConnections (words.data(), (int) words.size(), (int) words.size() / 4 + 3);
    return 0;
}
