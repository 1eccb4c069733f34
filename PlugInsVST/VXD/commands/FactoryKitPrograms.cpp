/*
 * Keeps sixteen editable track programs in memory and moves them, with the project's global
 * records, to and from snapshot streams. Edits look a program up by track 1 to 16 and change its
 * records or connection table in place; for records, track 0 means the global ones. The snapshot
 * methods count tracks from 0 to 15 and add 1 before the lookup. Both snapshot readers that
 * restore data collect and check all of it before they replace anything, so a stream that fails
 * leaves the current state as it was.
 */
#include "FactoryKitPrograms.h"

#include "FactoryKit.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKindTable.h"
#include "VXD/modules/connections/ConnectionManager.h"
#include "VXD/storage/VXDGlobalModuleRecords.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int validWord = 3;
constexpr int32_t programMagic = 0x4b505246; // "FRPK"

// For the snapshot methods' tracks, 0 to 15; GetProgram checks the 1 to 16 numbering.
bool IsTrackIndex (int track) noexcept { return track >= 0 && track < FactoryKitPrograms::trackCount; }

bool ReadInt (juce::InputStream& stream, int32_t& value)
{
    uint8_t bytes[4];
    if (stream.read (bytes, 4) != 4)
        return false;
    // Joins the bytes low one first, the order in which JUCE's writeInt stores them: 46 52 50 4b
    // becomes 0x4b505246. The casts to unsigned keep the shift by 24 out of the sign bit of an
    // int.
    value = (int32_t) ((uint32_t) bytes[0] | (uint32_t) bytes[1] << 8 | (uint32_t) bytes[2] << 16 | (uint32_t) bytes[3] << 24);
    return true;
}

// The count must not be negative; the callers check it first. A count of 0 succeeds without
// touching the stream, and after a short read the words are only partly filled and must be
// dropped.
bool ReadWords (juce::InputStream& stream, std::vector<int16_t>& words, int count)
{
    words.assign ((size_t) count, 0);
    const auto bytes = (int) ((size_t) count * sizeof (int16_t));
    return count == 0 || stream.read (words.data(), bytes) == bytes;
}
} // namespace

FactoryKitPrograms::FactoryKitPrograms (VXDGlobalModuleRecords& globalRecords) : globals (globalRecords)
{
    programs.reserve (trackCount);
    for (int track = 1; track <= trackCount; ++track)
        programs.push_back (FactoryKit::ForTrack (track));
}

FactoryKitPrograms::~FactoryKitPrograms() = default;

// The vector keeps its sixteen elements after the constructor, so the pointer stays good for the
// life of this object. ReplaceProgram and ReadTrackProgram assign into the element, which changes
// what the pointer shows.
TrackProgramBuilder* FactoryKitPrograms::GetProgram (int track) noexcept
{
    return track >= 1 && track <= trackCount ? &programs[(size_t) (track - 1)] : nullptr;
}

void FactoryKitPrograms::ReplaceProgram (int track, TrackProgramBuilder program)
{
    if (TrackProgramBuilder* slot = GetProgram (track))
        *slot = std::move (program);
}

// The pointer leads into the record's own storage, so it must not be kept across a call that
// removes the record or replaces the program. Whenever a track's record is missing or empty, the
// result is null and the length 0.
int16_t* FactoryKitPrograms::GetRecord (int track, int instance, int& lengthWords)
{
    lengthWords = 0;
    if (track == 0)
        return globals.GetForEdit (instance, lengthWords);
    TrackProgramBuilder* program = GetProgram (track);
    std::vector<int16_t>* record = program != nullptr ? program->FindRecord (instance) : nullptr;
    if (record == nullptr || record->empty())
        return nullptr;
    lengthWords = (int) record->size();
    return record->data();
}

ConnectionManager* FactoryKitPrograms::GetConnections (int track)
{
    TrackProgramBuilder* program = GetProgram (track);
    return program != nullptr ? &program->GetConnectionManager() : nullptr;
}

int FactoryKitPrograms::AddModule (int track, int instance)
{
    TrackProgramBuilder* program = GetProgram (track);
    std::vector<int16_t>* record = program != nullptr ? program->Record (instance) : nullptr;
    if (record == nullptr)
        return -1;
    // A negative word here marks the record as not in use. A word that is already 0 or more is
    // kept.
    if ((int) record->size() > validWord && (*record)[validWord] < 0)
        (*record)[validWord] = 0;
    return 0;
}

int FactoryKitPrograms::RemoveModule (int track, int instance)
{
    TrackProgramBuilder* program = GetProgram (track);
    return program != nullptr && program->RemoveRecord (instance) ? 0 : -1;
}

// The table stores the kind of signal with each connection, so the kind is looked up from the
// source's output first. An output its module does not have is refused before the table is
// touched, and track 0, which has no table, also gives -1.
int FactoryKitPrograms::AddConnection (int track, int source, int output, int destination, int input, int amount)
{
    ConnectionManager* table = GetConnections (track);
    PortKind kind {};
    if (table == nullptr || ! ModuleKindTable::GetOutputPortKind (ModuleInstanceTable::GetKind (source), output, kind))
        return -1;
    return table->AddConnection ((int) kind, source, output, 0, destination, input, amount, 0, 0);
}

int FactoryKitPrograms::RemoveConnection (int track, int source, int output, int destination, int input)
{
    ConnectionManager* table = GetConnections (track);
    return table != nullptr ? table->RemoveConnection (source, output, 0, destination, input) : -1;
}

//==============================================================================
bool FactoryKitPrograms::WriteGlobalRecords (juce::OutputStream& stream)
{
    // Each instance is written as its length in words and then the words; an empty record is just
    // a length of 0. The result stays false once a write has failed.
    bool written = true;
    for (int instance = VXDGlobalModuleRecords::firstInstance; instance <= VXDGlobalModuleRecords::lastInstance; ++instance)
    {
        int length = 0;
        const int16_t* record = globals.Get (instance, length);
        written = stream.writeInt (length) && written;
        if (length > 0)
            written = stream.write (record, (size_t) length * sizeof (int16_t)) && written;
    }
    return written;
}

bool FactoryKitPrograms::ReadGlobalRecords (juce::InputStream& stream)
{
    // Read and checked whole first: the records keep their lengths.
    std::vector<std::vector<int16_t>> read;
    for (int instance = VXDGlobalModuleRecords::firstInstance; instance <= VXDGlobalModuleRecords::lastInstance; ++instance)
    {
        int length = 0;
        globals.Get (instance, length);
        // The stored length must equal the present one, since the records are overwritten in place
        // and cannot grow or shrink.
        int32_t storedLength = 0;
        std::vector<int16_t> words;
        if (! ReadInt (stream, storedLength) || storedLength != length || ! ReadWords (stream, words, length))
            return false;
        read.push_back (std::move (words));
    }
    // Reached only when every record was read, so from here nothing can fail halfway. The
    // instances come in the same order as above, which makes the index the distance from the first
    // one.
    for (int instance = VXDGlobalModuleRecords::firstInstance; instance <= VXDGlobalModuleRecords::lastInstance; ++instance)
    {
        int length = 0;
        int16_t* record = globals.GetForEdit (instance, length);
        if (length > 0)
            std::memcpy (record, read[(size_t) (instance - VXDGlobalModuleRecords::firstInstance)].data(),
                         (size_t) length * sizeof (int16_t));
    }
    return true;
}

// Writes the magic, the record count, each record as instance, length and words, then the
// connection count and the entries. The entries go out as raw memory, so the layout of
// ConnectionEntry is part of the format and a change to it makes older snapshots unreadable.
bool FactoryKitPrograms::WriteTrackProgram (int track, juce::OutputStream& stream)
{
    TrackProgramBuilder* program = IsTrackIndex (track) ? GetProgram (track + 1) : nullptr;
    if (program == nullptr)
        return false;
    bool written = stream.writeInt (programMagic) && stream.writeInt ((int) program->GetRecords().size());
    for (const auto& [instance, words] : program->GetRecords())
        written = written && stream.writeInt (instance) && stream.writeInt ((int) words.size())
                  && stream.write (words.data(), words.size() * sizeof (int16_t));
    const ConnectionManager& table = program->GetConnectionManager();
    written = written && stream.writeInt (table.GetConnectionCount());
    if (table.GetConnectionCount() > 0)
        written = written && stream.write (table.GetEntries(), (size_t) table.GetConnectionCount() * sizeof (ConnectionEntry));
    return written;
}

bool FactoryKitPrograms::ReadTrackProgram (int track, juce::InputStream& stream)
{
    TrackProgramBuilder* program = IsTrackIndex (track) ? GetProgram (track + 1) : nullptr;
    int32_t magic = 0, recordCount = 0;
    if (program == nullptr || ! ReadInt (stream, magic) || magic != programMagic || ! ReadInt (stream, recordCount)
        || recordCount < 0 || recordCount > maxSnapshotRecords)
        return false;

    // Everything is restored into a separate builder, which takes the place of the program only at
    // the end. Any return before that leaves the track as it was.
    TrackProgramBuilder restored (track + 1);
    for (int r = 0; r < recordCount; ++r)
    {
        int32_t instance = 0, length = 0;
        std::vector<int16_t> words;
        // The length is checked before memory is taken for it: at most 4096 words, or 8192 bytes.
        // The instance number is read to stay in step with the writer, while SetRecord is given
        // the words alone.
        if (! ReadInt (stream, instance) || ! ReadInt (stream, length) || length < 0 || length > maxSnapshotRecordWords
            || ! ReadWords (stream, words, length) || ! restored.SetRecord (words))
            return false;
    }
    int32_t connectionCount = 0;
    if (! ReadInt (stream, connectionCount) || connectionCount < 0 || connectionCount > ConnectionManager::maxConnections)
        return false;
    std::vector<ConnectionEntry> entries ((size_t) connectionCount);
    const auto bytes = (int) (entries.size() * sizeof (ConnectionEntry));
    if (bytes > 0 && stream.read (entries.data(), bytes) != bytes)
        return false;
    ConnectionManager& table = restored.GetConnectionManager();
    // The table has to be empty, because each entry must land at its own index. An insert that
    // returns another index ends the restore.
    table.ClearTable();
    for (int c = 0; c < connectionCount; ++c)
        if (table.InsertConnectionAt (c, entries[(size_t) c], nullptr) != c)
            return false;
    *program = std::move (restored);
    return true;
}

bool FactoryKitPrograms::WriteSamplePaths (int track, juce::OutputStream& stream)
{
    // A count of 0 stands for the empty list of paths, and ReadSamplePaths accepts no other count.
    return IsTrackIndex (track) && stream.writeInt (0);
}

bool FactoryKitPrograms::ReadSamplePaths (int track, juce::InputStream& stream)
{
    int32_t count = -1;
    return IsTrackIndex (track) && ReadInt (stream, count) && count == 0;
}

} // namespace NORVELL_VEXEL
