#pragma once

#include "ContextDrivingRecord.h"

namespace NORVELL_STUDIO
{
/** The record of a context-selector switch ("Select", "Solo", "Mute",
    "Filter", "Slicer", "Roller"): record type 2, never stored in a file and
    never sent; selecting the switch makes its selection in its context. */
class ContextSelectorRecord final : public ContextDrivingRecord
{
};

} // namespace NORVELL_STUDIO
