#pragma once

#include "PatternInfoReader.h"
#include "PatternStore.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** The project's pattern store and every way the rest of the plug-in addresses it by
    (bank, pattern, track, step). One per plug-in instance, inside the project preset.

    No lock: the GUI thread (undoable pattern actions), the controller link and the audio
    thread use the same object; each write is one byte or one float. Coordinates are not
    checked (see PatternInfoReader). Nothing here allocates, locks or does I/O, so every
    accessor may be called from the audio thread; the stream entry points are for loader
    and message threads. An operation that "marks changed" sets the pattern's changed flag
    after its write. */
class VXDPatternRecallInfoReader : public PatternInfoReader
{
public:
    /** Factors between the step bytes and their lane values (lanes 36, 37, 38). */
    static constexpr float repeatLaneScale = 0.1f;
    static constexpr float shiftLaneScale = 1.0f / 255.0f;
    static constexpr float velocityLaneScale = 1.0f / 127.0f;

    VXDPatternRecallInfoReader() = default;
    ~VXDPatternRecallInfoReader() override = default;

    VXDPatternRecallInfoReader (const VXDPatternRecallInfoReader&) = delete;
    VXDPatternRecallInfoReader& operator= (const VXDPatternRecallInfoReader&) = delete;

    // PatternInfoReader
    uint8_t GetPatternResolution (uint8_t bank, uint8_t pattern) const noexcept override;
    uint8_t GetPatternLength (uint8_t bank, uint8_t pattern) const noexcept override;
    uint8_t GetStepRepeat (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept override;
    uint8_t GetStepShift (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept override;
    uint8_t GetStepVelocity (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept override;
    uint8_t GetStepAccent (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept override;
    float GetPanAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;
    float GetVolumeAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;
    float GetCutoffAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;
    float GetResonanceAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;
    float GetAux1Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;
    float GetAux2Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;
    float GetParameterAutomation (uint8_t parameter, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;
    void SetParameterAutomation (uint8_t parameter, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept override;
    uint8_t GetSongChainLength() const noexcept override;
    void SetSongChainLength (uint8_t length) noexcept override;
    uint8_t GetSongChainEntry (uint8_t index) const noexcept override;
    void SetSongChainEntry (uint8_t index, uint8_t patternId) noexcept override;
    bool IsPatternEmpty (uint8_t bank, uint8_t pattern) const noexcept override;
    float GetLaneValue (uint8_t lane, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept override;

    // Step bytes; each marks changed.
    void SetStepVelocity (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept;
    void SetStepAccent (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept;
    void SetStepShift (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept;
    /** Stored at most 9: the sequencer plays the note and up to nine repeats per step. */
    void SetStepRepeat (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t value) noexcept;
    /** Velocity and shift together; returns the shift. */
    uint8_t SetStepTrig (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track, uint8_t velocity, uint8_t shift) noexcept;

    // Float lanes; each writes one sub-step, marks changed and leaves the lane mask to the
    // caller (UpdateLaneMask), so a run of writes updates it once.
    void SetCutoffAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;
    void SetResonanceAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;
    void SetVolumeAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;
    void SetPanAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;
    void SetAux1Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;
    void SetAux2Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;
    /** Lane 12 + 12 x effect + parameter (effect 0-1, parameter 0-11). */
    void SetFxAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t effect, uint8_t parameter, uint8_t step, uint8_t subStep, float value) noexcept;
    float GetFxAutomationValue (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t effect, uint8_t parameter, uint8_t step, uint8_t subStep) const noexcept;

    // Header; each setter marks changed. Callers keep length 1-64 and resolution 0-10.
    void SetPatternLength (uint8_t bank, uint8_t pattern, uint8_t length) noexcept;
    void SetPatternResolution (uint8_t bank, uint8_t pattern, uint8_t index) noexcept;
    void SetTimeSignature (uint8_t bank, uint8_t pattern, uint8_t numerator, uint8_t denominator) noexcept;
    void GetTimeSignature (uint8_t bank, uint8_t pattern, uint8_t& numerator, uint8_t& denominator) const noexcept;

    /** After a write of `value` into the lane whose bit is in `mask`: a set value adds the
        bit; -2.0 removes it once all four sub-steps of that lane are unset. */
    void UpdateLaneMask (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint64_t mask, float value) noexcept;
    /** One write by lane code: float lanes keep the mask; 36-38 take the value in the units
        GetLaneValue gives and store the nearest byte in the field's range. Other codes
        write nothing. */
    void SetLaneValue (uint8_t lane, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;
    /** True when any of the track's 64 steps (not only those within the length) uses the
        lane: mask bit for 0-35, repeat not 0, shift not 128, velocity not 0. */
    bool LaneHasData (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t lane) const noexcept;

    // Clears; each marks changed.
    void ClearStep (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step) noexcept;
    void ClearTrack (uint8_t bank, uint8_t pattern, uint8_t track) noexcept;
    void ClearPattern (uint8_t bank, uint8_t pattern, bool resetHeader) noexcept;
    void ClearBank (uint8_t bank, bool resetHeader) noexcept;
    void ClearLane (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t lane) noexcept;
    void ClearTrackAutomation (uint8_t bank, uint8_t pattern, uint8_t track) noexcept;
    void ClearPatternAutomation (uint8_t bank, uint8_t pattern) noexcept;

    /** Validates the track's steps in all 64 patterns and rebuilds their masks; the flag is
        set when the track program's first assignable parameter drives a pitch. */
    void ValidateTrackSteps (uint8_t track, bool firstSubStepOnlyForLane6) noexcept;

    /** The raw image (PatternStore::byteCount bytes). */
    uint8_t* GetData() noexcept { return store.GetData(); }
    const uint8_t* GetData() const noexcept { return store.GetData(); }
    PatternStore& GetPatternStore() noexcept { return store; }
    const PatternStore& GetPatternStore() const noexcept { return store; }

    // Stream entry points (see PatternStore): false, with the store and the position
    // untouched, when the buffer is too short for the version or a bank is out of range.
    bool ReadPatternStore (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                           const PatternStore::TrackValidation* validation = nullptr) noexcept;
    bool WritePatternStore (std::span<uint8_t> buffer, size_t& position) const noexcept;
    bool WritePatternStore (const PatternStore::PieceWriter& piece) const { return store.WritePieces (piece); }
    bool SkipPatternStore (uint8_t version, std::span<const uint8_t> buffer, size_t& position) const noexcept;
    bool ReadBankFrom (uint8_t version, std::span<const uint8_t> buffer, size_t& position, uint8_t sourceBank, uint8_t destinationBank) noexcept;
    bool ReadPatternFrom (uint8_t version, std::span<const uint8_t> buffer, size_t& position,
                          uint8_t sourceBank, uint8_t sourcePattern, uint8_t destinationBank, uint8_t destinationPattern) noexcept;

private:
    PatternStep& Step (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step) noexcept { return store.GetStep (bank, pattern, track, step); }
    const PatternStep& Step (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step) const noexcept { return store.GetStep (bank, pattern, track, step); }
    PatternHeader& Header (uint8_t bank, uint8_t pattern) noexcept { return store.GetPattern (bank, pattern).header; }
    const PatternHeader& Header (uint8_t bank, uint8_t pattern) const noexcept { return store.GetPattern (bank, pattern).header; }
    void MarkChanged (uint8_t bank, uint8_t pattern) noexcept { Header (bank, pattern).changed = 1; }
    void SetFloatLane (int lane, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept;

    PatternStore store;
};
} // namespace NORVELL_VEXEL
