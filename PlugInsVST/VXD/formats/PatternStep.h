#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace NORVELL_VEXEL
{
// The pattern image is little-endian and its floats and masks are used in place.
static_assert (std::endian::native == std::endian::little, "the pattern image is read in place as little-endian");

/** One step of one track, laid out exactly as the 588 bytes it occupies in the pattern
    image (no padding, alignment 1), so the image can be addressed with fixed strides.
    Floats and the mask lie unaligned and are always copied with memcpy. */
struct PatternStep
{
    static constexpr int laneCount = 36;      // float lanes, codes 0-35
    static constexpr int subStepCount = 4;
    static constexpr int laneCodeCount = 39;  // the float lanes plus repeat, shift and velocity
    static constexpr float unsetValue = -2.0f;
    static constexpr uint8_t gridShift = 128;
    /** The sequencer keeps ten trigger times per step: the note and at most nine repeats. */
    static constexpr uint8_t maxRepeat = 9;
    static constexpr uint8_t maxVelocity = 127;
    /** Bits 36-63 of the lane mask are always 0. */
    static constexpr uint64_t laneMaskBits = (uint64_t (1) << laneCount) - 1;
    /** Below this (and above 0) a lane value counts as noise and is dropped by validation. */
    static constexpr float smallestLaneValue = 1e-5f;

    /** One numbering for every automation of a step; 36-38 address the step bytes. */
    enum LaneCode : uint8_t
    {
        cutoffLane = 0,
        resonanceLane = 1,
        volumeLane = 2,
        panLane = 3,
        aux1Lane = 4,
        aux2Lane = 5,
        firstInstrumentLane = 6,  // instrument parameters 1-6: lanes 6-11
        firstFx1Lane = 12,        // first insert effect parameters 1-12: lanes 12-23
        firstFx2Lane = 24,        // second insert effect parameters 1-12: lanes 24-35
        repeatLane = 36,
        shiftLane = 37,
        velocityLane = 38
    };

    uint8_t velocity;   // 1-127, 0 = no trig
    uint8_t accent;     // non-zero = accented
    uint8_t shift;      // position within the step, 128 = on the grid
    uint8_t repeat;     // repeat count of the trig
    uint8_t laneMask[8];                          // 64-bit little-endian, bit n = lane n holds data
    uint8_t lanes[laneCount][subStepCount][4];    // 32-bit floats, -2.0 = unset

    uint64_t GetLaneMask() const noexcept
    {
        uint64_t mask;
        std::memcpy (&mask, laneMask, sizeof (mask));
        return mask;
    }

    void SetLaneMask (uint64_t mask) noexcept { std::memcpy (laneMask, &mask, sizeof (mask)); }

    /** lane 0-35, sub-step 0-3; not checked. */
    float GetValue (int lane, int subStep) const noexcept
    {
        float value;
        std::memcpy (&value, lanes[lane][subStep], sizeof (value));
        return value;
    }

    void SetValue (int lane, int subStep, float value) noexcept { std::memcpy (lanes[lane][subStep], &value, sizeof (value)); }

    /** True when all four sub-steps of the float lane are unset. */
    bool IsLaneUnset (int lane) const noexcept;

    /** Every field to its default: no trig, on the grid, no repeat, no automation. */
    void Reset() noexcept;
    /** Mask, shift, repeat and every lane value to their defaults; velocity and accent stay. */
    void ResetAutomation() noexcept;
    /** Lanes 0-35: the lane's values and mask bit; 36: repeat; 37: shift; other codes: nothing. */
    void ClearLane (int laneCode) noexcept;
    /** Validates every lane value and rebuilds the mask from them. With the flag only
        sub-step 0 of lane 6 is looked at (a pitch lane holds one value per step). */
    void Validate (bool firstSubStepOnlyForLane6) noexcept;
    /** No velocity and no accent; automation is not looked at. */
    bool IsEmpty() const noexcept { return velocity == 0 && accent == 0; }

    /** Brings the bytes that index arrays elsewhere into range after reading stored bytes:
        the repeat count and the mask bits above the last lane. */
    void RepairStoredFields() noexcept;

    /** Keeps -2.0, 0 and values from 1e-5 to 1; anything else (NaN included) becomes -2.0. */
    static void ValidateLaneValue (float& value) noexcept;
};

static_assert (sizeof (PatternStep) == 588, "a step record is 588 bytes");
static_assert (alignof (PatternStep) == 1, "step records follow each other without padding");
static_assert (offsetof (PatternStep, velocity) == 0);
static_assert (offsetof (PatternStep, accent) == 1);
static_assert (offsetof (PatternStep, shift) == 2);
static_assert (offsetof (PatternStep, repeat) == 3);
static_assert (offsetof (PatternStep, laneMask) == 4);
static_assert (offsetof (PatternStep, lanes) == 12);
} // namespace NORVELL_VEXEL
