/*
 * Copies the project's global records, track programs and sample paths to and from streams for the
 * undo snapshots. Tracks are numbered from 0 here, while the programs and the project folders are
 * asked for by a number from 1. Global records and programs are first read into temporary storage,
 * and the live data is replaced once that has succeeded. The store works directly on the objects
 * it was given by reference, so they must outlive it.
 */
#include "VXDKitSnapshotStore.h"

#include "VXDProgramPreset.h"

#include <cstring>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
VXDProgramPreset* VXDKitSnapshotStore::ProgramAt (int track) const noexcept
{
    // Null for a track out of range as well as for an empty slot; callers treat both as failure.
    return track >= 0 && track < programCount ? programs[(size_t) track].get() : nullptr;
}

bool VXDKitSnapshotStore::WriteGlobalRecords (juce::OutputStream& stream)
{
    bool written = true;
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        const std::span<const int16_t> record = project.GetStoredRecordWords (instance);
        // Each record is a four-byte word count followed by its words: 3 words give the count 3
        // and 6 bytes, an empty record just the count 0. The write stands before the && so that it
        // still runs after an earlier failure.
        written = stream.writeInt ((int) record.size()) && written;
        if (! record.empty())
            written = stream.write (record.data(), record.size() * sizeof (int16_t)) && written;
    }
    return written;
}

bool VXDKitSnapshotStore::ReadGlobalRecords (juce::InputStream& stream)
{
    // Read and checked whole first: the records keep their lengths.
    std::vector<std::vector<int16_t>> read;
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        const int length = (int) project.GetStoredRecordWords (instance).size();
        // Snapshot streams (decompressors) may not know their length: the read says what came.
        char lengthBytes[4];
        // The stored count must equal the length the project's record has now, since the words are
        // copied back over it in place.
        if (stream.read (lengthBytes, 4) != 4 || (int) juce::ByteOrder::littleEndianInt (lengthBytes) != length
            || length > maxSnapshotRecordWords)
            return false;
        std::vector<int16_t> words ((size_t) length);
        const auto bytes = (int) (words.size() * sizeof (int16_t));
        if (bytes > 0 && stream.read (words.data(), bytes) != bytes)
            return false;
        read.push_back (std::move (words));
    }
    for (int instance = VXDProjectPreset::firstInstance; instance <= VXDProjectPreset::lastInstance; ++instance)
    {
        const std::vector<int16_t>& words = read[(size_t) (instance - VXDProjectPreset::firstInstance)];
        // Nothing in this second pass can fail, so the records change together or not at all.
        // Empty records are skipped because memcpy must not be given null pointers, even for zero
        // bytes.
        if (! words.empty())
            std::memcpy (project.GetStoredRecord (instance), words.data(), words.size() * sizeof (int16_t));
    }
    return true;
}

bool VXDKitSnapshotStore::WriteTrackProgram (int track, juce::OutputStream& stream)
{
    VXDProgramPreset* program = ProgramAt (track);
    return program != nullptr && program->Write (stream) == 0;
}

bool VXDKitSnapshotStore::ReadTrackProgram (int track, juce::InputStream& stream)
{
    VXDProgramPreset* program = ProgramAt (track);
    if (program == nullptr)
        return false;
    // Read whole and tried on a scratch program first, so that bytes that do
    // not read leave the track's program as it was.
    juce::MemoryBlock bytes;
    // This takes the rest of the stream, so nothing may follow the program in it.
    stream.readIntoMemoryBlock (bytes);
    auto scratch = std::make_unique<VXDProgramPreset> (track + 1);
    juce::MemoryInputStream trial (bytes, false);
    if (scratch->Read (&trial) != 0)
        return false;
    // The trial stream has been read to the end of the program, so the real read starts again on a
    // new one. Both streams refer to bytes without copying it, so it has to outlive them.
    juce::MemoryInputStream in (bytes, false);
    return program->Read (&in) == 0;
}

bool VXDKitSnapshotStore::WriteSamplePaths (int track, juce::OutputStream& stream)
{
    return track >= 0 && track < programCount && samples.WriteSamplePaths (stream, samples.GetTrackProjectFolder (track + 1)) == 0;
}

bool VXDKitSnapshotStore::ReadSamplePaths (int track, juce::InputStream& stream)
{
    return track >= 0 && track < programCount
           && samples.ReadSamplePaths (stream, track, track, samples.GetTrackProjectFolder (track + 1)) == 0;
}

} // namespace NORVELL_VEXEL
