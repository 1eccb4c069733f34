#include "CoverFlowPluginOriginal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace NORVELL_VEXEL
{
CoverPlacement CoverFlowPluginOriginal::Place (bool reflection, float position, int index, int current, int bump) const
{
    const float d = (float) index - position;
    const float c = std::clamp (d, -1.0f, 1.0f);
    const bool isCurrent = index == current;
    CoverPlacement p;
    // The translations before the turn add up; the bump moves along the turned cover.
    p.x = d / spacing + c + (isCurrent ? 0.12f : 0.0f);
    p.y = reflection ? -0.05f : 0.05f;
    p.z = -6.0f + (isCurrent ? 2.5f - 2.0f * std::fabs (c) : 1.0f);
    p.angleDegrees = -((float) swingAngle * std::sin (c));
    if (isCurrent)
        p.bumpZ = (float) std::abs (std::abs (bump - 50) * 2 - 100) * 0.01f * bumpDepth;
    return p;
}

} // namespace NORVELL_VEXEL
