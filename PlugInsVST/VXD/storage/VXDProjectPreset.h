#pragma once

#include "EngineRecordWords.h"
#include "ProjectGlobalRecords.h"
#include "ProjectPreset.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/modules/runtime/ModuleInstance.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace NORVELL_VEXEL
{
/** The project-wide part of one project: its pattern store and the records of
    its global module instances (master mixers, return and master effects,
    track filters, kernel settings and levels, live pad, beat repeater), with
    the project blob that stores them and the partial readers that take a
    bank, a pattern or only the global records out of another project's blob.

    Readers return the position behind the last record read, -1 when the blob
    is not a project blob (wrong magic, too short for its pattern store), or
    -2 when a damaged record (a length shorter than its header, or one past
    the end) stopped the walk; the records before it are read. A stream that
    cannot deliver its blob is refused before anything changes. Made and used
    on the message and loader threads. The pattern store alone is 38.5 MB:
    keep the preset on the heap. */
class VXDProjectPreset : public ProjectPreset
{
public:
    static constexpr int firstInstance = ProjectGlobalRecords::firstInstance;
    static constexpr int lastInstance = ProjectGlobalRecords::lastInstance;
    static constexpr int wrongMagic = -1;
    static constexpr int damagedRecords = -2;

    /** The default pattern store and the records of the built-in default blob. */
    VXDProjectPreset();
    ~VXDProjectPreset() override;

    VXDProjectPreset (const VXDProjectPreset&) = delete;
    VXDProjectPreset& operator= (const VXDProjectPreset&) = delete;

    // ProjectPreset
    ModuleInstance* GetEngineRecord (int instance) noexcept override;
    int16_t* GetStoredRecord (int instance) noexcept override;

    /** The blob's length and the blob; 0, or -1 when the stream refused it. */
    int Write (juce::OutputStream& stream);
    /** The whole project from a framed blob, or the built-in default blob without a stream. */
    int64_t Read (juce::InputStream* stream);
    /** Only the mixers, effect slots, global filters and levels (a kit load); the rest stays. */
    int64_t ReadGlobalRecords (juce::InputStream* stream);
    /** Only the pattern store: all banks and the song chain. */
    int64_t ReadPatterns (juce::InputStream* stream);
    /** One bank of the blob's pattern store into `destinationBank`. */
    int64_t ReadBank (juce::InputStream* stream, int sourceBank, int destinationBank);
    /** One pattern of the blob's pattern store into the destination. */
    int64_t ReadPattern (juce::InputStream* stream, int sourceBank, int destinationBank, int sourcePattern,
                         int destinationPattern);

    /** The blob: magic, version 7 (which becomes the preset's), the pattern
        store and the records in their stored order. */
    std::vector<uint8_t> Serialize();
    /** Resets the records, then reads the blob; the live-pad effects keep their fixed
        assignments. With `validation`, the steps are validated as they are read. */
    int64_t ParseBlob (std::span<const uint8_t> blob, const PatternStore::TrackValidation* validation = nullptr) noexcept;
    /** The four kinds of a kit load out of a blob, over the current records. */
    int64_t ParseGlobalRecords (std::span<const uint8_t> blob) noexcept;
    /** Applies the records from `position` to the end of `blob` (all kinds, or
        with `restricted` only DualStereoFilter, Mixer20, Effect and
        GlobalKernelLevels). Records of instances without a stored record, of
        the unused stereo filter and longer than their record are skipped;
        others are copied or converted from their stored version. Returns the
        position reached; `damaged` tells whether a damaged record stopped it. */
    int64_t ApplyRecords (std::span<const uint8_t> blob, size_t position, bool restricted, bool& damaged) noexcept;

    /** The project's records back to their defaults. */
    void ResetGlobalRecords() noexcept { records.Reset(); }

    /** A word of a stored record (0 is header word 0); -1 for other instances and words. */
    int GetStoredRecordWord (int instance, int word) const noexcept;
    /** False for other instances and words. */
    bool SetStoredRecordWord (int instance, int word, int value) noexcept;
    /** The stored word, then up to four engine words of the instance's engine-side record. */
    bool SetRecordWordAndEngine (int instance, int word, int value,
                                 std::span<const EngineRecordWords::Word> engineWords) noexcept;
    std::span<const int16_t> GetStoredRecordWords (int instance) const noexcept { return records.Get (instance); }

    /** The version of the last blob read or written; 7 after construction. */
    int GetVersion() const noexcept { return version; }
    VXDPatternRecallInfoReader& GetPatternReader() noexcept { return *patternReader; }
    const VXDPatternRecallInfoReader& GetPatternReader() const noexcept { return *patternReader; }
    const juce::String& GetText() const noexcept { return text; }
    void SetText (const juce::String& newText) { text = newText; }

private:
    /** The framed blob of a stream, or the built-in default blob without one. */
    bool LoadBlob (juce::InputStream* stream, std::vector<uint8_t>& blob, size_t& length);
    /** What a read of the built-in default blob gives, without building it. */
    int64_t ReadDefaultBlob();
    /** The length of the blob Serialize gives, and its bytes in the pieces they are made of. */
    size_t GetBlobBytes() const noexcept;
    bool WriteBlobPieces (const PatternStore::PieceWriter& piece);
    /** A pattern part of a stream's blob: `read (version, bytes, position)` reads it
        behind the head; the position after it, or wrongMagic. */
    template <typename ReadPart>
    int64_t ReadPatternPart (juce::InputStream* stream, ReadPart&& read);
    /** Magic and version of a blob; false when it is none. */
    static bool ReadHead (std::span<const uint8_t> blob, uint8_t& version) noexcept;

    std::unique_ptr<VXDPatternRecallInfoReader> patternReader;
    ProjectGlobalRecords records;
    std::array<ModuleInstance, ProjectGlobalRecords::instanceSpan> engineHeaders {};
    std::vector<uint8_t> engineValues;
    uint8_t version = 7;
    juce::String text;
};

/** Writes the built-in default blob (the default pattern store and the
    project's default records, the unused stereo filter among them) into a
    buffer of at least ProjectBlob::defaultBytes; its length, or -1 when the
    buffer is too small. */
int64_t BuildDefaultProjectBlob (std::span<uint8_t> buffer);

} // namespace NORVELL_VEXEL
