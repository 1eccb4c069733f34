#pragma once

#include <emmintrin.h>

namespace NORVELL_VEXEL
{
/** The dual stereo filter's saturation, four lanes at once: for each lane the
    float nearest the library's double tanh of the drive, (float) std::tanh
    ((double) x), bit for bit. The tanh is evaluated in double, two lanes to
    an instruction, to within 1e-14 of the true value; a lane whose double
    lies within 1e-12 (relative) of the midpoint between two floats, where
    the library's own rounding could fall the other way, is asked of the
    library instead (about one drive in a hundred thousand). */
namespace LadderTanh
{
__m128 OfFour (__m128 drives) noexcept;
} // namespace LadderTanh

} // namespace NORVELL_VEXEL
