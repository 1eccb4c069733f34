#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace NORVELL_VEXEL
{
/** Compressed copies of byte blocks that are written again and again with
    the same content (the default project's data part at every start), kept
    in a folder of ours and keyed by the uncompressed bytes' size, Adler-32
    and CRC-32. A hit gives the same zlib stream a full compression would;
    an entry that is damaged or does not match its key is ignored and
    rewritten, never trusted. Entries are written as a new file renamed over
    the old one, and the folder keeps the most recent few. */
class DeflateCache
{
public:
    static constexpr int maxEntries = 4;
    static constexpr const char* entryExtension = ".zcache";

    explicit DeflateCache (const juce::File& folder);

    /** Writes a block of bytes into the stream it is given; true when all went in. */
    using Writer = std::function<bool (juce::OutputStream&)>;

    /** Writes `size` bytes as one zlib stream at the stored formats' level to
        `out`: the cached stream when a matching entry is whole, else a fresh
        compression, which is then stored. False when `out` refused bytes. */
    bool Deflate (const void* data, size_t size, juce::OutputStream& out) const;

    /** As Deflate, of the block `write` writes, which is never held whole:
        `write` is called once to find the entry and, when there is none, once
        more for the compression; an entry is stored only when both gave the
        same bytes. False when `write` or `out` failed. */
    bool DeflateFrom (const Writer& write, juce::OutputStream& out) const;

    /** The entry file for a block with these bytes (it may not exist). */
    juce::File GetEntryFile (const void* data, size_t size) const;

    const juce::File& GetFolder() const noexcept { return folder; }

private:
    struct Key
    {
        uint64_t size = 0;
        uint32_t adler = 0;
        uint32_t crc = 0;

        bool operator== (const Key&) const = default;
    };
    class KeyStream;

    static Key MakeKey (const void* data, size_t size);
    juce::File EntryFileFor (const Key& key) const;
    /** The entry's zlib stream, or an empty block when it is missing, damaged or another block's. */
    juce::MemoryBlock ReadEntry (const Key& key) const;
    void StoreEntry (const Key& key, const void* compressed, size_t compressedSize) const;
    void RemoveOldEntries() const;

    juce::File folder;
};

} // namespace NORVELL_VEXEL
