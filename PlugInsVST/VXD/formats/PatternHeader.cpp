/*
 * Fills, repairs and derives the 5-byte pattern header; a caller has to run MakeValid before
 * DeriveTimeSignature, because the latter indexes a table by resolution unchecked.
 */
#include "PatternHeader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
void PatternHeader::SetDefaults() noexcept
{
    resolution = defaultResolution;
    length = defaultLength;
    numerator = defaultNumerator;
    denominator = defaultDenominator;
    changed = 1;
}

void PatternHeader::MakeValid() noexcept
{
    resolution = std::min (resolution, maxResolution);
    length = std::clamp (length, minLength, maxLength);
    numerator = std::max (numerator, uint8_t (1));
    denominator = std::max (denominator, uint8_t (1));
}

void PatternHeader::DeriveTimeSignature (uint8_t resolution, uint8_t length, uint8_t& numerator, uint8_t& denominator) noexcept
{
    const int quarters = (int) ((float) length / StepsPerQuarterTable[resolution]);

    int d = 64;
    for (int candidate : { 64, 32, 16, 8, 4, 2, 1 })
    {
        // Less than one quarter counts as 0, which 64 divides: length 1 at resolution 5 gives
        // 0/64.
        if (quarters % candidate == 0)
        {
            d = candidate;
            break;
        }
    }

    // 24 steps at resolution 8 are 2 quarters: d = 2, n = 12, reduced to 6/2.
    int n = std::min (64, length / d);
    if (n > d && n % d == 0)
        n /= d;

    numerator = (uint8_t) n;
    denominator = (uint8_t) d;
}
} // namespace NORVELL_VEXEL
