#pragma once

#include "ControlKind.h"
#include "HWControl.h"

namespace NORVELL_STUDIO
{
/** The touch pad: an X and a Y record for each of its three effects. */
class HWTouchPad final : public HWControl
{
public:
    HWTouchPad() noexcept : HWControl (touchPadKind) {}
};

} // namespace NORVELL_STUDIO
