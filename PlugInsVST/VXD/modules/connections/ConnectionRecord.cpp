/*
 * Converts a connection between its packed in-memory entry and its stored eight-word form. Reading
 * resolves both ends from level, kind and number to instance indices, has the endpoints and ports
 * validated, and packs the entry last. Writing goes the other way and asks the instance table for
 * the three values behind each index, so the indices themselves are not stored. The batch writer
 * encodes entry after entry, bounded by the room in the output.
 */
#include "ConnectionRecord.h"

#include "ConnectionEndpoints.h"
#include "ConnectionWord.h"

namespace NORVELL_VEXEL
{
namespace
{
// The uint16_t cast makes the shift unsigned: the word 0x8001, which is -32767, gives 128 here and
// 1 from Low.
constexpr int High (int16_t word) noexcept { return ((uint16_t) word >> 8) & 0xff; }
constexpr int Low (int16_t word) noexcept { return (uint16_t) word & 0xff; }
// Masking both bytes keeps an oversized value out of its neighbour: Word (0x102, 3) is 0x0203.
constexpr int16_t Word (int high, int low) noexcept { return (int16_t) (uint16_t) (((high & 0xff) << 8) | (low & 0xff)); }
} // namespace

ConnectionRecord::DecodeResult ConnectionRecord::Decode (const int16_t* record, ConnectionEntry& out) noexcept
{
    const int source = ModuleInstanceTable::FindInstance (High (record[0]), Low (record[1]), High (record[1]));
    if (source < 0)
        return DecodeResult::unknownSource;
    const int destination = ModuleInstanceTable::FindInstance (High (record[3]), Low (record[4]), High (record[4]));
    if (destination < 0)
        return DecodeResult::unknownDestination;

    const int sourcePort = Low (record[2]);
    const int destinationPort = Low (record[5]);
    switch (ConnectionEndpoints::Validate (source, sourcePort, destination, destinationPort))
    {
        case ConnectionEndpoints::Check::sourceNotConnectable:      return DecodeResult::sourceNotConnectable;
        case ConnectionEndpoints::Check::destinationNotConnectable: return DecodeResult::destinationNotConnectable;
        case ConnectionEndpoints::Check::noSuchSourcePort:          return DecodeResult::noSuchSourcePort;
        case ConnectionEndpoints::Check::noSuchDestinationPort:     return DecodeResult::noSuchDestinationPort;
        case ConnectionEndpoints::Check::ok:                        break;
    }

    // Stray upper bits in the stored bytes are dropped, so a sub-index byte of 0x13 becomes 3. The
    // ports go in as read because Validate has accepted them.
    MakeConnectionWord (out, High (record[2]) & 7, source, sourcePort, High (record[5]) & 0xf, destination,
                        destinationPort, record[6], record[7], Low (record[3]) & 3, Low (record[0]) & 1);
    return DecodeResult::ok;
}

void ConnectionRecord::Encode (const ConnectionEntry& entry, int16_t* out) noexcept
{
    const uint32_t word = entry.word;
    // The word holds just a 7-bit index, so level, number and kind are those the table gives at
    // the time of this call.
    const int source = ConnectionWord::GetSourceInstance (word);
    const int destination = ConnectionWord::GetDestinationInstance (word);

    out[0] = Word (ModuleInstanceTable::GetLevel (source), ConnectionWord::GetFlag (word));
    out[1] = Word (ModuleInstanceTable::GetNumberByte (source), ModuleInstanceTable::GetKind (source));
    out[2] = Word (ConnectionWord::GetSignalClass (word), ConnectionWord::GetSourcePort (word));
    out[3] = Word (ModuleInstanceTable::GetLevel (destination), ConnectionWord::GetMode (word));
    out[4] = Word (ModuleInstanceTable::GetNumberByte (destination), ModuleInstanceTable::GetKind (destination));
    out[5] = Word (ConnectionWord::GetSubIndex (word), ConnectionWord::GetDestinationPort (word));
    out[6] = entry.amount;
    out[7] = entry.value2;
}

int WriteConnectionRecords (const ConnectionEntry* entries, int count, int16_t* out, int outWordCapacity) noexcept
{
    if (entries == nullptr || out == nullptr || count <= 0 || outWordCapacity < ConnectionRecord::wordCount)
        return 0;
    // The division drops a partial record: 20 words hold 2 records, and the last 4 words stay
    // untouched.
    const int fits = outWordCapacity / ConnectionRecord::wordCount;
    const int written = count < fits ? count : fits;
    for (int i = 0; i < written; ++i)
        ConnectionRecord::Encode (entries[i], out + ConnectionRecord::wordCount * i);
    return written;
}

} // namespace NORVELL_VEXEL
