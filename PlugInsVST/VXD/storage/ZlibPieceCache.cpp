#include "ZlibPieceCache.h"

#include <libdeflate.h>

namespace NORVELL_VEXEL
{
ZlibPieceCache::Key ZlibPieceCache::MakeKey (const void* data, size_t size) noexcept
{
    return { (uint64_t) size, libdeflate_adler32 (1, data, size), libdeflate_crc32 (0, data, size) };
}

void ZlibPieceCache::AddKnown (std::span<const KnownPiece> pieces)
{
    const std::lock_guard<std::mutex> guard (lock);
    for (const KnownPiece& piece : pieces)
        if (piece.data != nullptr && piece.size > 0)
            known[piece.key] = { piece.data, piece.size };
}

bool ZlibPieceCache::Use (const Key& key, const std::function<void (std::span<const uint8_t>)>& use)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (const auto found = known.find (key); found != known.end())
    {
        use (found->second);
        return true;
    }
    const auto found = kept.find (key);
    if (found == kept.end())
        return false;
    found->second.used = true;
    use (found->second.compressed);
    return true;
}

void ZlibPieceCache::Keep (const Key& key, std::vector<uint8_t> compressed)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (known.count (key) == 0)
        kept[key] = { std::move (compressed), true };
}

void ZlibPieceCache::EndStream()
{
    const std::lock_guard<std::mutex> guard (lock);
    std::erase_if (kept, [] (const auto& entry) { return ! entry.second.used; });
    for (auto& [key, entry] : kept)
        entry.used = false;
}

void ZlibPieceCache::ForEachKept (const std::function<void (const Key&, std::span<const uint8_t>)>& visit) const
{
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
