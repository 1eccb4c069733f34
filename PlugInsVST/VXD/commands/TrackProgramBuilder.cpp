/*
 * Keeps one track's program as a map of stored 16-bit records by instance number plus a connection
 * table, and turns both into the byte images the kernel receives. Edits go through Record, which
 * makes a missing record from its default on first use and then hands out the same one. Records
 * stay in their stored form while they are edited; the sample rate enters only when Send has
 * MakeEngineImage derive the kernel's values. Send changes nothing in the program, so it can be
 * sent again at another rate.
 */
#include "TrackProgramBuilder.h"

#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/ProgramImage.h"
#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/modules/connections/ConnectionWord.h"
#include "VXD/modules/handlers/ModuleHandlerContext.h"
#include "VXD/modules/handlers/ModuleParameterHandlers.h"
#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/ModuleRecordDefaults.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int headerBytes = ModuleStateWords::headerBytes;
constexpr int notPresent = -1;
constexpr int validColumn = 3;
constexpr int maxRecordWords = 512;

// The index counts bytes from the start of the words, so byte 10 is the first byte of word 5. The
// value is cut to its low 8 bits, and the caller has sized the words to cover the index.
void PutByte (std::vector<int16_t>& words, int byte, int value)
{
    auto* bytes = reinterpret_cast<uint8_t*> (words.data());
    bytes[byte] = (uint8_t) value;
}
} // namespace

TrackProgramBuilder::TrackProgramBuilder (int trackNumber)
    : track (trackNumber >= 1 && trackNumber <= 16 ? trackNumber : 1),
      connections (std::make_unique<ConnectionManager>())
{
    if (std::vector<int16_t>* header = Record (programHeaderInstance))
    {
        // Both ends get the same note, so the range holds exactly one: with the first pad at 60,
        // track 10 gets 69 to 69.
        const int note = firstPadNote + track - 1;
        (*header)[TrackProgramBuilder::lowNoteColumn] = (int16_t) note;
        (*header)[TrackProgramBuilder::highNoteColumn] = (int16_t) note;
    }
}

// The destructor and the moves are defined here because the header only forward-declares
// ConnectionManager, and its unique_ptr needs the complete type to delete it.
TrackProgramBuilder::~TrackProgramBuilder() = default;
TrackProgramBuilder::TrackProgramBuilder (TrackProgramBuilder&&) noexcept = default;
TrackProgramBuilder& TrackProgramBuilder::operator= (TrackProgramBuilder&&) noexcept = default;

bool TrackProgramBuilder::HoldsRecordOf (int instance) noexcept
{
    // Instance 51 lies inside the range but its content is the connection table, so it gets no
    // record of its own.
    if (instance >= 0 && instance <= lastProgramInstance)
        return instance != connectionsInstance;
    return instance >= firstSampleRecordInstance && instance <= lastSampleRecordInstance
           && ModuleInstanceTable::GetNumber (instance) <= maxChunkNumber;
}

std::vector<int16_t>* TrackProgramBuilder::Record (int instance)
{
    if (! HoldsRecordOf (instance))
        return nullptr;
    if (auto found = records.find (instance); found != records.end())
        return &found->second;
    // The default is written into a zeroed buffer of the largest size, as its length is known only
    // from the returned word count.
    std::vector<int16_t> record ((size_t) maxRecordWords, 0);
    const int words = ModuleRecordDefaults::WriteForInstance (instance, record);
    if (words <= 0)
        return nullptr;
    // The trimmed size is the record's length from here on: SetColumn and SetPayload check their
    // bounds against it.
    record.resize ((size_t) words);
    // Word 3 of -1 marks an instance that is not there; a long header has a present bit.
    if (! ModuleRecordHeader::IsLong (record.data()) && words > validColumn && record[validColumn] == notPresent)
        record[validColumn] = 0;
    if (ModuleRecordHeader::IsLong (record.data()))
        record[1] = (int16_t) ((uint16_t) record[1] | ModuleRecordHeader::presentBit);
    // Map nodes do not move, so the pointer stays valid while other records are added, until this
    // one is removed.
    return &records.emplace (instance, std::move (record)).first->second;
}

std::vector<int16_t>* TrackProgramBuilder::FindRecord (int instance)
{
    const auto found = records.find (instance);
    return found != records.end() ? &found->second : nullptr;
}

bool TrackProgramBuilder::RemoveRecord (int instance)
{
    if (records.erase (instance) == 0)
        return false;
    // Connections go with the record, so no entry still names an instance that has left the
    // program.
    connections->RemoveConnectionsOfModule (instance);
    return true;
}

bool TrackProgramBuilder::SetColumn (int instance, int column, int value)
{
    std::vector<int16_t>* record = Record (instance);
    // Columns count from the start of the record, header included. Those in the short header are
    // refused, since they hold what identifies the record.
    if (record == nullptr || column < ModuleRecordHeader::shortHeaderWords || column >= (int) record->size())
        return false;
    (*record)[(size_t) column] = (int16_t) value;
    return true;
}

bool TrackProgramBuilder::SetPayload (int instance, int offset, const void* bytes, int count)
{
    std::vector<int16_t>* record = Record (instance);
    if (record == nullptr || ! ModuleRecordHeader::IsLong (record->data()) || offset < 0 || count < 0)
        return false;
    // Everything is in bytes here: header words times two, then the offset. Negative values were
    // refused above, so the casts to size_t cannot wrap.
    const size_t first = (size_t) ModuleRecordHeader::longHeaderWords * 2 + (size_t) offset;
    if (first + (size_t) count > record->size() * 2)
        return false;
    std::memcpy (reinterpret_cast<uint8_t*> (record->data()) + first, bytes, (size_t) count);
    return true;
}

bool TrackProgramBuilder::SetRecord (std::span<const int16_t> stored)
{
    // The order matters: the short header must be there before GetHeaderWords may read it to tell
    // how long the whole header is.
    if (stored.size() < (size_t) ModuleRecordHeader::shortHeaderWords
        || stored.size() < (size_t) ModuleRecordHeader::GetHeaderWords (stored.data()))
        return false;
    const int instance = ModuleInstanceTable::FindInstance (ModuleRecordHeader::GetLevel (stored.data()),
                                                            ModuleRecordHeader::GetKind (stored.data()),
                                                            ModuleRecordHeader::GetInstance (stored.data()));
    if (! HoldsRecordOf (instance))
        return false;
    // A record already held for the instance is replaced whole, and the present mark stays as
    // stored, unlike in Record.
    records[instance] = std::vector<int16_t> (stored.begin(), stored.end());
    return true;
}

bool TrackProgramBuilder::Connect (int source, int sourcePort, int destination, int destinationPort, int amount, int mode)
{
    // The caller gives no signal class: it follows from the kind of the source's output port, and
    // a port that does not exist ends the call here.
    PortKind kind {};
    if (! ModuleKindTable::GetOutputPortKind (ModuleInstanceTable::GetKind (source), sourcePort, kind))
        return false;
    return connections->AddConnection ((int) kind, source, sourcePort, 0, destination, destinationPort, amount, 0, mode) >= 0;
}

bool TrackProgramBuilder::AddConnectionEntry (const ConnectionEntry& entry)
{
    // The packed word is taken apart and goes through AddConnection like a new connection, so the
    // table applies its own checks to it.
    const uint32_t w = entry.word;
    return connections->AddConnection (ConnectionWord::GetSignalClass (w), ConnectionWord::GetSourceInstance (w),
                                       ConnectionWord::GetSourcePort (w), ConnectionWord::GetSubIndex (w),
                                       ConnectionWord::GetDestinationInstance (w), ConnectionWord::GetDestinationPort (w),
                                       entry.amount, entry.value2, ConnectionWord::GetMode (w))
           >= 0;
}

int TrackProgramBuilder::GetConnectionCount() const noexcept { return connections->GetConnectionCount(); }
const ConnectionEntry* TrackProgramBuilder::GetConnections() const noexcept { return connections->GetEntries(); }

std::vector<int16_t> TrackProgramBuilder::MakeEngineImage (std::span<const int16_t> stored, float sampleRate, int dspBytes)
{
    if (stored.size() < (size_t) ModuleRecordHeader::shortHeaderWords
        || stored.size() < (size_t) ModuleRecordHeader::GetHeaderWords (stored.data()))
        return {};
    const int kind = ModuleRecordHeader::GetKind (stored.data());
    const int stateWords = ModuleParameterHandlers::GetStateWordCount (kind);
    // The handler's word count includes the words before the first value, which are taken off;
    // each value has 4 bytes. Ten values give 40 bytes, and a limit of 32 cuts that to 32, so with
    // the 24-byte header the image has 56 bytes or 28 words.
    int bytes = std::max (0, stateWords - ModuleStateWords::firstWord) * 4;
    if (dspBytes > 0)
        bytes = std::min (bytes, dspBytes);
    if (bytes <= 0 || ! ModuleParameterHandlers::HasLoadHandler (kind))
        return {};

    std::vector<int16_t> image ((size_t) (headerBytes + bytes) / 2, 0);
    auto* raw = reinterpret_cast<uint8_t*> (image.data());
    // The state words lie over the image's own memory, so what the handler loads lands in the
    // image without a further copy.
    ModuleStateWords values = ModuleStateWords::OfImage (raw, (size_t) (headerBytes + bytes));
    if (! ModuleParameterHandlers::Load (kind, stored.data(), (int) stored.size(), values,
                                         ModuleHandlerContext::ForRate (sampleRate)))
        return {};
    // The header's kind, version, number and level, as the kernel's own header keeps them.
    PutByte (image, 10, kind);
    PutByte (image, ModuleStateWords::versionByteOffset, ModuleRecordHeader::GetVersion (stored.data()));
    // The number is split low byte first: 300 becomes 44 in byte 12 and 1 in byte 13.
    const int number = ModuleRecordHeader::GetInstance (stored.data());
    PutByte (image, 12, number & 0xff);
    PutByte (image, 13, (number >> 8) & 0xff);
    PutByte (image, 15, ModuleRecordHeader::GetLevel (stored.data()));
    return image;
}

std::vector<int16_t> TrackProgramBuilder::MakeConnectionImage() const
{
    return MakeConnectionImage (*connections);
}

std::vector<int16_t> TrackProgramBuilder::MakeConnectionImage (const ConnectionManager& table)
{
    const int count = table.GetConnectionCount();
    // The head stays zero and holds no entry count, so the count shows only in the image's size.
    // An empty table gives the 28 head bytes alone, or 14 words.
    std::vector<int16_t> image ((size_t) (connectionHeadBytes + count * (int) sizeof (ConnectionEntry)) / 2, 0);
    if (count > 0)
        std::memcpy (reinterpret_cast<uint8_t*> (image.data()) + connectionHeadBytes, table.GetEntries(),
                     (size_t) count * sizeof (ConnectionEntry));
    return image;
}

bool TrackProgramBuilder::Send (AudioKernelProxy& proxy, float sampleRate) const
{
    bool complete = true;
    for (const auto& [instance, stored] : records)
    {
        // The kernel's record size includes the header, so that is taken off to get the limit for
        // the values. A result of zero or less sets no limit.
        const int dspBytes = ProgramImage::GetRecordBytes (instance) - headerBytes;
        const std::vector<int16_t> image = MakeEngineImage (stored, sampleRate, dspBytes);
        if (image.empty())
        {
            // A record without an engine form is left out, but the others and the connections
            // still go out; only the result tells of it.
            complete = false;
            continue;
        }
        proxy.SendSampleData (ModuleInstanceTable::GetKind (instance), ModuleInstanceTable::GetLevel (instance), track,
                              ModuleInstanceTable::GetNumber (instance), image.data(), (int) image.size() * 2, false);
    }
    // The list is sent even when it is empty, as its bare head.
    const std::vector<int16_t> list = MakeConnectionImage();
    proxy.SendSampleData (ModuleKinds::connections, ModuleInstanceTable::GetLevel (connectionsInstance), track, 0,
                          list.data(), (int) list.size() * 2, false);
    return complete;
}

} // namespace NORVELL_VEXEL
