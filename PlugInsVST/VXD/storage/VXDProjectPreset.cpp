/*
 * Turns project blobs into a pattern store and global module records, and back. A blob is a head
 * with magic and version, then the pattern store, then records up to its end, so reading carries
 * one byte position from part to part and ends in ApplyRecords, which places each record by level,
 * kind and number. Write and Serialize share WriteBlobPieces and differ only in where the pieces
 * go. The engine-side records are separate headers over one value buffer; reading a blob does not
 * touch their values, while SetRecordWordAndEngine changes both sides.
 */
#include "VXDProjectPreset.h"

#include "BlobFraming.h"
#include "BlobWriter.h"
#include "ImageRecordSize.h"
#include "ModuleRecordUpgrade.h"
#include "ProjectBlob.h"
#include "StoredRecordReader.h"

#include "VXD/modules/ModuleInstanceTable.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleKindTable.h"

#include <algorithm>
#include <limits>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;

constexpr int lengthWord = 2;
constexpr int firstParameterWord = 3;

/** The kinds a kit load takes out of another project. */
bool IsKitKind (int kind) noexcept
{
    return kind == K::dualStereoFilter || kind == K::mixer20 || kind == K::effect || kind == K::globalKernelLevels;
}

// Call only after records.Has has accepted the instance: firstInstance gives 0 and firstInstance +
// 5 gives 5, but a lower instance would wrap to a huge index.
size_t IndexOf (int instance) noexcept { return (size_t) (instance - ProjectGlobalRecords::firstInstance); }
} // namespace

int64_t BuildDefaultProjectBlob (std::span<uint8_t> buffer)
{
    if (buffer.size() < ProjectBlob::defaultBytes)
        return -1;
    // On the heap because the pattern store inside is far too large for a stack.
    const auto patterns = std::make_unique<VXDPatternRecallInfoReader>();
    const ProjectGlobalRecords defaults;
    BlobWriter writer (buffer);
    ProjectBlob::WriteHead (writer, ProjectBlob::currentVersion);
    size_t position = writer.GetPosition();
    // The pattern store is written to the buffer directly and only advances `position`, so the
    // writer must be moved there before the records; otherwise they would overwrite the patterns.
    if (writer.Failed() || ! patterns->WritePatternStore (buffer, position) || ! writer.MoveTo (position)
        || ! defaults.Write (writer, true))
        return -1;
    return (int64_t) writer.GetPosition();
}

VXDProjectPreset::VXDProjectPreset() : patternReader (std::make_unique<VXDPatternRecallInfoReader>())
{
    // The first pass only sums the sizes, so the buffer gets its final size before any header
    // points into it. A later resize could move it and leave every dspValues pointer dangling.
    size_t valueBytes = 0;
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
        if (records.Has (instance))
            valueBytes += (size_t) (GetImageRecordSize (ModuleInstanceTable::GetKind (instance)) - ModuleInstance::wireHeaderBytes);
    engineValues.assign (valueBytes, 0);

    size_t offset = 0;
    for (int instance = firstInstance; instance <= lastInstance; ++instance)
    {
        if (! records.Has (instance))
            continue;
        ModuleInstance& header = engineHeaders[IndexOf (instance)];
        header.Init (0, instance, nullptr);
        header.kind = (uint8_t) ModuleInstanceTable::GetKind (instance);
        header.level = (uint8_t) ModuleInstanceTable::GetLevel (instance);
        header.number = (uint16_t) ModuleInstanceTable::GetNumber (instance);
        // Each header gets the next stretch of the shared buffer: capacities of 40 and 24 bytes
        // give offsets 0 and 40 in a buffer of 64. The second pass must visit the same instances
        // as the first for the stretches to fit.
        header.dspValues = engineValues.data() + offset;
        header.dspCapacity = (uint32_t) (GetImageRecordSize (header.kind) - ModuleInstance::wireHeaderBytes);
        offset += header.dspCapacity;
    }
    version = ProjectBlob::currentVersion;
    // Without a stream this takes the ReadDefaultBlob path, which needs the pattern reader and the
    // records already constructed.
    Read (nullptr);
}

VXDProjectPreset::~VXDProjectPreset() = default;

ModuleInstance* VXDProjectPreset::GetEngineRecord (int instance) noexcept
{
    return records.Has (instance) ? &engineHeaders[IndexOf (instance)] : nullptr;
}

int16_t* VXDProjectPreset::GetStoredRecord (int instance) noexcept
{
    // An instance without a record yields an empty span, which becomes null here. Otherwise the
    // caller gets the live words, so writes through the pointer change the project at once.
    const std::span<int16_t> record = records.Get (instance);
    return record.empty() ? nullptr : record.data();
}

// ---------------------------------------------------------------------------
// Streams

bool VXDProjectPreset::LoadBlob (juce::InputStream* stream, std::vector<uint8_t>& blob, size_t& length)
{
    // The size limit bounds what a stored length can make the reader allocate.
    if (stream != nullptr)
        return BlobFraming::Read (*stream, ProjectBlob::maxStoredBytes, 0, blob, length);

    try
    {
        blob.assign (ProjectBlob::defaultBytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    const int64_t written = BuildDefaultProjectBlob (blob);
    // The buffer has the full default size while `length` counts the bytes really written, so
    // callers build their span from `length` and not from the vector's size.
    length = written > 0 ? (size_t) written : 0;
    return written > 0;
}

int64_t VXDProjectPreset::ReadDefaultBlob()
{
    // The default blob's pattern store is a cleared store and reads back as
    // one: this preset's own store is cleared where it lies, and only the
    // blob's records are read.
    patternReader->GetPatternStore().Clear();
    const ProjectGlobalRecords defaults;
    std::vector<uint8_t> recordBytes (defaults.GetWrittenBytes (true));
    BlobWriter writer (recordBytes);
    if (! defaults.Write (writer, true))
        return wrongMagic;
    records.Reset();
    version = ProjectBlob::currentVersion;
    bool damaged = false;
    // The buffer holds records only, so the walk starts at 0, and the position it returns is
    // relative to the first record.
    const int64_t end = ApplyRecords (recordBytes, 0, false, damaged);
    records.ForceLivePadEffects();
    if (damaged)
        return damagedRecords;
    // Head and pattern store sizes are added back so the result matches a read of the whole blob:
    // an `end` of 500 gives head plus store plus 500.
    return (int64_t) (ProjectBlob::headBytes + PatternStreamLayout::StoreBytes (ProjectBlob::currentVersion)) + end;
}

bool VXDProjectPreset::ReadHead (std::span<const uint8_t> blob, uint8_t& blobVersion) noexcept
{
    // The size check comes first, since both the magic and the version byte are then read without
    // further bounds. `blobVersion` is set only on success.
    if (blob.size() < ProjectBlob::headBytes || ! ProjectBlob::HasMagic (blob))
        return false;
    blobVersion = blob[ProjectBlob::magicBytes];
    return true;
}

int VXDProjectPreset::Write (juce::OutputStream& stream)
{
    const size_t total = GetBlobBytes();
    // The length goes out before the content, so GetBlobBytes must predict exactly what
    // WriteBlobPieces produces. A total that does not fit the signed 32-bit prefix is refused
    // before anything is written.
    if (total > (size_t) std::numeric_limits<int32_t>::max() || ! stream.writeInt ((int) total))
        return -1;
    return WriteBlobPieces ([&stream] (const uint8_t* bytes, size_t count) { return stream.write (bytes, count); }) ? 0 : -1;
}

int64_t VXDProjectPreset::Read (juce::InputStream* stream)
{
    std::vector<uint8_t> blob;
    size_t length = 0;
    // Handled before LoadBlob, whose own default branch therefore serves the partial readers only.
    if (stream == nullptr)
        return ReadDefaultBlob();
    if (! LoadBlob (stream, blob, length))
        return wrongMagic;
    return ParseBlob (std::span<const uint8_t> (blob.data(), length));
}

int64_t VXDProjectPreset::ReadGlobalRecords (juce::InputStream* stream)
{
    std::vector<uint8_t> blob;
    size_t length = 0;
    if (! LoadBlob (stream, blob, length))
        return wrongMagic;
    return ParseGlobalRecords (std::span<const uint8_t> (blob.data(), length));
}

template <typename ReadPart>
int64_t VXDProjectPreset::ReadPatternPart (juce::InputStream* stream, ReadPart&& read)
{
    std::vector<uint8_t> blob;
    size_t length = 0;
    uint8_t blobVersion = 0;
    if (! LoadBlob (stream, blob, length))
        return wrongMagic;
    const std::span<const uint8_t> bytes (blob.data(), length);
    size_t position = ProjectBlob::headBytes;
    // The callback moves `position` from behind the head to where it stopped reading. The preset's
    // records and version stay as they are, since only patterns are taken.
    if (! ReadHead (bytes, blobVersion) || ! read (blobVersion, bytes, position))
        return wrongMagic;
    return (int64_t) position;
}

int64_t VXDProjectPreset::ReadPatterns (juce::InputStream* stream)
{
    // Inside the callback `version` is the blob's version and hides the member of the same name.
    return ReadPatternPart (stream, [this] (uint8_t version, std::span<const uint8_t> bytes, size_t& position) {
        return patternReader->ReadPatternStore (version, bytes, position);
    });
}

int64_t VXDProjectPreset::ReadBank (juce::InputStream* stream, int sourceBank, int destinationBank)
{
    constexpr int banks = PatternStore::bankCount;
    // Checked before the stream is consumed, and needed for the casts below: bank 256 would
    // otherwise wrap to 0 as a uint8_t.
    if (sourceBank < 0 || sourceBank >= banks || destinationBank < 0 || destinationBank >= banks)
        return wrongMagic;
    return ReadPatternPart (stream, [&] (uint8_t version, std::span<const uint8_t> bytes, size_t& position) {
        return patternReader->ReadBankFrom (version, bytes, position, (uint8_t) sourceBank, (uint8_t) destinationBank);
    });
}

int64_t VXDProjectPreset::ReadPattern (juce::InputStream* stream, int sourceBank, int destinationBank, int sourcePattern,
                                       int destinationPattern)
{
    constexpr int banks = PatternStore::bankCount;
    constexpr int patterns = PatternStore::patternsPerBank;
    if (sourceBank < 0 || sourceBank >= banks || destinationBank < 0 || destinationBank >= banks || sourcePattern < 0
        || sourcePattern >= patterns || destinationPattern < 0 || destinationPattern >= patterns)
        return wrongMagic;
    return ReadPatternPart (stream, [&] (uint8_t version, std::span<const uint8_t> bytes, size_t& position) {
        return patternReader->ReadPatternFrom (version, bytes, position, (uint8_t) sourceBank, (uint8_t) sourcePattern,
                                               (uint8_t) destinationBank, (uint8_t) destinationPattern);
    });
}

// ---------------------------------------------------------------------------
// The blob

size_t VXDProjectPreset::GetBlobBytes() const noexcept
{
    // The arguments must match those in WriteBlobPieces, or the length prefix of Write would
    // disagree with the bytes that follow it.
    return ProjectBlob::headBytes + PatternStreamLayout::StoreBytes (ProjectBlob::currentVersion) + records.GetWrittenBytes (false);
}

bool VXDProjectPreset::WriteBlobPieces (const PatternStore::PieceWriter& piece)
{
    // The pattern store goes out straight from the store: a whole project's
    // bytes are never put together here; only the head and the records are.
    uint8_t head[ProjectBlob::headBytes];
    BlobWriter headWriter (head);
    std::vector<uint8_t> tail (records.GetWrittenBytes (false));
    BlobWriter tailWriter (tail);
    // Head and records are both built before the first piece leaves, so a failure here emits
    // nothing.
    if (! ProjectBlob::WriteHead (headWriter, ProjectBlob::currentVersion) || ! records.Write (tailWriter, false))
        return false;
    if (! piece (head, sizeof (head)) || ! patternReader->WritePatternStore (piece) || ! piece (tail.data(), tailWriter.GetPosition()))
        return false;
    // Changed only once all pieces were accepted; a refused write keeps the old version.
    version = ProjectBlob::currentVersion;
    return true;
}

std::vector<uint8_t> VXDProjectPreset::Serialize()
{
    std::vector<uint8_t> bytes;
    // Reserving the whole length avoids regrowing, and copying, a buffer of many megabytes.
    bytes.reserve (GetBlobBytes());
    const bool written = WriteBlobPieces ([&bytes] (const uint8_t* piece, size_t count) {
        bytes.insert (bytes.end(), piece, piece + count);
        return true;
    });
    return written ? bytes : std::vector<uint8_t>();
}

int64_t VXDProjectPreset::ParseBlob (std::span<const uint8_t> blob, const PatternStore::TrackValidation* validation) noexcept
{
    // The defaults come first, so a blob that is no project blob leaves them.
    records.Reset();
    uint8_t blobVersion = 0;
    if (! ReadHead (blob, blobVersion))
        return wrongMagic;
    version = blobVersion;
    size_t position = ProjectBlob::headBytes;
    if (! patternReader->ReadPatternStore (blobVersion, blob, position, validation))
        return wrongMagic;
    bool damaged = false;
    const int64_t end = ApplyRecords (blob, position, false, damaged);
    // Runs after the records, and also after a damaged walk, so stored effect records cannot
    // displace the fixed live-pad assignments.
    records.ForceLivePadEffects();
    return damaged ? damagedRecords : end;
}

int64_t VXDProjectPreset::ParseGlobalRecords (std::span<const uint8_t> blob) noexcept
{
    uint8_t blobVersion = 0;
    size_t position = ProjectBlob::headBytes;
    // The other project's patterns are stepped over only to find where its records start. There is
    // no reset here, so records the blob lacks keep their current words.
    if (! ReadHead (blob, blobVersion) || ! patternReader->SkipPatternStore (blobVersion, blob, position))
        return wrongMagic;
    bool damaged = false;
    const int64_t end = ApplyRecords (blob, position, true, damaged);
    return damaged ? damagedRecords : end;
}

int64_t VXDProjectPreset::ApplyRecords (std::span<const uint8_t> blob, size_t position, bool restricted,
                                        bool& damaged) noexcept
{
    StoredRecordReader reader (blob, position, StoredRecordReader::HeaderForms::shortOnly);
    StoredRecord record;
    while (reader.Next (record))
    {
        // Effect slots were once stored at the program level.
        const int level = record.kind == K::effect && record.level == programLevel ? (int) globalLevel : record.level;
        const int instance = ModuleInstanceTable::FindInstance (level, record.kind, record.number);
        // Skipped records do not end the walk; the reader goes on with the next one.
        if (instance == ProjectGlobalRecords::unusedStereoFilter || ! records.Has (instance))
            continue;
        const std::span<int16_t> destination = records.Get (instance);
        // A longer record would run past its destination, while a shorter one is accepted.
        if ((size_t) record.lengthWords > destination.size() || (restricted && ! IsKitKind (record.kind)))
            continue;

        const std::span<const int16_t> source = reader.GetWords (record);
        const int currentVersion = ModuleKindTable::GetVersion (record.kind);
        if (record.version == currentVersion)
        {
            // The header stays the instance's own; the parameter words are the stored ones.
            std::copy (source.begin() + firstParameterWord, source.end(), destination.begin() + firstParameterWord);
        }
        else
        {
            // The conversion gets the whole destination, header included, so the length word is
            // saved and put back to keep describing this record and not the stored one.
            const int16_t ownLength = destination[lengthWord];
            UpgradeModuleRecord (record.kind, level, record.number, record.version, currentVersion, source, destination);
            destination[lengthWord] = ownLength;
        }
    }
    // Next returns false both at the regular end and at a damaged record; only Failed tells them
    // apart.
    damaged = reader.Failed();
    return (int64_t) reader.GetPosition();
}

// ---------------------------------------------------------------------------
// Record words

int VXDProjectPreset::GetStoredRecordWord (int instance, int word) const noexcept
{
    const std::span<const int16_t> record = records.Get (instance);
    // A stored word can itself be -1, so the result alone does not prove that the word is missing.
    return word >= 0 && (size_t) word < record.size() ? record[(size_t) word] : -1;
}

bool VXDProjectPreset::SetStoredRecordWord (int instance, int word, int value) noexcept
{
    const std::span<int16_t> record = records.Get (instance);
    if (word < 0 || (size_t) word >= record.size())
        return false;
    // Only the low 16 bits are kept: 40000 is stored, and later read back, as -25536.
    record[(size_t) word] = (int16_t) value;
    return true;
}

bool VXDProjectPreset::SetRecordWordAndEngine (int instance, int word, int value,
                                               std::span<const EngineRecordWords::Word> engineWords) noexcept
{
    // The stored word goes first because it checks instance and word; when it is refused, the
    // engine record stays untouched and the two sides do not drift apart.
    if (! SetStoredRecordWord (instance, word, value))
        return false;
    EngineRecordWords::Write (GetEngineRecord (instance), engineWords);
    return true;
}

} // namespace NORVELL_VEXEL
