#pragma once

namespace NORVELL_VEXEL
{
/** Where one cover stands: a translation, a turn about the vertical axis and
    a push along the cover's own depth after the turn (the bump), applied in
    that order to the model-view matrix. */
struct CoverPlacement
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angleDegrees = 0.0f;
    float bumpZ = 0.0f;
};

} // namespace NORVELL_VEXEL
