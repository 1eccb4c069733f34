#pragma once

#include "VcaBlockJob.h"

namespace NORVELL_VEXEL
{
/** The two recursions of the amplifier, the gain glide and the DC blocker, for
    several amplifiers side by side: four to a vector, two vectors at a time,
    each lane with exactly the arithmetic of one amplifier run alone, so the
    result is the same to the bit whichever amplifiers share a run. */
namespace VcaGlideLanes
{
/** Fills every job's gains and dc from its x, and leaves the glide's and the
    DC blocker's last values in its amplifier's state. */
void Run (VcaBlockJob* const* jobs, int count) noexcept;
} // namespace VcaGlideLanes

} // namespace NORVELL_VEXEL
