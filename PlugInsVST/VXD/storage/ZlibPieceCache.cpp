/*
 * Keeps compressed pieces under a key made from their uncompressed bytes, so that a repeated piece
 * need not be compressed again. A lookup tries the known pieces first, which stay, then the kept
 * ones, which must be used between two stream ends to survive the second. One whole stream can
 * also be parked here for a single taker. One mutex guards all of this.
 */
#include "ZlibPieceCache.h"

#include <libdeflate.h>

#include <utility>

namespace NORVELL_VEXEL
{
ZlibPieceCache::Key ZlibPieceCache::MakeKey (const void* data, size_t size) noexcept
{
    // 1 and 0 are the standard starting values of Adler-32 and CRC-32.
    return { (uint64_t) size, libdeflate_adler32 (1, data, size), libdeflate_crc32 (0, data, size) };
}

void ZlibPieceCache::AddKnown (std::span<const KnownPiece> pieces)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Just the pointer and size are stored, so the bytes must outlive their use here.
    for (const KnownPiece& piece : pieces)
        if (piece.data != nullptr && piece.size > 0)
            known[piece.key] = { piece.data, piece.size };
}

bool ZlibPieceCache::Find (const Key& key, std::vector<uint8_t>& compressed)
{
    // A copy: the piece is written out after the lock is let go, so a stream
    // may write into another stream of the same cache.
    const std::lock_guard<std::mutex> guard (lock);
    if (const auto found = known.find (key); found != known.end())
    {
        compressed.assign (found->second.begin(), found->second.end());
        return true;
    }
    const auto found = kept.find (key);
    if (found == kept.end())
        return false;
    found->second.used = true;
    compressed = found->second.compressed;
    return true;
}

void ZlibPieceCache::Keep (const Key& key, std::vector<uint8_t> compressed, bool used)
{
    const std::lock_guard<std::mutex> guard (lock);
    // A kept entry under a known key would never be found. For a key already kept, both the bytes
    // and the used mark are replaced.
    if (known.count (key) == 0)
        kept[key] = { std::move (compressed), used };
}

void ZlibPieceCache::Offer (std::vector<uint8_t> stream)
{
    const std::lock_guard<std::mutex> guard (lock);
    offered = std::move (stream);
}

std::vector<uint8_t> ZlibPieceCache::TakeOffer()
{
    const std::lock_guard<std::mutex> guard (lock);
    return std::exchange (offered, {});
}

void ZlibPieceCache::EndStream()
{
    const std::lock_guard<std::mutex> guard (lock);
    offered = {};
    // Erasing must come before the marks are cleared, or every kept piece would go.
    std::erase_if (kept, [] (const auto& entry) { return ! entry.second.used; });
    for (auto& [key, entry] : kept)
        entry.used = false;
}

void ZlibPieceCache::ForEachKept (const std::function<void (const Key&, std::span<const uint8_t>)>& visit) const
{
    // The lock is held during the visits and is not recursive, so the callback must not call back
    // into this cache.
    const std::lock_guard<std::mutex> guard (lock);
    for (const auto& [key, entry] : kept)
        visit (key, entry.compressed);
}

size_t ZlibPieceCache::GetKeptCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return kept.size();
}

} // namespace NORVELL_VEXEL
