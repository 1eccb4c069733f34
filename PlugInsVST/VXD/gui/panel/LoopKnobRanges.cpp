/*
 * Derives the step counts of the loop size and loop position knobs from one loop length, which
 * starts as half the pattern and is halved per selected size step.
 */
#include "LoopKnobRanges.h"

#include <cmath>

namespace NORVELL_VEXEL
{
LoopKnobRanges::Ranges LoopKnobRanges::Compute (int length, int sizes, float divide, float moveMode) noexcept
{
    Ranges r;
    r.sizeFixed = sizes <= 1;
    r.sizeInterval = r.sizeFixed ? 0.0 : 1.0 / (double) sizes;
    if (length <= 0)
        return r;
    r.positionKnown = true;
    double loop = length / 2 > 0 ? (double) (length / 2) : 1.0;
    // A fractional count halves once more; a count past the pattern's halvings cannot loop forever.
    double count = std::isfinite (divide) ? (double) divide * (double) (sizes > 0 ? sizes : 0) : 0.0;
    for (int guard = 0; count > 0.0 && guard < 64; ++guard)
    {
        loop *= 0.5;
        count -= 1.0;
    }
    double x = 0.0;
    if (moveMode > 0.0f)
        x = (double) length - loop;
    else
    {
        // With length 32, sizes 4 and divide 0.5 the loop is 16 halved twice, so 4: 32 / 4 - 1
        // gives 7 positions here, against 32 - 4 = 28 above.
        x = (double) length / loop;
        if (x > 1.0)
            x -= 1.0;
    }
    r.loopSize = loop;
    // Kept above 0 because PositionInterval divides by it.
    r.positions = x <= 0.0 ? 1.0 : x;
    return r;
}

} // namespace NORVELL_VEXEL
