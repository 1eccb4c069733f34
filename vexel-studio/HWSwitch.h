#pragma once

#include "ControlKind.h"
#include "HWControl.h"

namespace NORVELL_STUDIO
{
/** A switch: one record, an assignment or (for the six context selectors) its selector record. */
class HWSwitch final : public HWControl
{
public:
    HWSwitch() noexcept : HWControl (switchKind) {}
};

} // namespace NORVELL_STUDIO
