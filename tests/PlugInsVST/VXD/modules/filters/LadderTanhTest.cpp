#include "VXD/modules/filters/LadderTanh.h"

#include "platform/win/ScopedFlushToZero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace NORVELL_VEXEL;

namespace
{
uint32_t Bits (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

float FromBits (uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

/** The drives, four at a time; returns how many lanes differ in any bit from the library's tanh rounded to float. */
int64_t Mismatches (const std::vector<float>& drives, float* firstMismatch)
{
    int64_t count = 0;
    for (size_t i = 0; i + 4 <= drives.size(); i += 4)
    {
        alignas (16) float out[4];
        _mm_store_ps (out, LadderTanh::OfFour (_mm_loadu_ps (drives.data() + i)));
        for (int lane = 0; lane < 4; ++lane)
        {
            const float x = drives[i + (size_t) lane];
            const float expected = (float) std::tanh ((double) x);
            const bool same = Bits (out[lane]) == Bits (expected) || (std::isnan (out[lane]) && std::isnan (expected));
            if (! same && count++ == 0)
                *firstMismatch = x;
        }
    }
    return count;
}

/** Every 61st float from 0 up to past the saturation (about 18 million), both signs, plus every float near 0 and near the
    series' limit, where the two ways of evaluating meet. */
std::vector<float> Sweep()
{
    std::vector<float> drives;
    for (uint32_t bits = 0; bits <= Bits (24.0f); bits += 61)
    {
        drives.push_back (FromBits (bits));
        drives.push_back (-FromBits (bits));
    }
    for (const float centre : { 1e-30f, 1e-4f, 0.125f, 0.5f, 1.0f, 9.0f, 20.0f })
        for (uint32_t bits = Bits (centre) - 20000; bits <= Bits (centre) + 20000; ++bits)
            drives.push_back (FromBits (bits));
    while (drives.size() % 4 != 0)
        drives.push_back (0.0f);
    return drives;
}
} // namespace

TEST (LadderTanh, EveryDriveGivesTheLibrarysTanhRoundedToFloatBitForBit)
{
    const std::vector<float> drives = Sweep();
    float first = 0.0f;
    EXPECT_EQ (Mismatches (drives, &first), 0) << "first at " << first;
}

TEST (LadderTanh, TheSameUnderFlushToZero)
{
    // The audio thread runs with denormals flushed: both ways see the same inputs.
    const platform::ScopedFlushToZero flush;
    std::vector<float> drives;
    for (uint32_t bits = 0; bits <= Bits (24.0f); bits += 997)
    {
        drives.push_back (FromBits (bits));
        drives.push_back (-FromBits (bits));
    }
    float first = 0.0f;
    EXPECT_EQ (Mismatches (drives, &first), 0) << "first at " << first;
}

TEST (LadderTanh, ZerosInfinitiesAndNaNs)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> drives { 0.0f, -0.0f, inf, -inf, nan, -nan, std::numeric_limits<float>::max(),
                                      -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                                      -std::numeric_limits<float>::min(), 1e-38f, -3e38f };
    float first = 0.0f;
    EXPECT_EQ (Mismatches (drives, &first), 0) << "first at " << first;

    alignas (16) float out[4];
    _mm_store_ps (out, LadderTanh::OfFour (_mm_setr_ps (0.0f, -0.0f, inf, -inf)));
    EXPECT_EQ (Bits (out[0]), Bits (0.0f));
    EXPECT_EQ (Bits (out[1]), Bits (-0.0f));
    EXPECT_EQ (out[2], 1.0f);
    EXPECT_EQ (out[3], -1.0f);
}
