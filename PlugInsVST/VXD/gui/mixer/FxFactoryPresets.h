#pragma once

#include "VXDFxPreset.h"

#include <vector>

namespace NORVELL_VEXEL
{
/** The presets every copy of the plug-in offers for an effect kind, in the
    order its list shows them (none for the kinds without a table). Their
    continuous values are knob records, as the panels' continuous controls
    are knobs. */
class FxFactoryPresets
{
public:
    static std::vector<VXDFxPreset> Of (int kind);

    FxFactoryPresets() = delete;
};

} // namespace NORVELL_VEXEL
