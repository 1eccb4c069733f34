#pragma once

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** The timing of one pattern as the views show it: its resolution, length
    and time signature, read from the store's header bytes and made safe to
    index and divide by (the bytes come from files: a resolution past the
    table is the finest one, a length is kept within 1 to 64, a numerator
    or denominator of 0 counts as 1). */
struct PatternTiming
{
    int resolution = 5;
    int length = 16;
    int numerator = 4;
    int denominator = 4;

    /** The current bank and pattern are taken as they are; a bank or
        pattern outside the store reads as the defaults. */
    static PatternTiming Read (const VXDPatternRecallInfoReader& reader, int bank, int pattern);
    /** The header bytes as given, made safe. */
    static PatternTiming FromBytes (int resolution, int length, int numerator, int denominator) noexcept;

    /** 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 16 or 32 by resolution index 0 to 10; other indexes the nearest end. */
    static float StepsPerQuarter (int resolution) noexcept;
    /** Four times that: 2 to 128. */
    static int StepsPerWholeNote (int resolution) noexcept;

    float StepsPerQuarter() const noexcept { return StepsPerQuarter (resolution); }
    int StepsPerWholeNote() const noexcept { return StepsPerWholeNote (resolution); }
    /** numerator x 4 / denominator quarters of the resolution's steps, as a real number. */
    float StepsPerBar() const noexcept;
    /** Whether step s begins a beat of the time signature (s x denominator / steps per whole note is whole). */
    bool IsBeatStart (int step) const noexcept;
};

} // namespace NORVELL_VEXEL
