#pragma once

#include "Pattern.h"
#include "SongChain.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace NORVELL_VEXEL
{
/** The whole sequencer content of one project: 4 banks of 16 patterns and the song chain,
    one packed little-endian image of 38,535,553 bytes. The layout is binding: the image is
    copied whole (undo and load snapshots) and read with fixed strides by the kernel and
    the MIDI exporter.

    The image lives on the heap (it is far too large for a stack) and is never reallocated,
    so GetData stays valid for the store's lifetime. There is no lock: every single write
    is one byte or one float, and a multi-field edit is not seen atomically.

    The stream operations read outside bytes. Each entry point checks, before it writes
    anything, that the buffer holds everything its version needs, and refuses the stream
    otherwise (returning false with the store and the position untouched). Header bytes,
    repeat counts, mask bits and chain entries read from a stream are brought into range;
    lane values are kept as stored (they are validated per track once its program is known). */
class PatternStore
{
public:
    static constexpr int bankCount = 4;
    static constexpr int patternsPerBank = 16;
    static constexpr int patternCount = bankCount * patternsPerBank;

    struct Image
    {
        Pattern patterns[patternCount];  // bank b, pattern p at index b x 16 + p
        SongChain songChain;
    };

    static constexpr size_t byteCount = sizeof (Image);
    static constexpr size_t bankBytes = patternsPerBank * sizeof (Pattern);
    static constexpr size_t songChainOffset = offsetof (Image, songChain);

    /** The all-default store. */
    PatternStore();
    ~PatternStore();

    PatternStore (const PatternStore&) = delete;
    PatternStore& operator= (const PatternStore&) = delete;

    /** The raw image, for whole-image copies and the fixed-stride readers. */
    uint8_t* GetData() noexcept { return reinterpret_cast<uint8_t*> (image.get()); }
    const uint8_t* GetData() const noexcept { return reinterpret_cast<const uint8_t*> (image.get()); }

    // Coordinates are not checked: bank 0-3, pattern 0-15, track 0-15, step 0-63.
    Pattern& GetPattern (int bank, int pattern) noexcept { return image->patterns[bank * patternsPerBank + pattern]; }
    const Pattern& GetPattern (int bank, int pattern) const noexcept { return image->patterns[bank * patternsPerBank + pattern]; }
    PatternStep& GetStep (int bank, int pattern, int track, int step) noexcept { return GetPattern (bank, pattern).steps[track][step]; }
    const PatternStep& GetStep (int bank, int pattern, int track, int step) const noexcept { return GetPattern (bank, pattern).steps[track][step]; }
    SongChain& GetSongChain() noexcept { return image->songChain; }
    const SongChain& GetSongChain() const noexcept { return image->songChain; }

    // Clears and resets.
    /** Resets the track's 64 steps; the changed flag is left alone. */
    static void ClearTrack (Pattern& pattern, int track) noexcept;
    /** Resets the track's 64 steps and marks the pattern changed. */
    static void ClearTrackSteps (Pattern& pattern, int track) noexcept;
    /** Resets every step; with the flag also the header's resolution, length and time
        signature. Always marks the pattern changed. */
    static void ClearPattern (Pattern& pattern, bool resetHeader) noexcept;
    /** Makes a default pattern out of any bytes (also a free-standing copy buffer). */
    static void InitPattern (Pattern& pattern) noexcept;
    void ClearBank (int bank, bool resetHeader) noexcept;
    void ResetSongChain() noexcept;
    /** Back to the all-default store. */
    void Clear() noexcept;
    static void ClearPatternChanged (Pattern& pattern) noexcept { pattern.header.changed = 0; }
    void ClearPatternChanged (int bank, int pattern) noexcept { ClearPatternChanged (GetPattern (bank, pattern)); }

    // Emptiness: no step has a velocity or an accent. The song chain is not looked at.
    static bool IsTrackEmpty (const Pattern& pattern, int track) noexcept;
    static bool IsPatternEmpty (const Pattern& pattern) noexcept;
    bool IsBankEmpty (int bank) const noexcept;
    bool IsEmpty() const noexcept;

    // Stream form. `position` is advanced past what was read, skipped or written.
    /** Writes the current-version stream (38,535,489 bytes) at the position; false, with
        nothing written, when the buffer has no room for it. */
    bool Write (std::span<uint8_t> buffer, size_t& position) const noexcept;
    /** The same stream given in the pieces it is made of, in order, straight
        from the store: `piece` takes each and returns false to stop. True when
        every piece was taken. */
    using PieceWriter = std::function<bool (const uint8_t* bytes, size_t count)>;
    bool WritePieces (const PieceWriter& piece) const;
    /** Per track, the flag its steps are validated with (PatternStep::Validate). */
    using TrackValidation = std::array<bool, Pattern::trackCount>;
    /** Reads the 4 banks and the song chain stored with `version`; every pattern read is
        marked changed. With `validation`, each pattern's steps are validated as soon as
        they are read, while they are at hand: the same steps as validating every track
        afterwards. */
    bool Read (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
               const TrackValidation* validation = nullptr) noexcept;
    /** Advances past a whole store of that version; false when the buffer is shorter. */
    static bool Skip (uint8_t version, std::span<const uint8_t> buffer, size_t& position) noexcept;
    /** Skips `sourceBank` banks of the stream and reads the next one into `destinationBank`.
        The song chain is not read. */
    bool ReadBankAt (uint8_t version, std::span<const uint8_t> buffer, size_t& position, int sourceBank, int destinationBank) noexcept;
    /** Skips sourceBank x 16 + sourcePattern patterns of the stream and reads the next one
        into the destination. The song chain is not read. */
    bool ReadPatternAt (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                        int sourceBank, int sourcePattern, int destinationBank, int destinationPattern) noexcept;

private:
    static bool Fits (size_t bufferSize, size_t position, size_t count) noexcept;

    static void ReadStep (uint8_t version, PatternStep& step, const uint8_t*& in) noexcept;
    static void ReadPattern (uint8_t version, Pattern& pattern, const uint8_t*& in,
                             const TrackValidation* validation = nullptr) noexcept;
    void ReadBank (uint8_t version, int bank, const uint8_t*& in, const TrackValidation* validation = nullptr) noexcept;
    void ReadSongChain (uint8_t version, const uint8_t*& in) noexcept;

    std::unique_ptr<Image> image;
};

static_assert (PatternStore::byteCount == 38535553, "the pattern store image is 38,535,553 bytes");
static_assert (PatternStore::bankBytes == 9633872, "a bank is 9,633,872 bytes");
static_assert (PatternStore::songChainOffset == 38535488, "the song chain follows the 64 patterns");
static_assert (alignof (PatternStore::Image) == 1, "the image is packed");
} // namespace NORVELL_VEXEL
