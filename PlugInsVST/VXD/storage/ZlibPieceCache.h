#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace NORVELL_VEXEL
{
/** Compressed pieces of the zlib streams we write, by the uncompressed
    bytes they stand for, so that a stream written again (a state saved
    again, the default project at every start) compresses only the pieces
    that changed. A piece is kept while the streams written through the cache
    use it: when a stream ends, the kept pieces it did not use are dropped, so
    the cache holds about one compressed stream. Known pieces (those the build
    made of the default project) are never dropped; their bytes belong to the
    program.

    Pieces are found by their size, Adler-32 and CRC-32 together. Safe to use
    from several threads. */
class ZlibPieceCache
{
public:
    struct Key
    {
        uint64_t size = 0;
        uint32_t adler = 0;
        uint32_t crc = 0;

        bool operator== (const Key&) const = default;
    };

    /** A compressed piece that lives as long as the program. */
    struct KnownPiece
    {
        Key key;
        const uint8_t* data = nullptr;
        size_t size = 0;
    };

    ZlibPieceCache() = default;
    ZlibPieceCache (const ZlibPieceCache&) = delete;
    ZlibPieceCache& operator= (const ZlibPieceCache&) = delete;

    static Key MakeKey (const void* data, size_t size) noexcept;

    void AddKnown (std::span<const KnownPiece> pieces);

    /** Copies the compressed piece of `key` into `compressed` and gives
        true, or gives false when there is none. The piece counts as used by
        the stream being written. */
    bool Find (const Key& key, std::vector<uint8_t>& compressed);

    /** Keeps a piece that the stream being written compressed; `used` false
        for one it did not use (it goes unless that stream finds it). */
    void Keep (const Key& key, std::vector<uint8_t> compressed, bool used = true);

    /** A zlib stream just read whose data the streams written next will
        mostly hold again (a project's data part as its file or a state
        carried it): the first of them to miss a piece takes its pieces in
        (ZlibPieceWriter::KeepPieces). The last one offered is kept. */
    void Offer (std::vector<uint8_t> stream);
    /** The stream offered, which is no longer kept. */
    std::vector<uint8_t> TakeOffer();

    /** A stream was written whole: the pieces it did not use are dropped, and
        so is an offered stream. */
    void EndStream();

    /** Every piece kept now (the known ones are not listed). */
    void ForEachKept (const std::function<void (const Key&, std::span<const uint8_t>)>& visit) const;

    size_t GetKeptCount() const;

private:
    struct KeyHash
    {
        size_t operator() (const Key& key) const noexcept
        {
            return (size_t) ((key.size * 0x9E3779B97F4A7C15ull) ^ ((uint64_t) key.adler << 32) ^ key.crc);
        }
    };
    struct Entry
    {
        std::vector<uint8_t> compressed;
        bool used = true;
    };

    mutable std::mutex lock;
    std::unordered_map<Key, Entry, KeyHash> kept;
    std::unordered_map<Key, std::span<const uint8_t>, KeyHash> known;
    std::vector<uint8_t> offered;
};

} // namespace NORVELL_VEXEL
