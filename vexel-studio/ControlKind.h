#pragma once

namespace NORVELL_STUDIO
{
/** The kinds of the full-size controller's physical controls; a control is
    addressed by (kind, index within its kind). */
enum ControlKind : int
{
    switchKind = 0,
    knobKind = 1,
    padKind = 2,
    touchPadKind = 3,
};

} // namespace NORVELL_STUDIO
