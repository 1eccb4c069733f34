/*
 * Checks two semitone-to-ratio tables and the two lookups that read them. The wide table is exact
 * equal temperament with ratio 1 at entry 192; the narrow one has ratio 1 at entry 120 and grows
 * by 1.059463 a step, so it drifts slightly from the powers of two. SemitoneToRatio is compared
 * with the wide table and SemitoneToRatio120 with the narrow one, at whole semitones, between
 * entries, past both ends and for NaN.
 */
#include "VXD/modules/curves/PitchTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace NORVELL_VEXEL;

TEST (PitchTables, WideTableIsEqualTempered)
{
    const float* table = PitchTables::GetWideTable();
    for (int i = 0; i < PitchTables::wideEntries; ++i)
        EXPECT_FLOAT_EQ (table[i], (float) std::pow (2.0, (i - 192) / 12.0)) << i;
}

TEST (PitchTables, NarrowTableFollowsRepeatedMultiplication)
{
    const float* table = PitchTables::GetNarrowTable();
    EXPECT_FLOAT_EQ (table[120], 1.0f);
    // Twelve steps of 1.059463 fall a little short of an octave, so ten octaves give 1023.989 here
    // and not 1024.
    EXPECT_NEAR (table[240], 1023.989f, 0.0005f) << "+120 semitones";
    EXPECT_NEAR (table[312], 65534.88f, 0.005f) << "+192 semitones";
    EXPECT_NEAR (table[121], 1.059463f, 1e-7f);
    for (int j = 1; j < PitchTables::narrowEntries; ++j)
        EXPECT_NEAR (table[j] / table[j - 1], 1.059463f, 1e-6f) << j;
}

TEST (PitchTables, SemitoneToRatioGoldenValues)
{
    EXPECT_FLOAT_EQ (SemitoneToRatio (12.0f), 2.0f);
    EXPECT_FLOAT_EQ (SemitoneToRatio (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (SemitoneToRatio (-12.0f), 0.5f);
    EXPECT_FLOAT_EQ (SemitoneToRatio (-192.5f), 1.0f / 65536.0f);
    EXPECT_FLOAT_EQ (SemitoneToRatio (-192.0f), 1.0f / 65536.0f);
    EXPECT_FLOAT_EQ (SemitoneToRatio (192.0f), 65536.0f);
    EXPECT_FLOAT_EQ (SemitoneToRatio (500.0f), 65536.0f);
    const float* wide = PitchTables::GetWideTable();
    // 191.9: nine tenths of the way from entry 383 to entry 384.
    const float a = 191.9f + 192.0f;
    // The sum a is formed in float before 383 is taken off, so f (about 0.9) carries the rounding
    // of a lookup that adds 192 first.
    const float f = a - 383.0f;
    EXPECT_FLOAT_EQ (SemitoneToRatio (191.9f), (1.0f - f) * wide[383] + f * wide[384]);
    EXPECT_GT (SemitoneToRatio (191.9f), wide[383]);
    EXPECT_LT (SemitoneToRatio (191.9f), wide[384]);
    EXPECT_NEAR (SemitoneToRatio (6.5f), 0.5f * (wide[198] + wide[199]), 1e-6f);
    EXPECT_FLOAT_EQ (SemitoneToRatio (std::numeric_limits<float>::quiet_NaN()), 1.0f / 65536.0f);
}

TEST (PitchTables, SemitoneToRatio120GoldenValues)
{
    const float* narrow = PitchTables::GetNarrowTable();
    // -0.5 truncates to 0, so the line through entries 120 and 121 is extended downwards to
    // 0.97027. Blending entries 119 and 120 would give about 0.9719, which the next check rejects.
    EXPECT_NEAR (SemitoneToRatio120 (-0.5f), 1.5f - 0.5f * 1.059463f, 1e-6f);
    EXPECT_NEAR (SemitoneToRatio120 (-0.5f), 0.9703f, 1e-4f);
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (0.5f), 0.5f * (narrow[120] + narrow[121]));
    // -2.25 truncates to -2; the fraction -0.25 extrapolates the segment above.
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (-2.25f), 1.25f * narrow[118] - 0.25f * narrow[119]);
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (192.0f), narrow[312]);
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (1000.0f), narrow[312]);
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (-120.0f), narrow[0]);
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (-121.0f), narrow[0]);
    EXPECT_NEAR (SemitoneToRatio120 (191.5f), 0.5f * (narrow[311] + narrow[312]), 0.01f);
    EXPECT_FLOAT_EQ (SemitoneToRatio120 (std::numeric_limits<float>::quiet_NaN()), narrow[0]);
}
