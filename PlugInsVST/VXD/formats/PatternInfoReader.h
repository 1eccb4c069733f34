#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
/** How the views, the kernel, the controller link and the editing commands read the
    sequencer content of the current project. Coordinates are not checked: bank 0-3,
    pattern 0-15, track 0-15, step 0-63, sub-step 0-3, lane code 0-38, instrument
    parameter 0-5. Note the two argument orders: the step-byte operations take the step
    before the track, the lane operations the track before the step.

    Every operation is safe on the audio thread: no allocation, no lock, no I/O. */
class PatternInfoReader
{
public:
    virtual uint8_t GetPatternResolution (uint8_t bank, uint8_t pattern) const noexcept = 0;
    virtual uint8_t GetPatternLength (uint8_t bank, uint8_t pattern) const noexcept = 0;
    virtual uint8_t GetStepRepeat (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept = 0;
    virtual uint8_t GetStepShift (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept = 0;
    virtual uint8_t GetStepVelocity (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept = 0;
    virtual uint8_t GetStepAccent (uint8_t bank, uint8_t pattern, uint8_t step, uint8_t track) const noexcept = 0;
    virtual float GetPanAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    virtual float GetVolumeAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    virtual float GetCutoffAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    virtual float GetResonanceAutomation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    virtual float GetAux1Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    virtual float GetAux2Automation (uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    /** Lane 6 + parameter. */
    virtual float GetParameterAutomation (uint8_t parameter, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    /** Writes lane 6 + parameter and marks the pattern changed; the lane mask is the caller's. */
    virtual void SetParameterAutomation (uint8_t parameter, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep, float value) noexcept = 0;
    virtual uint8_t GetSongChainLength() const noexcept = 0;
    virtual void SetSongChainLength (uint8_t length) noexcept = 0;
    /** Bank x 16 + pattern, or 0xFF for an empty entry. */
    virtual uint8_t GetSongChainEntry (uint8_t index) const noexcept = 0;
    virtual void SetSongChainEntry (uint8_t index, uint8_t patternId) noexcept = 0;
    /** True when no step of the 16 tracks has a velocity or an accent. */
    virtual bool IsPatternEmpty (uint8_t bank, uint8_t pattern) const noexcept = 0;
    /** Any lane code: float lanes give the sub-step value, 36-38 the step byte scaled to
        0-1 (repeat x 0.1, shift / 255, velocity / 127), other codes -2.0. */
    virtual float GetLaneValue (uint8_t lane, uint8_t bank, uint8_t pattern, uint8_t track, uint8_t step, uint8_t subStep) const noexcept = 0;
    virtual ~PatternInfoReader() = default;
};
} // namespace NORVELL_VEXEL
