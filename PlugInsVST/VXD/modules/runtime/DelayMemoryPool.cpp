/*
 * Lends out delay lines and, once per block, moves frames between their staging blocks and their
 * rings. AllocateLine combines a free record, a free place in the region and a ring from PickRing;
 * ReleaseLine hands all three back. In between, modules work through the record's staging, delay
 * and write position pointers, which Transfer picks up at the end of the block. Init has to come
 * first, since without the arena no short or long line can be allocated and Transfer returns at
 * once. The atomic ring bits are shared with KeepSpareRingsResident, which may run beside the
 * audio thread.
 */
#include "DelayMemoryPool.h"

#include "VXD/modules/runtime/EngineBlock.h"
#include "VXD/modules/runtime/EngineFatalError.h"
#include "VXD/modules/runtime/KernelGlobals.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int blockFrames = EngineBlock::frames;

int PlaceCount (int lineType) noexcept
{
    return lineType == DelayMemoryPool::lineTypeShort ? DelayMemoryPool::shortLinesPerRegion : DelayMemoryPool::longLinesPerRegion;
}

/** A position inside a ring of `length` frames, on a block boundary. */
int32_t WrapToBlock (int64_t position, int32_t length) noexcept
{
    // The remainder keeps the sign of the position, so a negative one is lifted by a full length.
    // In a ring of 8192 frames, -32 becomes 8160 and 100 is rounded down to 96.
    int64_t wrapped = position % length;
    if (wrapped < 0)
        wrapped += length;
    wrapped -= wrapped % blockFrames;
    return (int32_t) wrapped;
}
} // namespace

DelayMemoryPool::DelayMemoryPool() noexcept
{
    shortRings.count = regionCount * shortLinesPerRegion;
    shortRings.frames = shortLineFrames;
    shortRings.spares = spareShortRings;
    longRings.count = regionCount * longLinesPerRegion;
    longRings.frames = longLineFrames;
    longRings.spares = spareLongRings;
    // The short rings are the larger set: 17 x 8 = 136 bits fit the 192 available, and so do the
    // 68 long ones.
    static_assert (regionCount * shortLinesPerRegion <= RingSet::words * 64, "a bit for every ring");
    ClearRecords();
}

DelayMemoryPool::~DelayMemoryPool() = default;

void DelayMemoryPool::ClearRecords() noexcept
{
    for (int i = 0; i < recordCount; ++i)
    {
        records[i] = LineRecord();
        records[i].index = (uint8_t) i;
    }
    std::memset (lineCounts, 0, sizeof (lineCounts));
    liveLines = 0;
    std::memset (shortPlacesUsed, 0, sizeof (shortPlacesUsed));
    std::memset (longPlacesUsed, 0, sizeof (longPlacesUsed));
    std::memset (writeStaging, 0, sizeof (writeStaging));
    std::memset (readStaging, 0, sizeof (readStaging));
    // Only the busy bits are reset. The resident bits stay, because a second Init keeps the arena
    // and the pages already made resident in it.
    for (RingSet* rings : { &shortRings, &longRings })
        for (auto& word : rings->busy)
            word.store (0, std::memory_order_release);
}

void DelayMemoryPool::Init (KernelGlobals* kernelGlobals)
{
    ClearRecords();
    globals = kernelGlobals;
    suspended = false;
    if (arena == nullptr)
    {
        // Only regions 0 to 16 are ever addressed, so only those are reserved.
        arena = platform::MakeReservedArray<float> ((size_t) regionCount * regionFloats, 64);
        if (arena == nullptr)
            throw std::bad_alloc();
    }
    // Needs the arena, and returns without doing anything while there is none.
    KeepSpareRingsResident();
    initialised = true;
}

float* DelayMemoryPool::RingAddress (int lineType, int slot) noexcept
{
    // In each region the four long rings come first and the eight short ones follow. Short slot 10
    // is region 1, place 2, so it starts at 449536 + 384000 + 2 x 8192 floats.
    if (lineType == lineTypeShort)
        return arena.get() + (size_t) (slot / shortLinesPerRegion) * regionFloats + longLinesPerRegion * longLineFrames
               + (size_t) (slot % shortLinesPerRegion) * shortLineFrames;
    return arena.get() + (size_t) (slot / longLinesPerRegion) * regionFloats + (size_t) (slot % longLinesPerRegion) * longLineFrames;
}

int DelayMemoryPool::PickRing (int lineType, int ownSlot) noexcept
{
    // Residency outranks the region: a resident ring of another region is preferred to the line's
    // own ring when that one is not resident yet. The own ring comes first within both groups.
    RingSet& rings = RingsOf (lineType);
    auto free = [&] (int slot) { return ! rings.Has (rings.busy, slot); };
    if (free (ownSlot) && rings.Has (rings.resident, ownSlot))
        return ownSlot;
    for (int slot = 0; slot < rings.count; ++slot)
        if (free (slot) && rings.Has (rings.resident, slot))
            return slot;
    // None resident: a region never holds more lines than it has places, so one is free.
    if (free (ownSlot))
        return ownSlot;
    for (int slot = 0; slot < rings.count; ++slot)
        if (free (slot))
            return slot;
    return -1;
}

void DelayMemoryPool::KeepSpareRingsResident() noexcept
{
    if (arena == nullptr)
        return;
    for (const int lineType : { lineTypeShort, lineTypeLong })
    {
        RingSet& rings = RingsOf (lineType);
        int spare = 0;
        bool takenUnmade = false;
        for (int w = 0; w < RingSet::words; ++w)
        {
            const uint64_t resident = rings.resident[w].load (std::memory_order_acquire);
            const uint64_t busy = rings.busy[w].load (std::memory_order_acquire);
            // Counts the rings that are resident and free; a busy ring that is not resident means
            // that an allocation outran the spares.
            spare += std::popcount (resident & ~busy);
            takenUnmade = takenUnmade || (busy & ~resident) != 0;
        }
        // A burst of new lines past the spares took rings not yet resident: they are
        // made so now, before the lines' writes reach their later pages.
        if (takenUnmade)
            for (int slot = 0; slot < rings.count; ++slot)
                if (rings.Has (rings.busy, slot) && ! rings.Has (rings.resident, slot))
                {
                    platform::AlignedMemory::Prefault (RingAddress (lineType, slot), (size_t) rings.frames * sizeof (float));
                    // Set only after the prefault, so a ring that PickRing sees as resident has
                    // already had its pages made.
                    RingSet::Set (rings.resident, slot, true);
                }
        if (spare >= rings.spares)
            continue;
        for (int slot = 0; slot < rings.count && spare < rings.spares; ++slot)
            if (! rings.Has (rings.resident, slot))
            {
                platform::AlignedMemory::Prefault (RingAddress (lineType, slot), (size_t) rings.frames * sizeof (float));
                RingSet::Set (rings.resident, slot, true);
                // The audio thread may have taken this ring during the prefault; it then no longer
                // counts as a spare and the loop goes on to another.
                spare += rings.Has (rings.busy, slot) ? 0 : 1;
            }
    }
}

int DelayMemoryPool::GetResidentRingCount (int lineType) const noexcept
{
    if (lineType != lineTypeShort && lineType != lineTypeLong)
        return 0;
    const RingSet& rings = RingsOf (lineType);
    int count = 0;
    for (int slot = 0; slot < rings.count; ++slot)
        count += rings.Has (rings.resident, slot) ? 1 : 0;
    return count;
}

void DelayMemoryPool::Raise (int32_t first, int32_t second) noexcept
{
    // Without globals or an error handler nothing is reported, but the callers still return -1.
    if (globals != nullptr && globals->fatalError != nullptr)
        globals->fatalError->Raise (first, second);
}

int DelayMemoryPool::AllocateLine (int lineType, int region, int fillLength) noexcept
{
    if (region < 0 || region >= regionCount)
    {
        Raise (EngineFatalCode::delayRegionOutOfRange.first, EngineFatalCode::delayRegionOutOfRange.second);
        return -1;
    }
    int index = 0;
    // A length of 0 is what marks a record as free, so the first such record is taken.
    while (index < recordCount && records[index].length != 0)
        ++index;
    if (index == recordCount)
    {
        Raise (EngineFatalCode::noDelayLine.first, EngineFatalCode::noDelayLine.second);
        return -1;
    }
    if (lineType != lineTypeShort && lineType != lineTypeLong)
        return index;
    if (arena == nullptr)
    {
        Raise (EngineFatalCode::noDelayLine.first, EngineFatalCode::noDelayLine.second);
        return -1;
    }

    // One bit for each place in the region: with places 0 and 2 taken the byte is 5, and the
    // search stops at place 1.
    uint8_t& used = lineType == lineTypeShort ? shortPlacesUsed[region] : longPlacesUsed[region];
    int place = 0;
    while (place < PlaceCount (lineType) && (used & (1u << place)) != 0)
        ++place;
    if (place == PlaceCount (lineType))
    {
        Raise (EngineFatalCode::noDelayLine.first, EngineFatalCode::noDelayLine.second);
        return -1;
    }
    // The place limits how many lines a region holds, while the ring is where the frames live, and
    // the two may differ. Long place 1 of region 2 asks for its own slot 2 x 4 + 1 = 9, but may be
    // given another.
    const int ringSlot = PickRing (lineType, region * PlaceCount (lineType) + place);
    if (ringSlot < 0)
    {
        Raise (EngineFatalCode::noDelayLine.first, EngineFatalCode::noDelayLine.second);
        return -1;
    }
    // Nothing is marked until every check has passed, so a refused call leaves places, rings and
    // records unchanged.
    used = (uint8_t) (used | (1u << place));
    RingSet::Set (RingsOf (lineType).busy, ringSlot, true);

    LineRecord& line = records[index];
    // The reset also puts writtenFrames back to 0, which is what hides the ring's old samples: the
    // ring itself is not cleared.
    line = LineRecord();
    line.index = (uint8_t) index;
    line.type = (uint8_t) lineType;
    line.region = (uint8_t) region;
    line.place = (uint8_t) place;
    line.priming = 1;
    line.fillLength = fillLength;
    // A new line's first reads, before any transfer, must not be its last owner's.
    std::fill (std::begin (writeStaging[index]), std::end (writeStaging[index]), 0.0f);
    std::fill (std::begin (readStaging[index]), std::end (readStaging[index]), 0.0f);
    // From here on the record counts as live: the search above passes over it and Transfer moves
    // its frames once the ring is set.
    line.length = lineType == lineTypeShort ? shortLineFrames : longLineFrames;
    line.ringSlot = ringSlot;
    line.ring = RingAddress (lineType, ringSlot);
    ++lineCounts[lineType][region];
    ++liveLines;
    return index;
}

void DelayMemoryPool::ReleaseLine (int index) noexcept
{
    if (index < 0 || index >= recordCount)
        return;
    LineRecord& line = records[index];
    if (line.length == 0)
        return;

    std::fill (std::begin (writeStaging[index]), std::end (writeStaging[index]), 0.0f);
    // Clears just the last block of the read staging; AllocateLine clears all of it before the
    // record is used again.
    std::fill (readStaging[index] + (readStagingFrames - blockFrames), readStaging[index] + readStagingFrames, 0.0f);

    // The place comes from the region and place in the record, not from ringSlot, because the ring
    // may belong to another region.
    uint8_t& used = line.type == lineTypeShort ? shortPlacesUsed[line.region] : longPlacesUsed[line.region];
    used = (uint8_t) (used & ~(1u << line.place));
    --lineCounts[line.type][line.region];
    --liveLines;
    if (line.ringSlot >= 0)
        RingSet::Set (RingsOf (line.type).busy, line.ringSlot, false);

    line.length = 0;
    line.ringSlot = -1;
    line.ring = nullptr;
    line.writePosition = 0;
    line.previousWritePosition = 0;
    line.delay = 0;
    // Overwritten last, since the place bits, the line count and the ring set above are all chosen
    // by the type. 255 would index past the four rows of lineCounts.
    line.type = (uint8_t) releasedType;
}

float* DelayMemoryPool::GetReadStaging (int index) noexcept
{
    return index >= 0 && index < recordCount ? readStaging[index] : nullptr;
}

float* DelayMemoryPool::GetWriteStaging (int index) noexcept
{
    return index >= 0 && index < recordCount ? writeStaging[index] : nullptr;
}

int32_t* DelayMemoryPool::GetWritePosition (int index) noexcept
{
    return index >= 0 && index < recordCount ? &records[index].writePosition : nullptr;
}

int32_t* DelayMemoryPool::GetDelay (int index) noexcept
{
    return index >= 0 && index < recordCount ? &records[index].delay : nullptr;
}

int DelayMemoryPool::GetLineLength (int index) const noexcept
{
    return index >= 0 && index < recordCount ? records[index].length : 0;
}

int DelayMemoryPool::GetLineType (int index) const noexcept
{
    return index >= 0 && index < recordCount ? records[index].type : 0;
}

int DelayMemoryPool::GetLineRegion (int index) const noexcept
{
    return index >= 0 && index < recordCount ? records[index].region : -1;
}

bool DelayMemoryPool::IsPriming (int index) const noexcept
{
    return index >= 0 && index < recordCount && records[index].priming != 0;
}

int DelayMemoryPool::GetLineCount (int lineType, int region) const noexcept
{
    if (lineType < 0 || lineType >= 4 || region < 0 || region >= regionCount)
        return 0;
    return lineCounts[lineType][region];
}

void DelayMemoryPool::Transfer() noexcept
{
    if (! initialised || suspended || liveLines == 0)
        return;
    for (int index = 0; index < recordCount; ++index)
        if (records[index].length > 0 && records[index].ring != nullptr)
            TransferLine (records[index], index);
}

void DelayMemoryPool::ReadWritten (const LineRecord& line, int position, int count, float* target) noexcept
{
    // Frames at or past writtenFrames are replaced by zeros. With 64 written, position 40 and
    // count 64, 24 frames are copied and 40 are zeroed.
    const int written = std::clamp (line.writtenFrames - position, 0, count);
    std::memcpy (target, line.ring + position, (size_t) written * sizeof (float));
    std::fill (target + written, target + count, 0.0f);
}

void DelayMemoryPool::TransferLine (LineRecord& line, int index) noexcept
{
    const int32_t length = line.length;

    // The positions are written by modules: they are kept inside the ring here.
    const int32_t previous = WrapToBlock (line.previousWritePosition, length);
    // The staged frames belong where the write position stood before the module advanced it. Both
    // ring lengths are multiples of the 32-frame block, so a block that starts on a boundary never
    // crosses the ring's end.
    std::memcpy (line.ring + previous, writeStaging[index], sizeof (writeStaging[index]));
    // The maximum keeps the mark at the full length once writing has wrapped back to position 0.
    line.writtenFrames = std::max (line.writtenFrames, previous + blockFrames);

    // With a fill length of 1024, priming ends once the write position reaches 992. It is not set
    // again until the record is allocated anew. The 64-bit arithmetic keeps the subtraction from
    // overflowing.
    if (line.priming != 0 && (int64_t) line.writePosition >= (int64_t) line.fillLength - blockFrames)
        line.priming = 0;

    // Reading starts two frames further back than the delay. With write position 32, delay 70 and
    // length 8192 the result is -40, which wraps to 8152; 40 frames then come from the ring's end
    // and 24 from its start.
    int64_t start = ((int64_t) line.writePosition - line.delay - 2) % length;
    if (start < 0)
        start += length;
    const int r = (int) start;
    const int firstPart = std::min (readStagingFrames, length - r);
    const int secondPart = readStagingFrames - firstPart;

    float* target = readStaging[index];
    // Priming silences only the part before the ring's end; a part that wraps to position 0 is
    // still read, with zeros where nothing has been written.
    if (line.priming != 0)
        std::fill (target, target + firstPart, 0.0f);
    else
        ReadWritten (line, r, firstPart, target);
    if (secondPart > 0)
        ReadWritten (line, 0, secondPart, target + firstPart);

    // Kept for the next transfer, which stores the coming block there. It is saved as the module
    // left it and wrapped when used.
    line.previousWritePosition = line.writePosition;
}

} // namespace NORVELL_VEXEL
