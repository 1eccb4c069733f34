#pragma once

#include "ChunkEncoding.h"
#include "SamplePathMap.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace NORVELL_VEXEL
{
/** The "SPth" chunk list of a project's data part: where the sample files of
    the sixteen track programs lie. The list holds sixteen "Slot" lists, one
    per track in order; a slot holds a "Head" chunk (the track index, 0, the
    entry count as a 16-bit little-endian number), then for each entry a
    "MoId" chunk (the Sample instance - 56, 16-bit little-endian) and a "Path"
    chunk (relative flag, factory flag, the path as zero-terminated UTF-8,
    padded to an even size).

    Paths flagged relative are stored relative to the folder of the project's
    preset file and read back against the folder of the project being read;
    stored separators of either kind read on this system.

    The list comes from files: it is read and checked whole into slots before
    anything takes it, every size is checked against the list that holds it,
    track bytes must name a track and instance numbers a Sample instance. A
    damaged entry is left out alone, and a damaged slot head loses only its
    own slot's entries: the other entries and tracks keep their samples. */
class SamplePathList
{
public:
    static constexpr int slotCount = 16;
    static constexpr int firstSampleInstance = 56;
    static constexpr int sampleInstanceCount = 1024;
    /** Size field of a list of sixteen empty slots (the whole list is 8 bytes more). */
    static constexpr uint32_t emptyListSize = 4 + 16 * 24;
    static constexpr uint32_t headBytes = 4;
    static constexpr uint32_t moduleIdBytes = 2;

    static constexpr uint32_t samplePathsCode = MakeFourCC ("SPth");
    static constexpr uint32_t slotCode = MakeFourCC ("Slot");
    static constexpr uint32_t headCode = MakeFourCC ("Head");
    static constexpr uint32_t moduleIdCode = MakeFourCC ("MoId");

    /** One entry as stored: the path is the stored text (relative or not). */
    struct StoredEntry
    {
        int instance = firstSampleInstance;
        juce::String path;
        bool relative = false;
        bool factory = false;
    };

    /** One "Slot" list: the track its head names and its entries in order,
        and what of it was damaged and left out. */
    struct Slot
    {
        int track = 0;
        std::vector<StoredEntry> entries;
        int entriesLeftOut = 0;
        bool headDamaged = false; // no entry of the slot could be read

        bool IsDamaged() const noexcept { return entriesLeftOut > 0 || headDamaged; }
        /** What was left out, for a message ("2 sample entries of track 3 are damaged"); empty when nothing was. */
        juce::String DescribeDamage() const;
    };

    using Slots = std::array<Slot, slotCount>;

    /** The list of the sixteen maps (track order) with relative paths made
        relative to `projectFolder`; -1 when a chunk cannot be added. */
    static int Write (ChunkMemoryStream& out, const std::array<const SamplePathMap*, slotCount>& maps,
                      const juce::File& projectFolder);

    /** Reads a whole list from the stream, starting at its "LIST" header.
        False with `error` set, the stream past whatever it read, when the
        list or one of its sixteen slot lists is missing or cut short. Entries
        that are damaged or name what does not exist are left out, each slot
        counting what it lost. */
    static bool Read (juce::InputStream& stream, Slots& slots, juce::String& error);

    /** Bytes of a list starting at `data`: its size field + 8, or 0 when the
        bytes hold no "SPth" list header. */
    static size_t ListBytes (std::span<const uint8_t> data) noexcept;

    /** A stored path as a file: separators of either kind, relative ones
        joined to `projectFolder`; no file for an empty path, or a relative
        path without a folder to resolve it against. */
    static juce::File Resolve (const juce::String& storedPath, bool relative, const juce::File& projectFolder);

    /** The entry the map keeps for a stored one (not yet known to exist, not yet loaded). */
    static SamplePathEntry ToEntry (const StoredEntry& stored, const juce::File& projectFolder);

    SamplePathList() = delete;
};

} // namespace NORVELL_VEXEL
