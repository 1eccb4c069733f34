#pragma once

namespace NORVELL_VEXEL
{
/** The two semitone-to-ratio tables and their lookups. */
struct PitchTables
{
    /** Wide table: entry i = 2^((i - 192) / 12), i = 0 to 384. */
    static constexpr int wideEntries = 385;
    static constexpr int wideOffset = 192;
    /** Narrow table: entry j for j - 120 semitones, j = 0 to 312, built by
        repeated multiplication with 1.059463 from 1 at 0 semitones. */
    static constexpr int narrowEntries = 313;
    static constexpr int narrowOffset = 120;

    static const float* GetWideTable() noexcept;
    static const float* GetNarrowTable() noexcept;
};

/** Ratio of a pitch shift: linear between the wide table's semitone steps,
    2^-16 below -192 semitones and 65536 at or above 192. The sample player's pitch. */
float SemitoneToRatio (float semitones) noexcept;

/** Ratio over the narrow table (-120 to +192 semitones): the semitone value is
    truncated toward zero and the segment above it extrapolated for negative
    fractions. The oscillator handlers and the multimode filter. */
float SemitoneToRatio120 (float semitones) noexcept;

} // namespace NORVELL_VEXEL
