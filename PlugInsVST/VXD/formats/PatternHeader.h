#pragma once

#include <cstddef>
#include <cstdint>

namespace NORVELL_VEXEL
{
/** Steps per quarter note by resolution index (times 4: 2, 4, 6, 8, 12, 16, 24, 32,
    48, 64 and 128 steps per whole note). */
inline constexpr float StepsPerQuarterTable[11] = { 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f, 32.0f };

/** The 5-byte header in front of each pattern of the image. */
struct PatternHeader
{
    static constexpr uint8_t resolutionCount = 11;
    static constexpr uint8_t maxResolution = resolutionCount - 1;
    static constexpr uint8_t minLength = 1;
    static constexpr uint8_t maxLength = 64;
    static constexpr uint8_t defaultResolution = 5;
    static constexpr uint8_t defaultLength = 16;
    static constexpr uint8_t defaultNumerator = 4;
    static constexpr uint8_t defaultDenominator = 4;

    uint8_t resolution;   // index into StepsPerQuarterTable
    uint8_t length;       // steps played, 1-64
    uint8_t numerator;    // time signature
    uint8_t denominator;
    uint8_t changed;      // 1 after any change of the pattern, 0 once cleared

    /** Resolution, length and time signature to their defaults; marks changed. */
    void SetDefaults() noexcept;

    /** Clamps bytes read from outside into the ranges the sequencer divides and indexes
        by: resolution 0-10, length 1-64, numerator and denominator at least 1. */
    void MakeValid() noexcept;

    /** The time signature of a pattern stored without one, worked out from its length
        in quarter notes. Resolution and length must already be valid. */
    static void DeriveTimeSignature (uint8_t resolution, uint8_t length, uint8_t& numerator, uint8_t& denominator) noexcept;
};

static_assert (sizeof (PatternHeader) == 5, "a pattern header is 5 bytes");
static_assert (alignof (PatternHeader) == 1);
static_assert (offsetof (PatternHeader, resolution) == 0);
static_assert (offsetof (PatternHeader, length) == 1);
static_assert (offsetof (PatternHeader, numerator) == 2);
static_assert (offsetof (PatternHeader, denominator) == 3);
static_assert (offsetof (PatternHeader, changed) == 4);
} // namespace NORVELL_VEXEL
