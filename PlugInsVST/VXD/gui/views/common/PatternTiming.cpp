/*
 * Turns a pattern's stored resolution, length and time signature into step counts for bars and
 * beats, limiting the values on the way in so that later divisions and table lookups hold.
 */
#include "PatternTiming.h"

#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int bankCount = 4;
constexpr int patternCount = 16;
} // namespace

PatternTiming PatternTiming::FromBytes (int resolution, int length, int numerator, int denominator) noexcept
{
    PatternTiming timing;
    timing.resolution = std::clamp (resolution, 0, (int) PatternHeader::maxResolution);
    timing.length = std::clamp (length, (int) PatternHeader::minLength, (int) PatternHeader::maxLength);
    // A signature of 0/0, which Read passes on if the reader fills nothing in, becomes 1/1;
    // StepsPerBar divides by the denominator.
    timing.numerator = std::max (1, numerator);
    timing.denominator = std::max (1, denominator);
    return timing;
}

PatternTiming PatternTiming::Read (const VXDPatternRecallInfoReader& reader, int bank, int pattern)
{
    if (bank < 0 || bank >= bankCount || pattern < 0 || pattern >= patternCount)
        return {};
    uint8_t numerator = 0, denominator = 0;
    reader.GetTimeSignature ((uint8_t) bank, (uint8_t) pattern, numerator, denominator);
    return FromBytes (reader.GetPatternResolution ((uint8_t) bank, (uint8_t) pattern),
                      reader.GetPatternLength ((uint8_t) bank, (uint8_t) pattern), numerator, denominator);
}

float PatternTiming::StepsPerQuarter (int resolution) noexcept
{
    return StepsPerQuarterTable[std::clamp (resolution, 0, (int) PatternHeader::maxResolution)];
}

int PatternTiming::StepsPerWholeNote (int resolution) noexcept { return (int) (StepsPerQuarter (resolution) * 4.0f); }

float PatternTiming::StepsPerBar() const noexcept
{
    // With 4 steps to a quarter, 3/4 gives 3 * 4 / 4 * 4 = 12 steps, and 6/8 gives 12 too.
    return (float) numerator * 4.0f / (float) denominator * StepsPerQuarter();
}

bool PatternTiming::IsBeatStart (int step) const noexcept
{
    // Multiplying first avoids a fractional beat length: at 16 steps per whole note, a beat starts
    // every 4 steps for denominator 4 and every 2 for 8.
    return (step * denominator) % StepsPerWholeNote() == 0;
}

} // namespace NORVELL_VEXEL
