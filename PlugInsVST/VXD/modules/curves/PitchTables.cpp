/*
 * Builds two semitone-to-ratio tables at compile time and interpolates linearly between their
 * neighbouring entries. The wide table is assembled from exact octaves and twelve semitone
 * constants, the narrow one by repeated multiplication and division. Both lookups deal with
 * out-of-range input and NaN before converting to an index, so the table reads stay in bounds.
 */
#include "PitchTables.h"

#include <cstddef>
#include <array>

namespace NORVELL_VEXEL
{
namespace
{
/** 2^(r / 12) for r = 0 to 11. */
constexpr double semitoneSteps[12] {
    1.0,                1.0594630943592953, 1.122462048309373,  1.189207115002721,
    1.2599210498948732, 1.3348398541700344, 1.4142135623730951, 1.4983070768766815,
    1.5874010519681994, 1.681792830507429,  1.7817974362806785, 1.8877486253633868 };

constexpr std::array<float, PitchTables::wideEntries> BuildWide()
{
    std::array<float, PitchTables::wideEntries> table {};
    for (int i = 0; i < PitchTables::wideEntries; ++i)
    {
        const int semitones = i - PitchTables::wideOffset; // -192 to 192
        // Adding 192 keeps the dividend from going negative, so the division rounds down: -1
        // semitone gives 191 / 12 - 16 = -1 and step 11, hence 1.8877 x 0.5 = 0.9439.
        const int octave = (semitones + 192) / 12 - 16;     // floor division
        const int step = semitones - octave * 12;
        double value = semitoneSteps[step];
        // At most one of the two loops runs, and doubling or halving is exact in binary, which the
        // equality checks below rely on.
        for (int o = 0; o < octave; ++o)
            value *= 2.0;
        for (int o = 0; o > octave; --o)
            value *= 0.5;
        table[(size_t) i] = (float) value;
    }
    return table;
}

constexpr std::array<float, PitchTables::narrowEntries> BuildNarrow()
{
    // The stored table follows repeated multiplication with a six-digit ratio,
    // so it drifts: 1023.989 at +120, 65534.88 at +192.
    constexpr double ratio = 1.059463;
    std::array<float, PitchTables::narrowEntries> table {};
    double value = 1.0;
    for (int j = PitchTables::narrowOffset; j < PitchTables::narrowEntries; ++j)
    {
        table[(size_t) j] = (float) value;
        value *= ratio;
    }
    // The downward pass restarts from 1, so its first division fills entry 119. The running value
    // stays a double, and rounding to float affects just the stored entries.
    value = 1.0;
    for (int j = PitchTables::narrowOffset - 1; j >= 0; --j)
    {
        value /= ratio;
        table[(size_t) j] = (float) value;
    }
    return table;
}

constexpr auto wideTable = BuildWide();
constexpr auto narrowTable = BuildNarrow();

static_assert (wideTable[192] == 1.0f && wideTable[204] == 2.0f && wideTable[0] == 1.0f / 65536.0f
               && wideTable[384] == 65536.0f);
static_assert (narrowTable[120] == 1.0f);
} // namespace

const float* PitchTables::GetWideTable() noexcept { return wideTable.data(); }
const float* PitchTables::GetNarrowTable() noexcept { return narrowTable.data(); }

float SemitoneToRatio (float semitones) noexcept
{
    // Written so that NaN takes the lowest ratio instead of an index.
    if (! (semitones >= -192.0f))
        return wideTable[0];
    if (semitones >= 192.0f)
        return 65536.0f;
    const float a = semitones + 192.0f;
    int i = (int) a;
    // Just under 192 the sum can round to 384; index 383 with f = 1 then still gives the last
    // entry.
    if (i > PitchTables::wideEntries - 2)
        i = PitchTables::wideEntries - 2;
    const float f = a - (float) i;
    return (1.0f - f) * wideTable[(size_t) i] + f * wideTable[(size_t) i + 1];
}

float SemitoneToRatio120 (float semitones) noexcept
{
    if (semitones >= 192.0f)
        return narrowTable[PitchTables::narrowEntries - 1];
    if (! (semitones >= -120.0f))
        return narrowTable[0];
    const int i = (int) semitones; // toward zero
    const float f = semitones - (float) i;
    const int j = i + PitchTables::narrowOffset;
    // For -0.5, i is 0 and f is -0.5, so the result is 1.5 x 1 - 0.5 x 1.059463 = 0.97027. The
    // limits above keep j within 0 to 311, so j + 1 exists.
    return (1.0f - f) * narrowTable[(size_t) j] + f * narrowTable[(size_t) j + 1];
}

} // namespace NORVELL_VEXEL
