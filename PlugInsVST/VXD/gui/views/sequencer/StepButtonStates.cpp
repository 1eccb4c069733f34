/*
 * Fills one row of button states for a page. Lit and enabled are set independently, so a step past
 * the length can still be lit: at length 20, page 1 enables only columns 0 to 3.
 */
#include "StepButtonStates.h"

#include "StepGrid.h"

namespace NORVELL_VEXEL
{
StepButtonStates::Row StepButtonStates::Compute (int page, const PatternTiming& timing, const std::array<uint8_t, 16>& bytes) noexcept
{
    Row row;
    for (int i = 0; i < StepGrid::columnCount; ++i)
    {
        const int step = StepGrid::StepOf (i, page);
        row[(size_t) i].lit = bytes[(size_t) i] != 0;
        row[(size_t) i].enabled = step < timing.length;
        row[(size_t) i].beatMarker = timing.IsBeatStart (step);
    }
    return row;
}

} // namespace NORVELL_VEXEL
