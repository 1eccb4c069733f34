/*
 * Finds a block's compressed form by checksums of its content and compresses only on a miss.
 * DeflateFrom first runs the writer into a KeyStream, which keeps just the size and checksums, and
 * asks ReadEntry for the entry of that key. On a miss it runs the writer again, through a second
 * KeyStream into zlib, stores the result if both keys agree, and sends it on. StoreEntry and
 * ReadEntry share one field order, so a change to either needs the same change in the other.
 */
#include "DeflateCache.h"

#include "ZlibBlock.h"
#include "platform/folders/AtomicFileWriter.h"
#include "platform/folders/RegularFileInputStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace NORVELL_VEXEL
{
namespace
{
constexpr const char entryMagic[4] = { 'V', 'X', 'Z', 'C' };
// ReadEntry takes any other number for a miss, so a new entry layout needs a new number here to
// keep old files from being misread.
constexpr uint32_t entryVersion = 1;
// Magic, version, uncompressed size, Adler-32, CRC-32, compressed size, compressed CRC-32.
constexpr size_t entryHeaderBytes = 4 + 4 + 8 + 4 + 4 + 8 + 4;
constexpr size_t zlibWrapperBytes = 2 + 4;
// zlib counts lengths in uInt, which can be narrower than size_t, so longer blocks are summed in
// steps: with a 32-bit uInt a step is at most 2147483647 bytes.
constexpr size_t checksumStep = (size_t) std::numeric_limits<uInt>::max() / 2;

uint32_t Crc32Of (const void* data, size_t size)
{
    uLong sum = crc32 (0L, Z_NULL, 0);
    const auto* bytes = static_cast<const Bytef*> (data);
    for (size_t done = 0; done < size;)
    {
        const auto step = std::min (checksumStep, size - done);
        sum = crc32 (sum, bytes + done, (uInt) step);
        done += step;
    }
    return (uint32_t) sum;
}
} // namespace

/** The key of everything written to it, taken as it goes; it can also pass
    the bytes on to another stream. */
class DeflateCache::KeyStream final : public juce::OutputStream
{
public:
    // The next stream is not owned and must outlive this one; with null the bytes are only
    // measured.
    explicit KeyStream (juce::OutputStream* next = nullptr) : next (next) {}

    Key GetKey() const noexcept { return { (uint64_t) size, (uint32_t) adler, (uint32_t) crc }; }

    // The sums run on across calls, so the key does not depend on how a writer splits its bytes.
    // They are updated before the bytes are passed on, so the key also counts bytes that the next
    // stream refuses.
    bool write (const void* data, size_t count) override
    {
        const auto* bytes = static_cast<const Bytef*> (data);
        for (size_t done = 0; done < count;)
        {
            const auto step = std::min (checksumStep, count - done);
            adler = adler32 (adler, bytes + done, (uInt) step);
            crc = crc32 (crc, bytes + done, (uInt) step);
            done += step;
        }
        size += count;
        return next == nullptr || next->write (data, count);
    }
    void flush() override {}
    juce::int64 getPosition() override { return (juce::int64) size; }
    bool setPosition (juce::int64) override { return false; }

private:
    juce::OutputStream* next;
    uLong adler = adler32 (0L, Z_NULL, 0);
    uLong crc = crc32 (0L, Z_NULL, 0);
    size_t size = 0;
};

DeflateCache::DeflateCache (const juce::File& cacheFolder) : folder (cacheFolder) {}

// An empty block skips the loop in write and keeps the starting sums: size 0, Adler-32 1, CRC-32
// 0.
DeflateCache::Key DeflateCache::MakeKey (const void* data, size_t size)
{
    KeyStream key;
    key.write (data, size);
    return key.GetKey();
}

// The numbers are hexadecimal without padding: the empty block's entry is 0-1-0.zcache, and a size
// of 4096 starts the name with 1000.
juce::File DeflateCache::EntryFileFor (const Key& key) const
{
    return folder.getChildFile (juce::String::toHexString ((juce::int64) key.size) + "-" + juce::String::toHexString ((int) key.adler) + "-"
                                + juce::String::toHexString ((int) key.crc) + entryExtension);
}

juce::File DeflateCache::GetEntryFile (const void* data, size_t size) const
{
    return EntryFileFor (MakeKey (data, size));
}

bool DeflateCache::Deflate (const void* data, size_t size, juce::OutputStream& out) const
{
    // An empty block counts as written without touching data. The lambda may run twice, so data
    // must stay valid and unchanged until the call returns.
    return DeflateFrom ([data, size] (juce::OutputStream& block) { return size == 0 || block.write (data, size); }, out);
}

bool DeflateCache::DeflateFrom (const Writer& write, juce::OutputStream& out) const
{
    KeyStream first;
    if (! write (first))
        return false;
    const Key key = first.GetKey();
    if (const auto cached = ReadEntry (key); ! cached.isEmpty())
        return out.write (cached.getData(), cached.getSize());

    // Compressing into memory first means that a failed compression leaves no partial stream in
    // out.
    juce::MemoryOutputStream compressed;
    Key compressedKey;
    const bool deflated = ZlibBlock::DeflateFrom (compressed, [&write, &compressedKey] (juce::OutputStream& compressor) {
        KeyStream second (&compressor);
        const bool written = write (second);
        compressedKey = second.GetKey();
        return written;
    });
    if (! deflated)
        return false;
    // A writer whose bytes differed between the passes would leave a stream under the wrong key,
    // so that stream is delivered but not kept.
    if (compressedKey == key)
        StoreEntry (key, compressed.getData(), compressed.getDataSize());
    return out.write (compressed.getData(), compressed.getDataSize());
}

juce::MemoryBlock DeflateCache::ReadEntry (const Key& key) const
{
    const juce::File file = EntryFileFor (key);
    platform::RegularFileInputStream in (file);
    if (! in.openedOk())
        return {};
    const auto total = in.getTotalLength();
    // 36 header bytes and 6 wrapper bytes make 42 the shortest usable file.
    if (total < (juce::int64) (entryHeaderBytes + zlibWrapperBytes))
        return {};

    char magic[4];
    if (in.read (magic, 4) != 4 || std::memcmp (magic, entryMagic, 4) != 0 || (uint32_t) in.readInt() != entryVersion)
        return {};
    const auto size = (uint64_t) in.readInt64();
    const auto adler = (uint32_t) in.readInt();
    const auto crc = (uint32_t) in.readInt();
    const auto compressedSize = (uint64_t) in.readInt64();
    const auto compressedCrc = (uint32_t) in.readInt();
    // The stated length must fill the file exactly: a 136-byte file has to say 100. The upper
    // bound is there because read takes its count as an int, and all of this comes before the
    // allocation, so a damaged length cannot ask for a huge block.
    if (size != key.size || adler != key.adler || crc != key.crc || compressedSize != (uint64_t) (total - (juce::int64) entryHeaderBytes)
        || compressedSize < zlibWrapperBytes || compressedSize > (uint64_t) std::numeric_limits<int>::max())
        return {};

    juce::MemoryBlock stream ((size_t) compressedSize);
    if (in.read (stream.getData(), (int) compressedSize) != (int) compressedSize)
        return {};
    const auto* bytes = static_cast<const unsigned char*> (stream.getData());
    // The stream's own header must be ours, its trailer the block's Adler-32,
    // and its bytes those that were stored.
    const uint32_t trailer = ((uint32_t) bytes[compressedSize - 4] << 24) | ((uint32_t) bytes[compressedSize - 3] << 16)
                             | ((uint32_t) bytes[compressedSize - 2] << 8) | (uint32_t) bytes[compressedSize - 1];
    if (bytes[0] != 0x78 || bytes[1] != 0xDA || trailer != key.adler || Crc32Of (bytes, (size_t) compressedSize) != compressedCrc)
        return {};
    return stream;
}

void DeflateCache::StoreEntry (const Key& key, const void* compressed, size_t compressedSize) const
{
    // ReadEntry refuses streams past this bound, so such an entry would never give a hit.
    if (compressedSize > (size_t) std::numeric_limits<int>::max())
        return;
    juce::MemoryOutputStream entry (entryHeaderBytes + compressedSize);
    entry.write (entryMagic, 4);
    entry.writeInt ((int) entryVersion);
    entry.writeInt64 ((juce::int64) key.size);
    entry.writeInt ((int) key.adler);
    entry.writeInt ((int) key.crc);
    entry.writeInt64 ((juce::int64) compressedSize);
    entry.writeInt ((int) Crc32Of (compressed, compressedSize));
    entry.write (compressed, compressedSize);
    // A cache that cannot be written only costs the next start its time.
    if (platform::AtomicFileWriter::Replace (EntryFileFor (key), entry.getData(), entry.getDataSize()))
        RemoveOldEntries();
}

void DeflateCache::RemoveOldEntries() const
{
    auto entries = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + entryExtension);
    if (entries.size() <= maxEntries)
        return;
    // Newest first, so the indices from maxEntries on are the oldest: of six entries, 4 and 5 go.
    // A hit does not rewrite its file, so age counts from the last store.
    std::sort (entries.begin(), entries.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getLastModificationTime() > b.getLastModificationTime();
    });
    for (int i = maxEntries; i < entries.size(); ++i)
        entries.getReference (i).deleteFile();
}

} // namespace NORVELL_VEXEL
