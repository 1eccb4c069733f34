/*
 * Writes and reads the chunks that tell where the sample files of sixteen tracks lie, and turns
 * stored paths into files. Write nests one slot list per track in an outer list. Read goes the
 * other way: it copies the outer list into memory, ReadSlot copies one slot out of that, and
 * ReadSlotContent keeps the good entries and counts the damaged ones. ToEntry, a separate step,
 * makes a map entry of a kept one through Resolve, against a project folder that may differ from
 * the one given to Write.
 */
#include "SamplePathList.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Lowest byte first: the hex bytes 84 01 00 00 give 388.
uint32_t LittleEndian32 (const uint8_t* bytes) noexcept
{
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}

// The first byte ends up highest, the order in which ListBytes compares codes with the
// four-character constants.
uint32_t Code (const uint8_t* bytes) noexcept
{
    return ((uint32_t) bytes[0] << 24) | ((uint32_t) bytes[1] << 16) | ((uint32_t) bytes[2] << 8) | (uint32_t) bytes[3];
}

/** The bytes of a list's content after its type, read whole; false when the
    stream holds fewer. */
bool ReadContent (juce::InputStream& stream, uint32_t size, juce::MemoryBlock& content)
{
    // The size counts the four type bytes, so one below 4 is refused before size - 4 can wrap. A
    // negative remainder means the stream does not know its length; the read at the end then shows
    // whether the bytes were there.
    const juce::int64 remaining = stream.getNumBytesRemaining();
    if (size < 4 || (remaining >= 0 && (juce::uint64) remaining < size - 4))
        return false;
    content.setSize (size - 4);
    return size == 4 || stream.read (content.getData(), (int) (size - 4)) == (int) (size - 4);
}

/** Reads the chunk that starts at the stream's position whole; false (the
    stream where it was) when its header or its data is cut short. */
bool ReadWholeChunk (juce::InputStream& in, uint32_t& code, juce::MemoryBlock& data)
{
    const juce::int64 start = in.getPosition();
    uint32_t size = 0;
    // The size is compared with what the stream still holds before memory is taken for it.
    if (ChunkEncoding::ReadChunkHeader (in, code, size) != 0 || (juce::uint64) in.getNumBytesRemaining() < size)
    {
        in.setPosition (start);
        return false;
    }
    data.setSize (size);
    return size == 0 || in.read (data.getData(), (int) size) == (int) size;
}

/** One slot's content: its head, then its entries. A damaged entry is left
    out (and counted) and the next one read; a damaged head loses the slot's
    entries only. */
void ReadSlotContent (juce::InputStream& in, SamplePathList::Slot& slot)
{
    using L = SamplePathList;
    slot.entries.clear();
    uint8_t head[L::headBytes] {};
    uint32_t headSize = L::headBytes;
    if (ChunkEncoding::ReadChunk (in, L::headCode, headSize, head) != 0)
    {
        slot.headDamaged = true;
        return;
    }
    // The head names the track the slot fills: only a track of the project.
    const int track = head[0];
    // Lowest byte first: 44 and 1 make 300 entries. A track has at most one entry per Sample
    // instance, so a count above 1024 marks the head as damaged.
    const int count = head[2] | head[3] << 8;
    if (track >= L::slotCount || count > L::sampleInstanceCount)
    {
        slot.headDamaged = true;
        return;
    }
    // Replaces the position in the list, which ReadSlot had set as a stand-by for a slot with a
    // damaged head.
    slot.track = track;

    // Whether the next chunk has that code (the stream stays where it is).
    const auto follows = [&in] (uint32_t wanted) {
        const juce::int64 at = in.getPosition();
        uint32_t next = 0, size = 0;
        const bool found = ChunkEncoding::ReadChunkHeader (in, next, size) == 0 && next == wanted;
        in.setPosition (at);
        return found;
    };
    const auto pathFollows = [&follows] { return follows (ChunkEncoding::pathCode); };

    int damaged = 0;
    for (int e = 0; e < count; ++e)
    {
        uint32_t code = 0;
        juce::MemoryBlock number;
        if (! ReadWholeChunk (in, code, number))
        {
            // Without a whole chunk there is no place to go on from, so this entry and all after
            // it count as lost: with five entries and a failure at e = 2, that is three.
            damaged += count - e;
            break;
        }
        L::StoredEntry entry;
        // A chunk that is not two bytes long gives -1, which the range test below refuses; the
        // bytes 5 and 0 give sample 5, instance 61.
        const int sample = number.getSize() == L::moduleIdBytes ? (static_cast<const uint8_t*> (number.getData())[0]
                                                                   | static_cast<const uint8_t*> (number.getData())[1] << 8)
                                                                : -1;
        if (code != L::moduleIdCode || sample < 0 || sample >= L::sampleInstanceCount)
        {
            // A path without its number is the entry left out; otherwise the
            // path that follows a bad number belongs to it.
            ++damaged;
            juce::MemoryBlock skipped;
            if (code != ChunkEncoding::pathCode && pathFollows())
                ReadWholeChunk (in, code, skipped);
            continue;
        }
        entry.instance = L::firstSampleInstance + sample;
        if (! pathFollows())
        {
            // What lies in the path's place is this entry's, unless it begins the next one.
            ++damaged;
            juce::MemoryBlock skipped;
            // A number chunk stays unread for the next turn of the loop; another chunk is passed
            // over. If even that fails, the entries after this one are added, this one being
            // counted already.
            if (! follows (L::moduleIdCode) && ! ReadWholeChunk (in, code, skipped))
            {
                damaged += count - e - 1;
                break;
            }
            continue;
        }
        // ReadPathChunk may have moved the stream when it fails, so the start is kept for passing
        // over the chunk by its size.
        const juce::int64 pathStart = in.getPosition();
        if (ChunkEncoding::ReadPathChunk (in, entry.path, entry.relative, entry.factory) != 0)
        {
            // A path of a size no path has: passed over whole, when it is there whole.
            ++damaged;
            in.setPosition (pathStart);
            juce::MemoryBlock skipped;
            if (! ReadWholeChunk (in, code, skipped))
            {
                damaged += count - e - 1;
                break;
            }
            continue;
        }
        slot.entries.push_back (std::move (entry));
    }
    slot.entriesLeftOut = damaged;
}

bool ReadSlot (juce::InputStream& list, int slotIndex, SamplePathList::Slot& slot, juce::String& error)
{
    using L = SamplePathList;
    uint32_t slotSize = 0;
    juce::MemoryBlock content;
    // A failure here ends the whole reading, since the next slot can only be found through the
    // size of this one. Damage inside the slot is noted in it and still returns true.
    if (ChunkEncoding::ReadListHeader (list, L::slotCode, slotSize) != 0 || ! ReadContent (list, slotSize, content))
    {
        error = "a sample-path slot is missing or cut short";
        return false;
    }
    // Within its own bytes, whatever a slot holds cannot reach the next slot.
    juce::MemoryInputStream in (content, false);
    // Drops what an earlier reading left in the slot, including its damage counts.
    slot = SamplePathList::Slot();
    slot.track = slotIndex;
    ReadSlotContent (in, slot);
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
        // A track without a map still gets a slot with a head and no entries, because Read expects
        // all sixteen.
        static const SamplePathMap noEntries;
        const SamplePathMap& map = maps[(size_t) track] != nullptr ? *maps[(size_t) track] : noEntries;
        if (map.size() > (size_t) sampleInstanceCount)
            return -1;
        // BeginList and EndList share this variable, and each slot list must be ended before the
        // next one begins.
        size_t slotSize = 0;
        const uint8_t head[headBytes] = { (uint8_t) track, 0, (uint8_t) (map.size() & 0xff), (uint8_t) (map.size() >> 8) };
        if (ChunkEncoding::BeginList (out, slotCode, slotSize) != 0 || ChunkEncoding::WriteChunk (out, headCode, headBytes, head) != 0)
            return -1;
        for (const auto& [instance, entry] : map)
        {
            // Instance 356 is stored as 300, bytes 44 and 1. Reading back accepts 0 to 1023 only,
            // so the map's keys must lie between 56 and 1079.
            const int sample = instance - firstSampleInstance;
            const uint8_t number[moduleIdBytes] = { (uint8_t) (sample & 0xff), (uint8_t) (sample >> 8) };
            juce::String path = entry.path;
            // Without a project folder an absolute path is written as it is with its relative flag
            // still set; Resolve copes with that by testing the path as well as the flag.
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
    // An empty slot takes 24 bytes, 12 of list header and 12 of head chunk, so sixteen of them and
    // the type need at least 388.
    if (size < emptyListSize || ! ReadContent (stream, size, content))
    {
        error = "the sample-path list is cut short";
        return false;
    }
    juce::MemoryInputStream in (content, false);
    // Slots are filled one by one, so after a false result the earlier ones hold new content and
    // the later ones their old.
    for (size_t i = 0; i < slots.size(); ++i)
        if (! ReadSlot (in, (int) i, slots[i], error))
            return false;
    return true;
}

juce::String SamplePathList::Slot::DescribeDamage() const
{
    const juce::String name = "track " + juce::String (track + 1);
    // A damaged head is reported first: reading stopped there, so no entries were counted.
    if (headDamaged)
        return "the sample entries of " + name + " are damaged";
    if (entriesLeftOut == 0)
        return {};
    return juce::String (entriesLeftOut) + (entriesLeftOut == 1 ? " sample entry of " : " sample entries of ") + name
           + (entriesLeftOut == 1 ? " is damaged" : " are damaged");
}

size_t SamplePathList::ListBytes (std::span<const uint8_t> data) noexcept
{
    if (data.size() < ChunkEncoding::listHeaderBytes || Code (data.data()) != ChunkEncoding::listCode
        || Code (data.data() + 8) != samplePathsCode)
        return 0;
    // A size field of 388 gives 396. The result is not compared with the bytes in data, so it can
    // be larger than data.size().
    return (size_t) LittleEndian32 (data.data() + 4) + ChunkEncoding::headerBytes;
}

juce::File SamplePathList::Resolve (const juce::String& storedPath, bool relative, const juce::File& projectFolder)
{
    // Done before the tests below, so that they see one kind of separator.
    const juce::String path = storedPath.replaceCharacter ('\\', '/');
    if (path.isEmpty())
        return {};
    if (relative && ! juce::File::isAbsolutePath (path))
        return projectFolder != juce::File() ? projectFolder.getChildFile (path) : juce::File();
    // An absolute path is taken whatever its flag says; a path that is not absolute and not
    // flagged relative gives no file.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

SamplePathEntry SamplePathList::ToEntry (const StoredEntry& stored, const juce::File& projectFolder)
{
    SamplePathEntry entry;
    const juce::File file = Resolve (stored.path, stored.relative, projectFolder);
    // When no file results, the stored text is kept, so the entry still shows which sample is
    // missing.
    entry.path = file != juce::File() ? file.getFullPathName() : stored.path.replaceCharacter ('\\', '/');
    entry.relative = stored.relative;
    entry.factory = stored.factory;
    return entry;
}

} // namespace NORVELL_VEXEL
