#pragma once

#include "CoverFlowPluginInterface.h"

namespace NORVELL_VEXEL
{
/** The standard row: covers spaced along x, the ones beside the position
    turned aside, the current one brought forward (and bumped towards the
    viewer when it is clicked again). */
class CoverFlowPluginOriginal : public CoverFlowPluginInterface
{
public:
    static constexpr float spacing = 2.8f;
    static constexpr int swingAngle = 95;
    static constexpr float bumpDepth = 1.0f;

    CoverPlacement Place (bool reflection, float position, int index, int current, int bump) const override;
    int GetCoversBefore() const override { return 6; }
    int GetCoversAfter() const override { return 12; }
};

} // namespace NORVELL_VEXEL
