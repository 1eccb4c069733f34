#pragma once

#include "ControlKind.h"
#include "HWControl.h"

namespace NORVELL_STUDIO
{
/** A knob: one record, or one per track context for the six track knobs. */
class HWKnob final : public HWControl
{
public:
    HWKnob() noexcept : HWControl (knobKind) {}
};

} // namespace NORVELL_STUDIO
