/*
 * Fills the tanh table during static initialisation and supplies the library's tanh for lanes the
 * vector code could not decide. Static initialisers elsewhere must not rely on the table, as it
 * may not be filled yet.
 */
#include "LadderTanh.h"

#include <array>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
std::array<double, LadderTanh::tableSize> MakeTable() noexcept
{
    std::array<double, LadderTanh::tableSize> values {};
    for (int j = 0; j < LadderTanh::tableSize; ++j)
        values[(size_t) j] = std::tanh ((double) j / LadderTanh::stepsPerUnit);
    return values;
}
} // namespace

const std::array<double, LadderTanh::tableSize> LadderTanh::table = MakeTable();

__m128 LadderTanh::AskLibrary (__m128 drives, __m128 result, int undecided) noexcept
{
    alignas (16) float in[4];
    alignas (16) float out[4];
    _mm_store_ps (in, drives);
    _mm_store_ps (out, result);
    // Bit k of the mask stands for lane k: a mask of 5 replaces lanes 0 and 2.
    for (int lane = 0; lane < 4; ++lane)
        if ((undecided & (1 << lane)) != 0)
            out[lane] = (float) std::tanh ((double) in[lane]);
    return _mm_load_ps (out);
}

} // namespace NORVELL_VEXEL
