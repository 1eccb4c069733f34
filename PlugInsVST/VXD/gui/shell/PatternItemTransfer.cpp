/*
 * Turns an edit of two pattern store items into byte spans with their contents before and after,
 * and writes such spans into the image. Prepare asks RegionsOf for the byte ranges of both items,
 * merges them into spans and composes the new bytes in a packed buffer, leaving the image as it
 * is. Write then copies one of the two buffers into the image; it relies on the bytes being packed
 * in the order of the spans. The offsets assume Pattern objects laid out back to back, bank after
 * bank.
 */
#include "PatternItemTransfer.h"

#include "VXD/formats/PatternStore.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace NORVELL_VEXEL
{
namespace
{
using T = PatternItemTransfer;
constexpr size_t patternBytes = sizeof (Pattern);
constexpr size_t stepBytes = sizeof (PatternStep);
constexpr size_t partBytes = T::partSteps * stepBytes;
constexpr size_t stepsOffset = offsetof (Pattern, steps);

// Both arguments must be in range already: a negative one would wrap to a huge offset in the cast.
// RegionsOf checks them before it calls.
size_t PatternOffset (int bank, int pattern) noexcept
{
    return (size_t) (bank * PatternStore::patternsPerBank + pattern) * patternBytes;
}

bool InRange (int value, int count) noexcept { return value >= 0 && value < count; }

/** An empty item's bytes, laid out as its regions are. */
std::vector<uint8_t> EmptyItem (int kind)
{
    auto empty = std::make_unique<Pattern>();
    PatternStore::InitPattern (*empty);
    const auto* bytes = reinterpret_cast<const uint8_t*> (empty.get());
    std::vector<uint8_t> out;
    switch (kind)
    {
        case T::patterns:
        case T::patternsOfView: out.assign (bytes, bytes + patternBytes); break;
        case T::banks:
            for (int p = 0; p < PatternStore::patternsPerBank; ++p)
                out.insert (out.end(), bytes, bytes + patternBytes);
            break;
        // The first track of the initialised pattern serves for whichever track is emptied.
        case T::sequencerTracks: out.assign (bytes + stepsOffset, bytes + stepsOffset + Pattern::trackBytes); break;
        // The first 16 steps of that track, once per track, in the order and sizes in which
        // RegionsOf lists a part's regions; Prepare relies on the match when it places them.
        case T::sequencerParts:
            for (int t = 0; t < Pattern::trackCount; ++t)
                out.insert (out.end(), bytes + stepsOffset, bytes + stepsOffset + partBytes);
            break;
        default: break;
    }
    return out;
}

// Packs the regions one after the other in list order, so the same list in the same order is
// needed to find a region's bytes again.
std::vector<uint8_t> Read (const uint8_t* image, const std::vector<T::Region>& regions)
{
    std::vector<uint8_t> out;
    for (const T::Region& r : regions)
        out.insert (out.end(), image + r.offset, image + r.offset + r.size);
    return out;
}

// The contents must hold at least the sum of the region sizes; nothing here checks it.
void Put (uint8_t* target, const std::vector<T::Region>& regions, const std::vector<uint8_t>& contents)
{
    size_t at = 0;
    for (const T::Region& r : regions)
    {
        std::memcpy (target + r.offset, contents.data() + at, r.size);
        at += r.size;
    }
}

/** The one span per pattern (or per bank, for whole banks) that covers the regions. */
std::vector<T::Region> Spans (std::vector<T::Region> regions)
{
    // In offset order a region can only join the span before it, so one pass with a look at the
    // last span is enough.
    std::sort (regions.begin(), regions.end(), [] (const T::Region& a, const T::Region& b) { return a.offset < b.offset; });
    std::vector<T::Region> spans;
    for (const T::Region& r : regions)
    {
        if (! spans.empty())
        {
            T::Region& last = spans.back();
            // Pieces of one pattern join even with a gap between them: parts 1 and 3 become one
            // span from part 1 of the first track to part 3 of the last, with the untouched steps
            // between. Whole patterns fail the size test and neighbours do not overlap, so
            // patterns 4 and 5 stay two spans.
            const bool samePattern = r.size < patternBytes && last.size < patternBytes && last.offset / patternBytes == r.offset / patternBytes;
            if (samePattern || r.offset < last.offset + last.size)
            {
                // The larger end is kept, so a region that lies inside the span does not shorten
                // it.
                last.size = std::max (last.offset + last.size, r.offset + r.size) - last.offset;
                continue;
            }
        }
        spans.push_back (r);
    }
    return spans;
}
} // namespace

bool PatternItemTransfer::IsStoreKind (int kind) noexcept
{
    return kind == patterns || kind == patternsOfView || kind == banks || kind == sequencerParts || kind == sequencerTracks;
}

// Instruments and insert effects are counted by track although they have no regions in the image.
// The 0 of an unknown kind makes every range check on its items fail.
int PatternItemTransfer::ItemCount (int kind) noexcept
{
    switch (kind)
    {
        case patterns:
        case patternsOfView: return PatternStore::patternsPerBank;
        case banks: return PatternStore::bankCount;
        case instruments:
        case sequencerTracks:
        case insertEffects: return Pattern::trackCount;
        case sequencerParts: return partCount;
        default: return 0;
    }
}

bool PatternItemTransfer::ChangesAnything (int kind, int first, int second) noexcept
{
    if (kind == insertEffects)
        return false;
    const int count = ItemCount (kind);
    return InRange (first, count) && InRange (second, count) && first != second;
}

// Bank and pattern must be in range even for the kinds that do not use them. A part needs one
// region per track, since the tracks lie one after the other: part 2 starts 2 * 16 = 32 steps into
// each track.
std::vector<PatternItemTransfer::Region> PatternItemTransfer::RegionsOf (int kind, int item, int bank, int pattern)
{
    if (! IsStoreKind (kind) || ! InRange (item, ItemCount (kind)) || ! InRange (bank, PatternStore::bankCount)
        || ! InRange (pattern, PatternStore::patternsPerBank))
        return {};
    switch (kind)
    {
        case patterns:
        case patternsOfView: return { { PatternOffset (bank, item), patternBytes } };
        case banks: return { { PatternOffset (item, 0), PatternStore::bankBytes } };
        case sequencerTracks: return { { PatternOffset (bank, pattern) + stepsOffset + (size_t) item * Pattern::trackBytes, Pattern::trackBytes } };
        case sequencerParts:
        {
            std::vector<Region> regions;
            for (int t = 0; t < Pattern::trackCount; ++t)
                regions.push_back ({ PatternOffset (bank, pattern) + stepsOffset + (size_t) t * Pattern::trackBytes + (size_t) item * partBytes,
                                     partBytes });
            return regions;
        }
        default: return {};
    }
}

PatternItemTransfer::Plan PatternItemTransfer::Prepare (int operation, int kind, int first, int second, int bank, int pattern,
                                                        const uint8_t* image)
{
    Plan plan;
    if (image == nullptr || (operation != move && operation != copy && operation != swap) || ! IsStoreKind (kind)
        || ! ChangesAnything (kind, first, second))
        return plan;
    const std::vector<Region> a = RegionsOf (kind, first, bank, pattern);
    const std::vector<Region> b = RegionsOf (kind, second, bank, pattern);
    if (a.empty() || b.empty())
        return plan;

    // What each item becomes, from the image as it is now.
    const std::vector<uint8_t> oldA = Read (image, a), oldB = Read (image, b);
    // A copy leaves the first item alone, so only the second one's regions are written; move and
    // swap change both.
    std::vector<Region> changed = b;
    if (operation != copy)
        changed.insert (changed.end(), a.begin(), a.end());
    plan.spans = Spans (changed);

    // The spans' new bytes: the current bytes with the items replaced.
    plan.before = Read (image, plan.spans);
    // Starting from the current bytes keeps whatever a span covers between the regions unchanged.
    plan.after = plan.before;
    // Each region lies inside one span; the spans are packed one after the other.
    auto place = [&] (const std::vector<Region>& regions, const std::vector<uint8_t>& contents) {
        size_t at = 0;
        for (const Region& r : regions)
        {
            // Adds up the sizes of the spans passed over, which is where the present span starts
            // in the packed buffer. A region 100 bytes into the second span lands at the first
            // span's size plus 100.
            size_t packed = 0;
            for (const Region& s : plan.spans)
            {
                if (r.offset >= s.offset && r.offset + r.size <= s.offset + s.size)
                {
                    std::memcpy (plan.after.data() + packed + (r.offset - s.offset), contents.data() + at, r.size);
                    break;
                }
                packed += s.size;
            }
            at += r.size;
        }
    };
    // The items differ and so do not overlap, and their old bytes were read beforehand, so the
    // order of these writes does not matter. A move leaves the initialised content in the first
    // item's place.
    if (operation == move)
        place (a, EmptyItem (kind));
    place (b, oldA);
    if (operation == swap)
        place (a, oldB);
    return plan;
}

// The contents must have been packed for these very spans; a null image is left out.
void PatternItemTransfer::Write (uint8_t* image, const std::vector<Region>& spans, const std::vector<uint8_t>& contents) noexcept
{
    if (image != nullptr)
        Put (image, spans, contents);
}

} // namespace NORVELL_VEXEL
