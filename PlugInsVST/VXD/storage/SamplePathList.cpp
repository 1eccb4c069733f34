#include "SamplePathList.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
uint32_t LittleEndian32 (const uint8_t* bytes) noexcept
{
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}

uint32_t Code (const uint8_t* bytes) noexcept
{
    return ((uint32_t) bytes[0] << 24) | ((uint32_t) bytes[1] << 16) | ((uint32_t) bytes[2] << 8) | (uint32_t) bytes[3];
}

/** The bytes of a list's content after its type, read whole; false when the
    stream holds fewer. */
bool ReadContent (juce::InputStream& stream, uint32_t size, juce::MemoryBlock& content)
{
    const juce::int64 remaining = stream.getNumBytesRemaining();
    if (size < 4 || (remaining >= 0 && (juce::uint64) remaining < size - 4))
        return false;
    content.setSize (size - 4);
    return size == 4 || stream.read (content.getData(), (int) (size - 4)) == (int) (size - 4);
}

bool ReadSlot (juce::InputStream& list, SamplePathList::Slot& slot, juce::String& error)
{
    using L = SamplePathList;
    uint32_t slotSize = 0;
    juce::MemoryBlock content;
    if (ChunkEncoding::ReadListHeader (list, L::slotCode, slotSize) != 0 || ! ReadContent (list, slotSize, content))
    {
        error = "a sample-path slot is missing or cut short";
        return false;
    }

    juce::MemoryInputStream in (content, false);
    uint8_t head[L::headBytes] {};
    uint32_t headSize = L::headBytes;
    if (ChunkEncoding::ReadChunk (in, L::headCode, headSize, head) != 0)
    {
        error = "a sample-path slot has no head";
        return false;
    }
    // The head names the track the slot fills: only a track of the project.
    slot.track = head[0];
    const int count = head[2] | head[3] << 8;
    if (slot.track >= L::slotCount)
    {
        error = "a sample-path slot names a track that does not exist";
        return false;
    }
    if (count > L::sampleInstanceCount)
    {
        error = "a sample-path slot holds more entries than a program has samples";
        return false;
    }

    slot.entries.clear();
    for (int e = 0; e < count; ++e)
    {
        uint8_t number[L::moduleIdBytes] {};
        uint32_t numberSize = L::moduleIdBytes;
        L::StoredEntry entry;
        if (ChunkEncoding::ReadChunk (in, L::moduleIdCode, numberSize, number) != 0 || numberSize != L::moduleIdBytes)
        {
            error = "a sample-path entry has no sample number";
            return false;
        }
        const int sample = number[0] | number[1] << 8;
        if (sample >= L::sampleInstanceCount)
        {
            error = "a sample-path entry names a sample that does not exist";
            return false;
        }
        entry.instance = L::firstSampleInstance + sample;
        if (ChunkEncoding::ReadPathChunk (in, entry.path, entry.relative, entry.factory) != 0)
        {
            error = "a sample-path entry has no path";
            return false;
        }
        slot.entries.push_back (std::move (entry));
    }
    return true;
}
} // namespace

int SamplePathList::Write (ChunkMemoryStream& out, const std::array<const SamplePathMap*, slotCount>& maps,
                           const juce::File& projectFolder)
{
    size_t listSize = 0;
    if (ChunkEncoding::BeginList (out, samplePathsCode, listSize) != 0)
        return -1;
    for (int track = 0; track < slotCount; ++track)
    {
        static const SamplePathMap noEntries;
        const SamplePathMap& map = maps[(size_t) track] != nullptr ? *maps[(size_t) track] : noEntries;
        if (map.size() > (size_t) sampleInstanceCount)
            return -1;
        size_t slotSize = 0;
        const uint8_t head[headBytes] = { (uint8_t) track, 0, (uint8_t) (map.size() & 0xff), (uint8_t) (map.size() >> 8) };
        if (ChunkEncoding::BeginList (out, slotCode, slotSize) != 0 || ChunkEncoding::WriteChunk (out, headCode, headBytes, head) != 0)
            return -1;
        for (const auto& [instance, entry] : map)
        {
            const int sample = instance - firstSampleInstance;
            const uint8_t number[moduleIdBytes] = { (uint8_t) (sample & 0xff), (uint8_t) (sample >> 8) };
            juce::String path = entry.path;
            if (entry.relative && projectFolder != juce::File() && juce::File::isAbsolutePath (path))
                path = juce::File (path).getRelativePathFrom (projectFolder);
            if (ChunkEncoding::WriteChunk (out, moduleIdCode, moduleIdBytes, number) != 0
                || ChunkEncoding::WritePathChunk (out, path, entry.relative, entry.factory) != 0)
                return -1;
        }
        if (ChunkEncoding::EndList (out, slotSize) != 0)
            return -1;
    }
    return ChunkEncoding::EndList (out, listSize);
}

bool SamplePathList::Read (juce::InputStream& stream, Slots& slots, juce::String& error)
{
    uint32_t size = 0;
    juce::MemoryBlock content;
    if (ChunkEncoding::ReadListHeader (stream, samplePathsCode, size) != 0)
    {
        error = "the sample-path list is missing";
        return false;
    }
    if (size < emptyListSize || ! ReadContent (stream, size, content))
    {
        error = "the sample-path list is cut short";
        return false;
    }
    juce::MemoryInputStream in (content, false);
    for (auto& slot : slots)
        if (! ReadSlot (in, slot, error))
            return false;
    return true;
}

size_t SamplePathList::ListBytes (std::span<const uint8_t> data) noexcept
{
    if (data.size() < ChunkEncoding::listHeaderBytes || Code (data.data()) != ChunkEncoding::listCode
        || Code (data.data() + 8) != samplePathsCode)
        return 0;
    return (size_t) LittleEndian32 (data.data() + 4) + ChunkEncoding::headerBytes;
}

juce::File SamplePathList::Resolve (const juce::String& storedPath, bool relative, const juce::File& projectFolder)
{
    const juce::String path = storedPath.replaceCharacter ('\\', '/');
    if (path.isEmpty())
        return {};
    if (relative && ! juce::File::isAbsolutePath (path))
        return projectFolder != juce::File() ? projectFolder.getChildFile (path) : juce::File();
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

SamplePathEntry SamplePathList::ToEntry (const StoredEntry& stored, const juce::File& projectFolder)
{
    SamplePathEntry entry;
    const juce::File file = Resolve (stored.path, stored.relative, projectFolder);
    entry.path = file != juce::File() ? file.getFullPathName() : stored.path.replaceCharacter ('\\', '/');
    entry.relative = stored.relative;
    entry.factory = stored.factory;
    return entry;
}

} // namespace NORVELL_VEXEL
